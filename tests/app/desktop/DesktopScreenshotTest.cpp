// Runs the windowed game on a private X server and checks the picture it saves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/GameRun.hpp"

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
        // Test programs may start at the same moment and pick the same free number: a server that
        // cannot take its number exits at once, and the next number is tried.
        for (int n = 97; n < 140 && !ready_; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            if (!Start(n)) break;
        }
        if (!ready_ && reason_.empty()) reason_ = "no free X display number";
    }
    // False when trying another number would not help.
    bool Start(int n) {
        const std::string name = ":" + std::to_string(n);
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
            return false;
        }
        // The server is up once its socket exists and its lock names it: when two programs start a
        // server on the same number at once, the socket that appears may be the other one's, which
        // goes away when that program ends. Give it a bounded while.
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                reason_ = "Xvfb exited at start-up";
                return true;
            }
            if (fs::exists(socket)) {
                const pid_t owner = LockOwner(lock);
                if (owner == pid_) {
                    display_ = n;
                    ready_ = true;
                    return true;
                }
                if (owner > 0) {  // another program's server: ours is about to give up
                    kill(pid_, SIGTERM);
                    waitpid(pid_, &status, 0);
                    pid_ = -1;
                    reason_ = "display taken by another server";
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        reason_ = "Xvfb did not open its socket within 10 s";
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return false;
    }
    // The process id an X server writes into its lock file, or 0 while it cannot be read.
    static pid_t LockOwner(const std::string& lock) {
        std::ifstream in(lock);
        long pid = 0;
        return in >> pid ? static_cast<pid_t>(pid) : 0;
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
    // Ambient, the sky's share on a face turned straight up, and the sun's.
    const float shade = 0.45f + 0.08f + 0.55f / std::sqrt(0.35f * 0.35f + 1.0f + 0.55f * 0.55f);
    auto byte = [&](float v) { return static_cast<int>(std::lround(v * shade * 255.0f)); };
    return {byte(r), byte(g), byte(b)};
}

CommandResult RunGame(const std::string& display, const std::string& args, const fs::path& folder = {}) {
    // The software GL driver and the X libraries leak on their own, and the driver's modules are
    // unloaded before the leak report (their frames show as unknown), so leaks are not checked in
    // this one test: the rest of the suite checks the game's own code for them.
    // A data folder of the run's own (never the user's), also when tests run side by side.
    static int runs = 0;
    const fs::path data = fs::temp_directory_path() /
                          ("bw-desktop-data-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    const std::string command = (folder.empty() ? std::string() : "cd '" + folder.string() + "' && ") +
                                "DISPLAY=" + display + " XDG_DATA_HOME='" + data.string() + "'" +
                                " LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 " +
                                std::string(BW_BINARY) + " " + args;
    CommandResult result = RunCommand(command);
    fs::remove_all(data);
    return result;
}

// One X server for the runs of this suite: starting it is the slow part.
class DesktopScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    static VirtualDisplay* display_;
};
VirtualDisplay* DesktopScreenshotTest::display_ = nullptr;

TEST_F(DesktopScreenshotTest, TheTestLevelShowsFloorWallsThiefCoinsAndCounters) {
    if (!display_->Ready()) GTEST_SKIP() << display_->Reason();
    const fs::path shot =
        fs::temp_directory_path() / ("bw_desktop_screenshot_" + std::to_string(::getpid()) + ".png");
    fs::remove(shot);

    const CommandResult run =
        RunGame(display_->Name(), "--scene test_level --frames 5 --screenshot " + shot.string());
    ASSERT_EQ(run.code, 0) << run.output;
    Picture picture(shot);
    ASSERT_TRUE(picture.Loaded()) << shot;
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);
    const int cx = 270, cy = 480;

    // The camera follows the thief: seen from above, its red beanie fills the middle of the picture,
    // and the ring that marks it out shows on the floor around it.
    auto thief = [](Rgb c) { return c.r > 90 && c.g < 50 && c.b < 50; };
    EXPECT_EQ(picture.Count(cx - 5, cy - 5, cx + 5, cy + 5, thief), 10 * 10);
    {
        // 1.25 m across, 14 m below the eye with a 60 degree field of view: a radius of about 41
        // pixels. Warm yellow all round it, beyond the figure's own outline.
        auto ring = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; };
        const int radius = static_cast<int>(0.6 * 480.0 / (14.0 * std::tan(30.0 * 3.14159265 / 180.0)));
        EXPECT_GT(picture.Count(cx - radius - 4, cy - 3, cx - radius + 4, cy + 3, ring), 8) << "left";
        EXPECT_GT(picture.Count(cx + radius - 4, cy - 3, cx + radius + 4, cy + 3, ring), 8) << "right";
        EXPECT_GT(picture.Count(cx - 3, cy + radius - 4, cx + 3, cy + radius + 4, ring), 8) << "below";
    }

    // Open floor around the thief, between it and the coin ahead (+Z is up on screen).
    const Rgb floor = LitTop(0.80f, 0.76f, 0.66f);
    auto isFloor = [&](Rgb c) { return Near(c, floor, 10); };
    EXPECT_EQ(picture.Count(cx - 100, cy - 120, cx - 60, cy - 80, isFloor), 40 * 40);
    EXPECT_EQ(picture.Count(cx + 60, cy + 60, cx + 100, cy + 100, isFloor), 40 * 40);

    // The south wall's top: 3.2 m behind the thief and 2 m high, so 12 m below a camera 14 m up
    // with a 60° field of view: 3.2 / (12 tan 30°) of the half height below the centre. Left of
    // the stick, which covers the middle.
    const int wallRow = cy + static_cast<int>(3.2 / (12.0 * std::tan(30.0 * 3.14159265 / 180.0)) * 480.0);
    const Rgb wall = LitTop(0.48f, 0.48f, 0.50f);
    auto isWall = [&](Rgb c) { return Near(c, wall, 10); };
    EXPECT_EQ(picture.Count(40, wallRow - 4, 120, wallRow + 4, isWall), 80 * 8) << "row " << wallRow;
    EXPECT_EQ(picture.Count(0, 0, picture.Width(), cy, isWall), 0) << "no wall ahead of the thief this close";
    // The sun comes from behind (−Z): the wall's shadow darkens the floor just north of it.
    auto shadowedFloor = [&](Rgb c) { return c.r < floor.r * 0.7 && c.r > floor.r * 0.3 && c.r > c.b; };
    EXPECT_GT(picture.Count(40, wallRow - 90, 120, wallRow - 60, shadowedFloor), 80 * 30 * 9 / 10);

    // The coin straight ahead (5 m up the level) and the two beside the start.
    auto coin = [](Rgb c) { return c.r > 200 && c.g > 160 && c.b < 80; };
    EXPECT_GT(picture.Count(cx - 40, cy - 330, cx + 40, cy - 220, coin), 100);
    EXPECT_GT(picture.Count(0, cy - 200, 80, cy, coin), 20);

    // The yellow key lies 4 m to the left (+X shows to the right): in the left half only. Its pure
    // yellow is not the coins' gold, whose faces have more blue in them.
    auto key = [](Rgb c) { return c.r > 240 && c.g > 220 && c.b < 20; };
    EXPECT_GT(picture.Count(0, 0, cx, cy, key), 20);
    EXPECT_EQ(picture.Count(cx, 0, picture.Width(), picture.Height(), key), 0);

    // The chests and coins counters at the top left: dark glyphs with black outlines on the floor.
    auto ink = [](Rgb c) { return c.r < 70 && c.g < 70 && c.b < 70; };
    EXPECT_GT(picture.Count(15, 15, 180, 125, ink), 150);
    // The stick's knob, a sprite of the atlas, rests in the middle of its ring.
    auto knob = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(picture.Count(cx - 20, 960 - 200 - 20, cx + 20, 960 - 200 + 20, knob), 40 * 40 * 8 / 10);
    fs::remove(shot);
}

