#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
struct NotificationChannel;

// Registers the game's notification channel when its object is created. One instance per process
// is kept across scene loads; a later one asks for its own destruction but still registers the
// channel (registering the same channel again changes nothing on the platform).
class Notificator final : public Behaviour {
public:
    static Notificator* Instance() { return instance_.Get(); }
    // "brindlewick", high importance, no badge, lights, vibration or do-not-disturb bypass.
    static NotificationChannel GameChannel();

    void Awake() override;
    void OnDestroy() override;

    static void Register(ComponentRegistry& registry);

private:
    static Ref<Notificator> instance_;
};

}  // namespace bw
