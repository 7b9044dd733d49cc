// Plays the level-objects level with its solution script through the real executable and reads the
// trace: keys and doors, the latching button and the laser barrier, the crate on the button and the
// laser gate, the hiding box with the guard on its beat, and the chests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

GameRun PlayObjectsLevel() {
    return GameRun::Play("objects_level", "--scene objects_level --input " + std::string(BW_CONTENT_DIR) +
                                              "/solutions/objects_level.txt --max-seconds 300");
}

// The moments that tell the story of the run, one short line each.
std::vector<std::string> Story(const GameRun& run) {
    std::vector<std::string> out;
    for (const auto& line : run.trace) {
        const std::string type = line["type"];
        if (type == "pickup") {
            out.push_back("pickup " + line["item"].get<std::string>() + " keys " +
                          std::to_string(line["keys"].get<int>()));
        } else if (type == "door_open") {
            out.push_back("door_open " + line["key"].get<std::string>() + " keys " +
                          std::to_string(line["keys"].get<int>()));
        } else if (type == "button") {
            out.push_back(std::string("button ") + (line["pressed"].get<bool>() ? "down" : "up"));
        } else if (type == "laser_gate") {
            out.push_back(std::string("laser_gate ") + (line["opened"].get<bool>() ? "open" : "shut"));
        } else if (type == "laser_switch") {
            out.push_back(std::string("laser_switch ") + (line["on"].get<bool>() ? "on" : "off"));
        } else if (type == "status" && (line["object"] == "Thief" || line["object"] == "Guard")) {
            out.push_back((line["object"] == "Thief" ? "thief " : "guard ") +
                          line["status"].get<std::string>());
        } else if (type == "smoke_dissolve" || type == "gate_open" || type == "level_finished" ||
                   type == "alarm") {
            out.push_back(type);
        }
    }
    return out;
}

TEST(ObjectsGameRunTest, TheThiefUsesEveryLevelObjectOnItsWayToTheGate) {
    const GameRun run = PlayObjectsLevel();
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(run.report.is_object()) << run.output;
    EXPECT_EQ(run.report["levelFinished"], true);
    EXPECT_EQ(run.report["alarms"], 0);
    EXPECT_EQ(run.report["chests"], 2);
    EXPECT_EQ(run.report["coins"], run.report["maxCoins"]);
    // The guard patrols throughout: any sighting would add its chase statuses here.
    EXPECT_THAT(Story(run), ::testing::ElementsAre("guard walk", "pickup coin keys 0", "pickup coin keys 0",
                                                   "pickup key_yellow keys 1", "smoke_dissolve",
                                                   // The key leaves the inventory as the door opens.
                                                   "door_open key_yellow keys 0",
                                                   // The latching button switches the barrier off for good.
                                                   "button down", "laser_switch off", "pickup coin keys 0",
                                                   // The crate on the button opens the laser gate.
                                                   "button down", "laser_gate open",
                                                   // Hidden while the guard walks past.
                                                   "thief boxJumpIn", "thief hideInBox", "thief boxJumpOut",
                                                   "thief move", "pickup chest keys 0", "pickup coin keys 0",
                                                   "gate_open", "pickup chest keys 0", "level_finished"));
}

}  // namespace
}  // namespace bw::test
