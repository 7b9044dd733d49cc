#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class MainThreadQueue;
class SocialSdk;

// The game's side of the social SDK: the single instance, and app events sent only outside debug
// mode and while the SDK reports that it is initialised.
class SocialManager final : public Behaviour {
public:
    static SocialManager* Instance() { return instance_.Get(); }
    // The process's social SDK (the platform stand-in).
    static SocialSdk& Sdk();

    // The queue the SDK's callbacks wait in; the live instance pumps it every frame.
    static MainThreadQueue& Callbacks();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Sends the app event when allowed; a failure of the SDK propagates to the caller.
    static void LogAppEvent(const std::string& name);

    static void Register(ComponentRegistry& registry);

private:
    static Ref<SocialManager> instance_;
};

}  // namespace bw
