/*
 * Checks a pool that hands out numbered slots and marks each use with a generation, so that an
 * outdated handle finds nothing instead of the slot's next user. Acquire makes a slot live, Retire
 * hides it from handles while keeping its value, and Release frees it for reuse, with or without
 * Retire before it. Find needs slot and generation; the index operator takes the slot alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/SlotPool.hpp"

namespace bw {
namespace {

// Small chunks, so that a few slots already span several of them.
using Pool = SlotPool<std::string, 2>;

TEST(SlotPoolTest, AHandleNamesOneUseOfItsSlotAndNothingOnceThatUseEnds) {
    enum class End { Retire, Release, RetireThenRelease };
    for (const End end : {End::Retire, End::Release, End::RetireThenRelease}) {
        SCOPED_TRACE(static_cast<int>(end));
        Pool pool;
        const Pool::Handle h = pool.Acquire();
        pool[h.slot] = "guard";
        ASSERT_NE(pool.Find(h.slot, h.generation), nullptr);
        EXPECT_EQ(*pool.Find(h.slot, h.generation), "guard");

        // Runs for two of the three endings. They part below: one inspects the retired state
        // before releasing, the other releases at once.
        if (end != End::Release) pool.Retire(h.slot);
        if (end == End::Retire) {
            // Retired: no handle finds it, but the value is still there for whoever runs from it.
            EXPECT_EQ(pool.Find(h.slot, h.generation), nullptr);
            EXPECT_FALSE(pool.IsLive(h.slot));
            EXPECT_FALSE(pool.IsFree(h.slot));
            EXPECT_EQ(pool[h.slot], "guard");
            pool.Release(h.slot);
        } else {
            pool.Release(h.slot);
        }
        EXPECT_TRUE(pool.IsFree(h.slot));
        EXPECT_EQ(pool.LiveCount(), 0u);

        // The slot is taken again, fresh, under a generation the old handle does not have.
        const Pool::Handle again = pool.Acquire();
        EXPECT_EQ(again.slot, h.slot);
        EXPECT_NE(again.generation, h.generation);
        EXPECT_EQ(pool[again.slot], "");
        EXPECT_EQ(pool.Find(h.slot, h.generation), nullptr);
        EXPECT_NE(pool.Find(again.slot, again.generation), nullptr);
    }
}

TEST(SlotPoolTest, AZeroedHandleAndSlotsNeverMadeFindNothing) {
    Pool pool;
    const Pool::Handle h = pool.Acquire();
    // The slot is live, so only the generation can make this miss: Acquire must not give out 0 for
    // it.
    EXPECT_EQ(pool.Find(h.slot, 0), nullptr);
    EXPECT_EQ(pool.Find(h.slot + 1, h.generation), nullptr);
    // Only one slot has been made, so the index has to be checked before any chunk is touched.
    EXPECT_EQ(pool.Find(1000, 1), nullptr);
    EXPECT_TRUE(pool.IsFree(1000));
}

TEST(SlotPoolTest, ValuesKeepTheirAddressAsThePoolGrowsAndFreedSlotsAreReusedLastFreedFirst) {
    Pool pool;
    std::vector<Pool::Handle> handles;
    std::vector<const std::string*> addresses;
    // With two values per chunk, ten slots need five chunks, so the early addresses have to
    // survive several growths.
    for (int i = 0; i < 10; ++i) {
        handles.push_back(pool.Acquire());
        pool[handles.back().slot] = std::to_string(i);
        addresses.push_back(&pool[handles.back().slot]);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(&pool[handles[i].slot], addresses[i]);
        EXPECT_EQ(pool[handles[i].slot], std::to_string(i));
    }
    EXPECT_EQ(pool.Size(), 10u);
    EXPECT_EQ(pool.LiveCount(), 10u);

    pool.Release(handles[3].slot);
    pool.Release(handles[7].slot);
    EXPECT_EQ(pool.LiveCount(), 8u);
    EXPECT_EQ(pool.Acquire().slot, handles[7].slot);
    EXPECT_EQ(pool.Acquire().slot, handles[3].slot);
    // Both freed slots are taken again, so the pool must grow: slots 0 to 9 exist and the next is
    // 10.
    EXPECT_EQ(pool.Acquire().slot, 10u);
    EXPECT_EQ(pool.Size(), 11u);
}

}  // namespace
}  // namespace bw
