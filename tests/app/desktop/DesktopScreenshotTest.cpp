// Runs the windowed game on a private X server and checks the picture it saves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

extern char** environ;

namespace bw::test {
namespace {

namespace fs = std::filesystem;

// An Xvfb of our own, so the test neither needs nor disturbs a desktop session.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int n = 97; n < 140 && display_ < 0; ++n)
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                display_ = n;
        if (display_ < 0) {
            reason_ = "no free X display number";
            return;
        }
        const std::string name = ":" + std::to_string(display_);
        std::vector<std::string> args = {"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid_ = -1;
            reason_ = "Xvfb cannot be started (is the xvfb package installed?)";
            return;
        }
        // The server is up once its socket exists; give it a bounded while.
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
        for (int i = 0; i < 200; ++i) {
            if (fs::exists(socket)) {
                ready_ = true;
                return;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                reason_ = "Xvfb exited at start-up";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        reason_ = "Xvfb did not open its socket within 10 s";
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    bool Ready() const { return ready_; }
    const std::string& Reason() const { return reason_; }
    std::string Name() const { return ":" + std::to_string(display_); }

private:
    pid_t pid_ = -1;
    int display_ = -1;
    bool ready_ = false;
    std::string reason_;
};

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const fs::path& path) {
        int channels = 0;
        data_ = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    }
    ~Picture() { stbi_image_free(data_); }
    bool Loaded() const { return data_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // x from the left, y from the top, as the file stores rows.
    Rgb At(int x, int y) const {
        const unsigned char* p = data_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    unsigned char* data_ = nullptr;
    int width_ = 0, height_ = 0;
};

bool Near(Rgb c, Rgb want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// A surface facing up, lit by the renderer's sun: ambient 0.45 plus 0.55 × cos of the sun's angle
// (direction (0.35, −1, 0.55)).
Rgb LitTop(float r, float g, float b) {
    const float shade = 0.45f + 0.55f / std::sqrt(0.35f * 0.35f + 1.0f + 0.55f * 0.55f);
    auto byte = [&](float v) { return static_cast<int>(std::lround(v * shade * 255.0f)); };
    return {byte(r), byte(g), byte(b)};
}

struct RunResult {
    int code = -1;
    std::string output;
};

RunResult RunGame(const std::string& display, const std::string& args) {
    // The software GL driver and the X libraries leak on their own, and the driver's modules are
    // unloaded before the leak report (their frames show as unknown), so leaks are not checked in
    // this one test: the rest of the suite checks the game's own code for them.
    const std::string command = "DISPLAY=" + display + " LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 " +
                                std::string(BW_BINARY) + " " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.output += buffer.data();
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(DesktopScreenshotTest, TheTestLevelShowsFloorWallsThiefCoinsAndCounters) {
    VirtualDisplay display;
    if (!display.Ready()) GTEST_SKIP() << display.Reason();
    const fs::path shot = fs::temp_directory_path() / "bw_desktop_screenshot.png";
    fs::remove(shot);

    const RunResult run = RunGame(display.Name(), "--scene test_level --frames 5 --screenshot " + shot.string());
    ASSERT_EQ(run.code, 0) << run.output;
    Picture picture(shot);
    ASSERT_TRUE(picture.Loaded()) << shot;
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);
    const int cx = 270, cy = 480;

    // The camera follows the thief: its strong red fills the middle of the picture.
    auto thief = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    EXPECT_EQ(picture.Count(cx - 8, cy - 8, cx + 8, cy + 8, thief), 16 * 16);

    // Open floor around the thief, between it and the coin ahead (+Z is up on screen).
    const Rgb floor = LitTop(0.80f, 0.76f, 0.66f);
    auto isFloor = [&](Rgb c) { return Near(c, floor, 10); };
    EXPECT_EQ(picture.Count(cx - 100, cy - 120, cx - 60, cy - 80, isFloor), 40 * 40);
    EXPECT_EQ(picture.Count(cx + 60, cy + 60, cx + 100, cy + 100, isFloor), 40 * 40);

    // The south wall's top: 3.2 m behind the thief and 2 m high, so 12 m below a camera 14 m up
    // with a 60° field of view: 3.2 / (12 tan 30°) of the half height below the centre.
    const int wallRow = cy + static_cast<int>(3.2 / (12.0 * std::tan(30.0 * 3.14159265 / 180.0)) * 480.0);
    const Rgb wall = LitTop(0.48f, 0.48f, 0.50f);
    auto isWall = [&](Rgb c) { return Near(c, wall, 10); };
    EXPECT_EQ(picture.Count(cx - 20, wallRow - 4, cx + 20, wallRow + 4, isWall), 40 * 8) << "row " << wallRow;
    EXPECT_EQ(picture.Count(0, 0, picture.Width(), cy, isWall), 0) << "no wall ahead of the thief this close";

    // The coin straight ahead (5 m up the level) and the two beside the start.
    auto coin = [](Rgb c) { return c.r > 200 && c.g > 160 && c.b < 80; };
    EXPECT_GT(picture.Count(cx - 40, cy - 330, cx + 40, cy - 220, coin), 100);
    EXPECT_GT(picture.Count(0, cy - 200, 80, cy, coin), 20);

    // The key lies 4 m to the left (+X shows to the right): in the left half only.
    auto key = [](Rgb c) { return c.b > 170 && c.g > 120 && c.r < 100; };
    EXPECT_GT(picture.Count(0, 0, cx, cy, key), 20);
    EXPECT_EQ(picture.Count(cx, 0, picture.Width(), picture.Height(), key), 0);

    // The chests and coins counters at the top left: dark glyphs with black outlines on the floor.
    auto ink = [](Rgb c) { return c.r < 70 && c.g < 70 && c.b < 70; };
    EXPECT_GT(picture.Count(15, 15, 180, 125, ink), 150);
    fs::remove(shot);
}

TEST(DesktopScreenshotTest, ScreenshotsNeedTheWindow) {
    const char* argv[] = {"brindlewick", "--headless", "--scene", "test_level", "--frames", "5", "--screenshot", "x.png"};
    auto parsed = CommandLine::Parse(8, argv);
    auto* exit = std::get_if<CommandLine::Exit>(&parsed);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->code, 2);
    EXPECT_NE(exit->text.find("--screenshot"), std::string::npos);

    const char* windowed[] = {"brindlewick", "--scene", "test_level", "--frames", "5", "--screenshot", "x.png"};
    parsed = CommandLine::Parse(7, windowed);
    auto* options = std::get_if<Options>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->screenshotPath, "x.png");
    EXPECT_EQ(options->frames, 5);
}

}  // namespace
}  // namespace bw::test
