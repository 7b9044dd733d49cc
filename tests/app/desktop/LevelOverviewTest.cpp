// The level overview draws the plan where the level's things are.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/LevelChecker.hpp"
#include "app/desktop/LevelOverview.hpp"
#include "engine/object/Engine.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// A 10 × 10 room (walls outside it) with the thief in the south-west, a guard in the north-east
// looking south along its path, a coin and a laser beam across the middle.
const char* const kRoom = R"({ "name": "room", "objects": [
  { "id": "director", "template": "#director", "overrides": { "SceneDirector": { "allLaserStands": ["@laser:LaserStand"] } } },
  { "id": "floor", "template": "#floor", "scale": [10, 1, 10] },
  { "id": "wall-w", "template": "#wall", "position": [-5.2, 0, 0], "scale": [0.4, 1, 10.8] },
  { "id": "wall-e", "template": "#wall", "position": [5.2, 0, 0], "scale": [0.4, 1, 10.8] },
  { "id": "wall-s", "template": "#wall", "position": [0, 0, -5.2], "scale": [10, 1, 0.4] },
  { "id": "wall-n", "template": "#wall", "position": [0, 0, 5.2], "scale": [10, 1, 0.4] },
  { "id": "player", "template": "#player", "position": [-3, 0.95, -3] },
  { "id": "coin", "template": "#coin", "position": [-3, 0.5, 3] },
  { "id": "g1", "template": "#guard", "position": [3, 0, 4],
    "overrides": { "WaypointTraveller": { "waypoints": [[3, 0, 4], [3, 0, -4]] } } },
  { "id": "laser", "template": "#laser_stand", "position": [-4.6, 0, 0], "rotation": [0, 90, 0],
    "overrides": { "LaserStand": { "attentionTargets": ["@g1:EnemyControl"] } } } ] })";

struct Pixel {
    int r, g, b;
};

TEST(LevelOverviewTest, ThePlanShowsWallsThiefGuardConeCoinAndBeamWhereTheyAre) {
    const fs::path scene = fs::temp_directory_path() / ("bw_overview_" + std::to_string(getpid()) + ".json");
    const fs::path png = fs::temp_directory_path() / ("bw_overview_" + std::to_string(getpid()) + ".png");
    std::ofstream(scene) << kRoom;
    Options options;
    options.contentDir = BW_CONTENT_DIR;
    LevelChecker::PrepareProcess(options);
    {
        Engine engine;
        LevelChecker::PrepareEngine(engine, options);
        engine.LoadScene(scene.string());
        engine.FinishFrame();
        std::string error;
        ASSERT_TRUE(LevelOverview::Draw(engine, png.string(), error)) << error;
    }

    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const double s = LevelOverview::kPixelsPerMetre;
    // The walls' outer edges are 5.4 m from the middle, and a metre of margin lies round them.
    EXPECT_EQ(cairo_image_surface_get_width(image), static_cast<int>(std::ceil(12.8 * s)));
    EXPECT_EQ(cairo_image_surface_get_height(image), static_cast<int>(std::ceil(12.8 * s)));
    auto at = [&](double x, double z) {
        const int px = static_cast<int>((x + 6.4) * s), py = static_cast<int>((6.4 - z) * s);
        const unsigned char* row =
            cairo_image_surface_get_data(image) + py * cairo_image_surface_get_stride(image);
        const auto* argb = reinterpret_cast<const std::uint32_t*>(row) + px;
        return Pixel{int((*argb >> 16) & 0xFF), int((*argb >> 8) & 0xFF), int(*argb & 0xFF)};
    };
    const Pixel thief = at(-3, -3), wall = at(0, 5.2), floor = at(-1, -4), cone = at(3, 1.5),
                coin = at(-3, 3), beam = at(-2, 0);
    EXPECT_GT(thief.r, 180);
    EXPECT_LT(thief.g, 60);
    EXPECT_LT(wall.r, 100);
    EXPECT_GT(floor.r, 170);
    EXPECT_GT(floor.g, 160);
    // The cone looks south from the guard: bluer than the floor beside it.
    EXPECT_GT(cone.b - cone.r, floor.b - floor.r + 20);
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 170);
    EXPECT_LT(coin.b, 80);
    EXPECT_GT(beam.r, 200);
    EXPECT_LT(beam.g, 80);
    cairo_surface_destroy(image);
    fs::remove(scene);
    fs::remove(png);
}

}  // namespace
}  // namespace bw::test
