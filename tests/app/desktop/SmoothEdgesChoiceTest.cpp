/*
 * Checks how the smooth edges setting, the renderer's name and a command line flag combine into
 * one on or off choice with a reason in words. It also checks that the setting's names can be
 * parsed back.
 */
#include "app/desktop/SmoothEdgesChoice.hpp"

#include <gtest/gtest.h>

namespace bw::test {
namespace {

using Mode = Settings::SmoothEdges;

TEST(SmoothEdgesChoiceTest, AutoIsOnExceptOnSoftwareRenderersAndOnOrOffAlwaysWin) {
    struct Case {
        Mode mode;
        const char* renderer;
        bool on;
    };
    // The Radeon row mentions LLVM yet counts as hardware, so looking for "LLVM" alone would be
    // wrong. "SWRast" shows that case is ignored, and an empty name counts as hardware.
    const Case cases[] = {
        {Mode::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {Mode::Auto, "softpipe", false},
        {Mode::Auto, "Mesa DRI SWRast", false},
        {Mode::Auto, "Mali-G78", true},
        {Mode::Auto, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", true},
        {Mode::Auto, "", true},
        {Mode::On, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {Mode::Off, "Mali-G78", false},
    };
    for (const Case& c : cases) {
        const SmoothEdgesChoice choice = SmoothEdgesChoice::Make(c.mode, c.renderer, false);
        EXPECT_EQ(choice.on, c.on) << Settings::SmoothEdgesName(c.mode) << " on " << c.renderer;
        EXPECT_FALSE(choice.reason.empty());
    }
}

TEST(SmoothEdgesChoiceTest, TheReasonNamesWhoChoseAndTheRenderer) {
    EXPECT_EQ(SmoothEdgesChoice::Make(Mode::Auto, "llvmpipe (LLVM 15)", false).reason,
              "the setting is auto and the renderer \"llvmpipe (LLVM 15)\" draws in software");
    // The last argument says that the mode came from the command line, which changes only who the
    // reason names.
    EXPECT_EQ(SmoothEdgesChoice::Make(Mode::On, "llvmpipe", true).reason, "--antialias is on");
    EXPECT_EQ(SmoothEdgesChoice::Make(Mode::Off, "Mali-G78", false).reason, "the setting is off");
}

TEST(SmoothEdgesChoiceTest, SettingNamesRoundTripAndOthersAreRefused) {
    for (Mode mode : {Mode::Auto, Mode::On, Mode::Off})
        EXPECT_EQ(Settings::ParseSmoothEdges(Settings::SmoothEdgesName(mode)), mode);
    // Names must match exactly: neither capitals nor a trailing space are forgiven.
    for (const char* bad : {"", "ON", "yes", "auto "})
        EXPECT_EQ(Settings::ParseSmoothEdges(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace bw::test