// A small scene of the render components seen from its own camera, 10 m above the origin looking
// down with a 60° field of view: a metre on the floor is 480 / (10 tan 30°) ≈ 83 pixels.
TEST_F(DesktopScreenshotTest, RenderComponentsAppearWhereTheSceneCameraShowsThem) {
    if (!display_->Ready()) GTEST_SKIP() << display_->Reason();
    const fs::path shot =
        fs::temp_directory_path() / ("bw_desktop_fixture_" + std::to_string(::getpid()) + ".png");
    fs::remove(shot);
    const fs::path scene = fs::path(BW_DESKTOP_TEST_DATA) / "render_fixture.json";
    const CommandResult run =
        RunGame(display_->Name(), "--scene " + scene.string() + " --frames 3 --screenshot " + shot.string());
    ASSERT_EQ(run.code, 0) << run.output;
    Picture picture(shot);
    ASSERT_TRUE(picture.Loaded()) << shot;
    // Screen position of a point on the ground plane at height y.
    auto at = [](float x, float z, float y = 0) {
        const float perMetre = 480.0f / ((10.0f - y) * std::tan(30.0f * 3.14159265f / 180.0f));
        return std::pair<int, int>{270 + static_cast<int>(x * perMetre),
                                   480 - static_cast<int>(z * perMetre)};
    };
    auto count = [&](std::pair<int, int> p, int half, auto pred) {
        return picture.Count(p.first - half, p.second - half, p.first + half, p.second + half, pred);
    };
    const int area = 10 * 10;

    // The translucent square (a vision cone stands in) lets the grey floor through its red.
    auto redOverGrey = [](Rgb c) { return c.r > c.g + 50 && c.g > 30 && c.g == c.b; };
    EXPECT_EQ(count(at(-2, 2, 0.1f), 5, redOverGrey), area);
    // The same translucent red with the searching pattern: bands of strong and faint red across it,
    // each a good share of the square, where the plain one is even.
    {
        auto strong = [](Rgb c) { return c.r > c.g + 100; };
        auto faint = [](Rgb c) { return c.r > c.g + 15 && c.r < c.g + 70; };
        const int half = 35;  // inside the 1 m square, about 83 pixels across
        EXPECT_GT(count(at(0, 2.3f, 0.1f), half, strong), 70 * 70 / 4);
        EXPECT_GT(count(at(0, 2.3f, 0.1f), half, faint), 70 * 70 / 4);
        EXPECT_EQ(count(at(-2, 2, 0.1f), 5, faint), 0) << "the plain square has no faint bands";
    }
    // The blue circle sprite lies on the floor, unshaded.
    auto blue = [](Rgb c) { return c.b > 240 && c.r < 20 && c.g < 20; };
    EXPECT_EQ(count(at(2, 2), 5, blue), area);
    EXPECT_EQ(count(at(2 + 1.2f, 2), 3, blue), 0) << "past the sprite's edge";
    // The green beam, 0.4 m wide at 0.5 m, across the lower half from x −3 to 3.
    auto green = [](Rgb c) { return c.g > 240 && c.r < 20 && c.b < 20; };
    EXPECT_EQ(count(at(0, -3, 0.5f), 5, green), area);
    EXPECT_EQ(count(at(-2.5f, -3, 0.5f), 5, green), area);
    EXPECT_EQ(count(at(0, -3.5f, 0.5f), 3, green), 0) << "beyond its width";
    // A beam 2 mm wide still shows a core a few pixels wide, with a fainter halo on either side.
    {
        const auto [x, y] = at(-1.5f, 3.5f, 0.5f);
        auto cyan = [](Rgb c) { return c.g > 240 && c.b > 240 && c.r < 20; };
        int core = 0, halo = 0;
        for (int row = y - 25; row <= y + 25; ++row) {
            const Rgb c = picture.At(x, row);
            if (cyan(c))
                ++core;
            else if (c.g > c.r + 40 && c.b > c.r + 40)
                ++halo;
        }
        EXPECT_GE(core, 4);
        EXPECT_LE(core, 7) << "the least width, not more";
        EXPECT_GE(halo, 2 * core);
    }
    // The thief under a roof shows through it as a warm outline; the roof around it stays grey,
    // and the uncovered magenta figure gets none.
    {
        auto outlined = [](Rgb c) { return c.r > c.b + 40 && c.g > c.b + 30; };
        auto grey = [](Rgb c) { return std::abs(c.r - c.b) < 8 && std::abs(c.g - c.b) < 8; };
        EXPECT_GT(count(at(-2, -1, 1.6f), 4, outlined), 64 * 3 / 4) << "the thief's head";
        EXPECT_EQ(count(at(-2.55f, -1.55f, 2.3f), 3, grey), 36) << "the roof's corner, away from the thief";
        EXPECT_EQ(count(at(0, 0, 1.2f), 6, outlined), 0);
    }
    // The figure in magenta at the origin, and its shadow cast away from the sun, up and right.
    auto magenta = [](Rgb c) { return c.r > 80 && c.b > 80 && c.g < 40; };
    EXPECT_GT(count(at(0, 0, 1.2f), 5, magenta), area / 2);
    const Rgb litFloor = picture.At(at(-3, 0.8f).first, at(-3, 0.8f).second);
    auto shadow = [&](Rgb c) { return c.r < litFloor.r * 0.75 && c.r == c.g; };
    EXPECT_EQ(count(at(0.35f, 0.55f), 3, shadow), 36) << "lit floor " << litFloor.r;
    // The world-space canvas 1 m up, 1.2 m across, facing the camera: a yellow square.
    auto yellow = [](Rgb c) { return c.r > 240 && c.g > 240 && c.b < 20; };
    EXPECT_EQ(count(at(2, -1, 1), 5, yellow), area);
    EXPECT_EQ(count(at(2.9f, -1, 1), 3, yellow), 0);
    // The overlay's meter, filled half from the left: white over x 20..120 at the bottom.
    auto white = [](Rgb c) { return c.r > 250 && c.g > 250 && c.b > 250; };
    EXPECT_EQ(picture.Count(25, 960 - 55, 115, 960 - 25, white), 90 * 30);
    EXPECT_EQ(picture.Count(125, 960 - 55, 215, 960 - 25, white), 0);
    // The timer, filled a quarter clockwise from the top: its top right quarter only (x 420..520,
    // y 840..940 from the top).
    auto red = [](Rgb c) { return c.r > 250 && c.g < 5 && c.b < 5; };
    EXPECT_EQ(picture.Count(475, 845, 515, 885, red), 40 * 40);
    EXPECT_EQ(picture.Count(425, 845, 465, 885, red), 0);
    EXPECT_EQ(picture.Count(475, 895, 515, 935, red), 0);
    // A panel at half its size (a popup popping in), 80 × 50 around (320, 900): its text shrinks
    // with it and stays inside.
    {
        auto isWhite = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
        EXPECT_GT(picture.Count(282, 877, 358, 923, isWhite), 100);
        EXPECT_EQ(picture.Count(240, 860, 280, 940, isWhite), 0) << "spilled out on the left";
        EXPECT_EQ(picture.Count(361, 860, 400, 940, isWhite), 0) << "spilled out on the right";
        EXPECT_EQ(picture.Count(282, 845, 358, 875, isWhite), 0) << "spilled out above";
        EXPECT_EQ(picture.Count(282, 926, 358, 958, isWhite), 0) << "spilled out below";
    }
    // Two lines of text at the top right, right-aligned, one under the other.
    const int lineHeight = 47;  // DejaVu Sans at 40 px
    EXPECT_GT(picture.Count(420, 20, 520, 20 + lineHeight, white), 200);
    EXPECT_GT(picture.Count(420, 20 + lineHeight, 520, 20 + 2 * lineHeight, white), 200);
    EXPECT_EQ(picture.Count(220, 20, 400, 20 + 2 * lineHeight, white), 0)
        << "nothing on the left: right-aligned";
    EXPECT_EQ(picture.Count(420, 20 + 2 * lineHeight + 5, 520, 220, white), 0) << "no third line";
    fs::remove(shot);
}

