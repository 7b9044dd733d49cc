#include <gtest/gtest.h>

#include <cstdint>

#include "engine/physics/PhysicsAllocator.hpp"
#include "engine/physics/PhysicsFixture.hpp"

namespace bw::test {
namespace {

bool Aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

TEST(PhysicsAllocatorTest, SmallBlocksAreKeptByClassAndLargeOnesGoBackToTheSystem) {
    // Blocks of one class (65 to 128 bytes) stand in for one another; the last one given back comes
    // out first.
    void* block = PhysicsAllocator::Allocate(100);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Aligned(block));
    PhysicsAllocator::Free(block);
    const std::size_t kept = PhysicsAllocator::KeptBlocks();
    std::size_t system = PhysicsAllocator::SystemAllocations();
    void* again = PhysicsAllocator::Allocate(128);
    EXPECT_EQ(again, block);
    EXPECT_EQ(PhysicsAllocator::SystemAllocations(), system);
    EXPECT_EQ(PhysicsAllocator::KeptBlocks(), kept - 1);

    // One byte more is the next class: not that block.
    void* larger = PhysicsAllocator::Allocate(129);
    EXPECT_NE(larger, again);
    PhysicsAllocator::Free(larger);
    PhysicsAllocator::Free(again);

    // Beyond the largest class nothing is kept: each block comes from the system and goes back.
    system = PhysicsAllocator::SystemAllocations();
    const std::size_t keptBytes = PhysicsAllocator::KeptBytes();
    for (int i = 0; i < 3; ++i) {
        void* large = PhysicsAllocator::Allocate(PhysicsAllocator::kLargestKept + 1);
        ASSERT_NE(large, nullptr);
        EXPECT_TRUE(Aligned(large));
        PhysicsAllocator::Free(large);
    }
    EXPECT_EQ(PhysicsAllocator::SystemAllocations(), system + 3);
    EXPECT_EQ(PhysicsAllocator::KeptBytes(), keptBytes);
    PhysicsAllocator::Free(nullptr);
}

class PhysicsAllocatorPlayTest : public PhysicsFixture {};

// A body passing trigger boxes over and over: each pair that meets makes its collision arrays and
// frees them when it parts, which after the first pass the kept blocks serve.
TEST_F(PhysicsAllocatorPlayTest, PairsThatMeetAndPartAgainTakeNothingNewFromTheSystem) {
    ASSERT_TRUE(PhysicsAllocator::Installed()) << "the physics world installs the heap";
    for (int i = 0; i < 4; ++i)
        Box("Zone" + std::to_string(i), {2.0f + 2.0f * i, 0, 0}, glm::vec3(1), 12).SetTrigger(true);
    GameObject& ball = Object("Ball", {0, 0, 0}, 8);
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    auto& body = ball.AddComponent<Rigidbody>();
    body.useGravity = false;

    // Out to x = 10 and back in 2 s, at 5 m/s.
    auto pass = [&] {
        body.SetVelocity({5, 0, 0});
        Tick(120);
        body.SetVelocity({-5, 0, 0});
        Tick(120);
    };
    pass();
    const std::size_t system = PhysicsAllocator::SystemAllocations();
    const std::size_t handedOut = PhysicsAllocator::Allocations();
    for (int i = 0; i < 3; ++i) pass();
    EXPECT_GT(PhysicsAllocator::Allocations(), handedOut) << "the pairs allocate in play";
    EXPECT_EQ(PhysicsAllocator::SystemAllocations(), system);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.0f, 0.5f) << "the ball went out and came back";
}

}  // namespace
}  // namespace bw::test
