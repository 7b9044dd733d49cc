#pragma once

#include "engine/object/EngineSystem.hpp"
#include "platform/MainThreadQueue.hpp"

namespace bw {

class Engine;

// Owns the engine's main-thread queue and pumps it once per frame in EarlyUpdate, so platform
// callbacks reach behaviours before their Update. Get it with MainThreadQueueSystem::Of(engine).
class MainThreadQueueSystem final : public EngineSystem {
public:
    explicit MainThreadQueueSystem(Engine& engine);
    // The engine's instance (engine.GetOrAddSystem<MainThreadQueueSystem>()).
    static MainThreadQueueSystem& Of(Engine& engine);

    MainThreadQueue& Queue() { return queue_; }

    void EarlyUpdate() override;

private:
    MainThreadQueue queue_;
};

}  // namespace bw