TEST(DesktopCommandLineTest, ScreenshotsNeedTheWindow) {
    const char* argv[] = {"brindlewick", "--headless", "--scene",      "test_level",
                          "--frames",    "5",          "--screenshot", "x.png"};
    auto parsed = CommandLine::Parse(8, argv);
    auto* exit = std::get_if<CommandLine::Exit>(&parsed);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->code, 2);
    EXPECT_NE(exit->text.find("--screenshot"), std::string::npos);

    const char* windowed[] = {"brindlewick", "--scene",      "test_level", "--frames",
                              "5",           "--screenshot", "x.png"};
    parsed = CommandLine::Parse(7, windowed);
    auto* options = std::get_if<Options>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->screenshotPath, "x.png");
    EXPECT_EQ(options->frames, 5);
}

TEST(DesktopCommandLineTest, WindowSizesAreCheckedWithAClearMessage) {
    struct Case {
        const char* value;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"540x960", true, 540, 960},   {"1080x1920", true, 1080, 1920},
        {"100x8192", true, 100, 8192}, {"99x960", false, 0, 0},
        {"540x8193", false, 0, 0},     {"540", false, 0, 0},
        {"x960", false, 0, 0},         {"540x", false, 0, 0},
        {"-540x960", false, 0, 0},     {"540x960x2", false, 0, 0},
        {"540X960", false, 0, 0},      {"5a0x960", false, 0, 0},
        {"+540x960", false, 0, 0},     {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"brindlewick", "--scene", "test_level", "--window", c.value};
        auto parsed = CommandLine::Parse(5, argv);
        if (c.ok) {
            auto* options = std::get_if<Options>(&parsed);
            ASSERT_NE(options, nullptr) << c.value;
            EXPECT_EQ(options->windowWidth, c.width);
            EXPECT_EQ(options->windowHeight, c.height);
        } else {
            auto* exit = std::get_if<CommandLine::Exit>(&parsed);
            ASSERT_NE(exit, nullptr) << c.value;
            EXPECT_EQ(exit->code, 2);
            EXPECT_NE(exit->text.find("--window wants WIDTHxHEIGHT"), std::string::npos) << exit->text;
        }
    }
    const char* headless[] = {"brindlewick", "--headless", "--scene",  "test_level",
                              "--frames",    "1",          "--window", "540x960"};
    auto parsed = CommandLine::Parse(8, headless);
    auto* exit = std::get_if<CommandLine::Exit>(&parsed);
    ASSERT_NE(exit, nullptr);
    EXPECT_NE(exit->text.find("--window needs the window"), std::string::npos);

    const char* plain[] = {"brindlewick", "--scene", "test_level"};
    parsed = CommandLine::Parse(3, plain);
    ASSERT_NE(std::get_if<Options>(&parsed), nullptr);
    EXPECT_EQ(std::get<Options>(parsed).windowWidth, 540);
    EXPECT_EQ(std::get<Options>(parsed).windowHeight, 960);
}

