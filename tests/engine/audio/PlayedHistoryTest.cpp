/*
 * Checks that a bounded history drops its oldest sounds as new ones come in, and that iteration,
 * indexing and both ends agree on the order. Each sound carries its number in its clip, object
 * name and time, so a mixed-up entry can be recognised.
 */
#include "engine/audio/PlayedHistory.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw::test {
namespace {

PlayedSound Sound(int i) {
    PlayedSound s;
    s.clip = "clip" + std::to_string(i);
    s.objectName = "a speaker with a name too long for a short string " + std::to_string(i);
    s.time = i;
    return s;
}

std::vector<double> Times(const PlayedHistory& history) {
    std::vector<double> out;
    for (const PlayedSound& s : history) out.push_back(s.time);
    return out;
}

TEST(PlayedHistoryTest, KeepsTheLatestSoundsOldestFirst) {
    PlayedHistory history(3);
    EXPECT_TRUE(history.empty());
    for (int i = 1; i <= 2; ++i) history.push_back(Sound(i));
    EXPECT_EQ(Times(history), (std::vector<double>{1, 2}));
    // Pushes 3 to 7 into room for three: 3 fills it, then 4 to 7 push out 1 to 4, leaving 5, 6 and
    // 7.
    for (int i = 3; i <= 7; ++i) history.push_back(Sound(i));
    EXPECT_EQ(Times(history), (std::vector<double>{5, 6, 7}));
    EXPECT_EQ(history.front().clip, "clip5");
    EXPECT_EQ(history.back().clip, "clip7");
    EXPECT_EQ(history[1].objectName, Sound(6).objectName);
    history.clear();
    EXPECT_TRUE(history.empty());
    // Recording starts afresh after a clear, with no old sound coming back.
    history.push_back(Sound(8));
    EXPECT_EQ(Times(history), (std::vector<double>{8}));
}

TEST(PlayedHistoryTest, ACapacityOfZeroRecordsNothing) {
    PlayedHistory history(0);
    history.push_back(Sound(1));
    EXPECT_TRUE(history.empty());
}

}  // namespace
}  // namespace bw::test
