/*
 * Exercises a fixed-size ring of samples, first step by step on one thread and then with a writer
 * and a reader on two. Numbered samples make a lost, repeated or misplaced one show up as a break
 * in the count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/audio/PcmRing.hpp"

namespace bw::test {
namespace {

// `n` samples counting up from `from`: Count(6, 3) is 6, 7, 8.
std::vector<std::int16_t> Count(int from, int n) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), static_cast<std::int16_t>(from));
    return v;
}

TEST(PcmRingTest, WritesWhatFitsAndReadsInOrderAcrossTheWrap) {
    PcmRing ring(8);
    EXPECT_EQ(ring.Write(Count(0, 6)), 6u);
    std::vector<std::int16_t> out(4);
    EXPECT_EQ(ring.Read(out), 4u);
    EXPECT_EQ(out, Count(0, 4));
    // 2 wait; 6 more fit, of which 2 at the end of the storage and 4 at its start.
    EXPECT_EQ(ring.Write(Count(6, 10)), 6u) << "only the room left is taken";
    EXPECT_EQ(ring.Space(), 0u);
    std::vector<std::int16_t> all(20);
    EXPECT_EQ(ring.Read(all), 8u);
    all.resize(8);
    EXPECT_EQ(all, Count(4, 8));
    EXPECT_EQ(ring.Available(), 0u);
    EXPECT_EQ(ring.Read(all), 0u) << "an empty ring gives nothing";
}

// Writes of 7 and reads of 5 do not divide 64, so the wrap falls at changing places within a
// chunk.
TEST(PcmRingTest, AWriterAndAReaderOnTwoThreadsPassEverySampleOnceInOrder) {
    PcmRing ring(64);
    constexpr int kTotal = 200000;
    std::thread writer([&] {
        int next = 0;
        std::vector<std::int16_t> chunk;
        while (next < kTotal) {
            chunk.clear();
            for (int i = 0; i < 7 && next + i < kTotal; ++i)
                chunk.push_back(static_cast<std::int16_t>((next + i) & 0x7fff));
            // Moves on only by what was taken; when the ring is nearly full, the rest is offered
            // again next time.
            next += static_cast<int>(ring.Write(chunk));
        }
    });
    int expected = 0;
    bool inOrder = true;
    std::vector<std::int16_t> out(5);
    while (expected < kTotal) {
        const std::size_t got = ring.Read(out);
        for (std::size_t i = 0; i < got; ++i, ++expected)
            if (out[i] != static_cast<std::int16_t>(expected & 0x7fff)) inOrder = false;
    }
    writer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.Available(), 0u);
}

}  // namespace
}  // namespace bw::test
