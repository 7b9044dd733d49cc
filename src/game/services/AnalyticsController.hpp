#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "platform/analytics/AnalyticsEvent.hpp"

namespace bw {

class AnalyticsService;
class ComponentRegistry;

// The game's side of the analytics service: the single instance that knows whether the service is
// ready. Events of the game go through Log*, which send nothing while the service is not loaded.
class AnalyticsController final : public Behaviour {
public:
    // The live instance, or null (none made yet, or it was destroyed).
    static AnalyticsController* Instance() { return instance_.Get(); }
    // The process's analytics service (the platform stand-in).
    static AnalyticsService& Service();

    // Written by the service's start-up continuation on a worker thread, read on the main thread.
    std::atomic<bool> analyticsLoaded{false};

    void Awake() override;
    void OnDestroy() override;

    // Whether an instance exists and the service is loaded.
    static bool Ready();
    // Each sends only when Ready(); a failure of the service propagates to the caller.
    static void LogEvent(const std::string& name, std::vector<AnalyticsParam> params = {});
    static void LogLevelStart(int levelId);
    static void LogLevelEnd(int levelId, const std::string& type);

    static void Register(ComponentRegistry& registry);

private:
    static Ref<AnalyticsController> instance_;
};

}  // namespace bw
