/*
 * Ties a main-thread queue to an engine: Of fetches or adds the system, and EarlyUpdate runs the
 * waiting tasks.
 */
#include "platform/MainThreadQueueSystem.hpp"

#include "engine/object/Engine.hpp"

namespace bw {

MainThreadQueueSystem::MainThreadQueueSystem(Engine& /*engine*/) {}

MainThreadQueueSystem& MainThreadQueueSystem::Of(Engine& engine) {
    return engine.GetOrAddSystem<MainThreadQueueSystem>();
}

void MainThreadQueueSystem::EarlyUpdate() {
    queue_.Pump();
}

}  // namespace bw