// Xvfb runs no window manager: full screen must still fill the display, and go back.
TEST_F(DesktopScreenshotTest, F11FillsTheDisplayWithoutAWindowManagerAndGivesTheWindowBack) {
    if (!display_->Ready()) GTEST_SKIP() << display_->Reason();
    const fs::path dir = fs::temp_directory_path() / ("bw_desktop_fullscreen_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "once.txt") << "key f11 0.05\nwait 0.1\n";
    std::ofstream(dir / "twice.txt") << "key f11 0.05\nwait 0.1\nkey f11 0.05\nwait 0.1\n";
    auto thief = [](Rgb c) { return c.r > 90 && c.g < 50 && c.b < 50; };

    CommandResult run =
        RunGame(display_->Name(), "--scene test_level --frames 12 --input " + (dir / "once.txt").string() +
                                      " --screenshot " + (dir / "full.png").string());
    ASSERT_EQ(run.code, 0) << run.output;
    Picture full(dir / "full.png");
    ASSERT_TRUE(full.Loaded());
    EXPECT_EQ(full.Width(), 1280);
    EXPECT_EQ(full.Height(), 1024);
    // The camera keeps the thief in the middle of what is drawn: of the whole display, not of a
    // window-sized corner of it.
    EXPECT_EQ(full.Count(635, 507, 645, 517, thief), 100);

    run = RunGame(display_->Name(), "--scene test_level --frames 20 --input " + (dir / "twice.txt").string() +
                                        " --screenshot " + (dir / "back.png").string());
    ASSERT_EQ(run.code, 0) << run.output;
    Picture back(dir / "back.png");
    ASSERT_TRUE(back.Loaded());
    EXPECT_EQ(back.Width(), 540);
    EXPECT_EQ(back.Height(), 960);
    EXPECT_EQ(back.Count(265, 475, 275, 485, thief), 100);
    fs::remove_all(dir);
}

// A run in a window (not a picture run) traces and reports as a headless one does, writes its log
// file in the state folder and remembers the window's size for the next start.
TEST_F(DesktopScreenshotTest, AWindowedRunTracesReportsLogsAndRemembersTheWindow) {
    if (!display_->Ready()) GTEST_SKIP() << display_->Reason();
    const fs::path dir = fs::temp_directory_path() / ("bw_desktop_windowed_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string common =
        "--scene test_level --frames 20 --report --data-dir " + (dir / "data").string();
    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    CommandResult run =
        RunGame(display_->Name(), common + " --window 600x800 --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("\"scene\": \"test_level\""), std::string::npos) << run.output;
    std::ifstream trace(dir / "t.jsonl");
    const std::string traced((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    EXPECT_NE(traced.find("\"type\":\"scene_load\""), std::string::npos);
    const fs::path log = dir / "state" / "brindlewick" / "brindlewick.log";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_GT(fs::file_size(log), 0u);

    // No --window: the size of the last run.
    run = RunGame(display_->Name(), common);
    ::unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("\"screen\": [\n    600,\n    800\n  ]"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

TEST_F(DesktopScreenshotTest, APictureThatCannotBeWrittenEndsTheRunWithStatusOne) {
    if (!display_->Ready()) GTEST_SKIP() << display_->Reason();
    // A run that was asked for a picture and saved none used to end with status 0.
    const fs::path shot =
        fs::temp_directory_path() / ("bw-no-such-folder-" + std::to_string(::getpid())) / "shot.png";
    const CommandResult run =
        RunGame(display_->Name(), "--scene test_level --frames 2 --screenshot " + shot.string());
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write " + shot.string()), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(shot.parent_path()));
}

TEST(DesktopCommandLineTest, VersionAndFullscreenOptions) {
    const char* version[] = {"brindlewick", "--version"};
    auto parsed = CommandLine::Parse(2, version);
    auto* exit = std::get_if<CommandLine::Exit>(&parsed);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->code, 0);
    EXPECT_EQ(exit->text.rfind("brindlewick 0.", 0), 0u) << exit->text;
    EXPECT_NE(exit->text.find('('), std::string::npos) << "with the build type";

    const char* windowed[] = {"brindlewick", "--scene", "test_level", "--fullscreen"};
    parsed = CommandLine::Parse(4, windowed);
    ASSERT_NE(std::get_if<Options>(&parsed), nullptr);
    EXPECT_TRUE(std::get<Options>(parsed).fullscreen);
    EXPECT_FALSE(std::get<Options>(parsed).windowSizeGiven);

    const char* headless[] = {"brindlewick", "--headless", "--scene",     "test_level",
                              "--frames",    "1",          "--fullscreen"};
    parsed = CommandLine::Parse(7, headless);
    exit = std::get_if<CommandLine::Exit>(&parsed);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->code, 2);
}

// A pale wall turned across a black background, drawn with and without smooth edges: where it is
// off, every pixel is one of the few flat colours of the wall's faces and the background; where
// it is on, the pixels along the wall's slanted edges blend them.
TEST_F(DesktopScreenshotTest, SmoothEdgesBlendTheWallsEdgesOnlyWhenOn) {
    if (!display_->Ready()) GTEST_SKIP() << display_->Reason();
    const fs::path scene = fs::path(BW_DESKTOP_TEST_DATA) / "edge_fixture.json";
    auto take = [&](const char* mode) {
        const fs::path shot = fs::temp_directory_path() / ("bw_desktop_edges_" + std::string(mode) + ".png");
        fs::remove(shot);
        const CommandResult run =
            RunGame(display_->Name(), "--scene " + scene.string() + " --window 200x200 --antialias " + mode +
                                          " --screenshot " + shot.string());
        EXPECT_EQ(run.code, 0) << run.output;
        return shot;
    };
    const fs::path offShot = take("off");
    const fs::path onShot = take("on");
    const Picture off(offShot), on(onShot);
    ASSERT_TRUE(off.Loaded() && on.Loaded());
    ASSERT_EQ(on.Width(), off.Width());

    // The flat colours: those that fill a good many pixels of the plain picture.
    std::map<int, int> counts;
    auto key = [](Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; };
    off.Count(0, 0, off.Width(), off.Height(), [&](Rgb c) { return ++counts[key(c)] > 0; });
    std::vector<Rgb> flat;
    for (const auto& [k, n] : counts)
        if (n >= 40) flat.push_back({k >> 16, (k >> 8) & 255, k & 255});
    ASSERT_GE(flat.size(), 2u) << "the wall and the background";
    auto blended = [&](Rgb c) {
        for (const Rgb& f : flat)
            if (Near(c, f, 6)) return false;
        return true;
    };
    const int all = off.Width() * off.Height();
    EXPECT_EQ(off.Count(0, 0, off.Width(), off.Height(), blended), 0);
    // The wall's top is about 150 by 43 pixels here, its outline some 390 long: most of the pixels
    // that it crosses are blends (quarters, halves and three quarters with four samples).
    const int onBlended = on.Count(0, 0, on.Width(), on.Height(), blended);
    EXPECT_GT(onBlended, 200);
    EXPECT_LT(onBlended, all / 10) << "only the edges, not the faces";
    fs::remove(offShot);
    fs::remove(onShot);
}

TEST(DesktopCommandLineTest, AntialiasTakesOnOffOrAutoAndNeedsTheWindow) {
    for (const char* mode : {"on", "off", "auto"}) {
        const char* argv[] = {"brindlewick", "--scene", "test_level", "--antialias", mode};
        auto parsed = CommandLine::Parse(5, argv);
        ASSERT_NE(std::get_if<Options>(&parsed), nullptr) << mode;
        EXPECT_EQ(std::get<Options>(parsed).antialias, mode);
    }
    const char* bad[] = {"brindlewick", "--scene", "test_level", "--antialias", "4x"};
    auto parsed = CommandLine::Parse(5, bad);
    ASSERT_NE(std::get_if<CommandLine::Exit>(&parsed), nullptr);
    EXPECT_EQ(std::get<CommandLine::Exit>(parsed).code, 2);

    const char* headless[] = {"brindlewick", "--headless", "--scene",     "test_level",
                              "--frames",    "1",          "--antialias", "on"};
    parsed = CommandLine::Parse(8, headless);
    auto* exit = std::get_if<CommandLine::Exit>(&parsed);
    ASSERT_NE(exit, nullptr);
    EXPECT_NE(exit->text.find("--antialias needs the window"), std::string::npos) << exit->text;
}

}  // namespace
}  // namespace bw::test
