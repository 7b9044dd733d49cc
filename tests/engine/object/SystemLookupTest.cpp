#include <memory>

#include <gtest/gtest.h>

#include "engine/object/Engine.hpp"

namespace bw::test {
namespace {

struct Radio : EngineSystem {};
struct LoudRadio : Radio {};
struct Lamp : EngineSystem {
    explicit Lamp(Engine&) {}
};

// Lookups are remembered per type; adding and removing systems must never leave a stale answer.
TEST(SystemLookupTest, FindSystemFollowsSystemsAddedAndRemoved) {
    Engine engine;
    EXPECT_EQ(engine.FindSystem<Radio>(), nullptr);
    LoudRadio loud;
    engine.AddSystem(loud);
    EXPECT_EQ(engine.FindSystem<Radio>(), &loud) << "a derived system answers for its base";
    EXPECT_EQ(engine.FindSystem<LoudRadio>(), &loud);
    EXPECT_EQ(engine.FindSystem<Lamp>(), nullptr);
    Lamp& lamp = engine.GetOrAddSystem<Lamp>();
    EXPECT_EQ(engine.FindSystem<Lamp>(), &lamp);
    EXPECT_EQ(&engine.GetOrAddSystem<Lamp>(), &lamp) << "made once";
    engine.RemoveSystem(loud);
    EXPECT_EQ(engine.FindSystem<Radio>(), nullptr);
    EXPECT_EQ(engine.FindSystem<Lamp>(), &lamp);

    Engine other;  // each engine its own answers
    EXPECT_EQ(other.FindSystem<Lamp>(), nullptr);
}

}  // namespace
}  // namespace bw::test
