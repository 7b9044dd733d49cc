/*
 * Checks that settings survive a save and load through a key-value store, that damaged entries are
 * refused, and that applying them reaches the audio, input and screen systems. It then drives the
 * settings screen built from its template, and last the remapping of warning colours. The screen
 * tests share a fixture whose saver writes to an in-memory store and counts the writes, so a test
 * can change a control and compare label, engine system and stored entry. The current settings and
 * the saver are static, so the fixture sets them up before each test and clears them after.
 */
#include "game/ui/Settings.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/scene/Template.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiNavigation.hpp"
#include "game/GameComponents.hpp"
#include "game/guards/ViewVisual.hpp"
#include "game/ui/SafePalette.hpp"
#include "game/ui/SettingsScreen.hpp"
#include "platform/KeyValueStore.hpp"

namespace bw::test {
namespace {

TEST(SettingsTest, WhatIsSavedLoadsBack) {
    auto store = KeyValueStore::InMemory();
    Settings saved;
    saved.musicVolume = 0.25f;
    saved.effectsVolume = 0.5f;
    saved.mute = true;
    saved.fullscreen = true;
    saved.moveKeys = {"i", "j", "k", "l"};
    saved.colorBlindPalette = true;
    saved.showFrameRate = true;
    // Off and the window size differ from the defaults, which are Auto and 0, so these values can
    // only come back through the store.
    saved.smoothEdges = Settings::SmoothEdges::Off;
    saved.windowWidth = 800;
    saved.windowHeight = 600;
    saved.Save(*store);

    Settings loaded;
    loaded.Load(*store);
    EXPECT_EQ(loaded.musicVolume, 0.25f);
    EXPECT_EQ(loaded.effectsVolume, 0.5f);
    EXPECT_TRUE(loaded.mute);
    EXPECT_TRUE(loaded.fullscreen);
    EXPECT_EQ(loaded.moveKeys, saved.moveKeys);
    EXPECT_TRUE(loaded.colorBlindPalette);
    EXPECT_TRUE(loaded.showFrameRate);
    EXPECT_EQ(loaded.smoothEdges, Settings::SmoothEdges::Off);
    EXPECT_EQ(loaded.windowWidth, 800);
    EXPECT_EQ(loaded.windowHeight, 600);
}

TEST(SettingsTest, DamagedEntriesKeepTheirDefaultsWithOneWarningEach) {
    auto store = KeyValueStore::InMemory();
    store->SetString(Settings::kMusicVolume, "loud");  // another kind
    store->SetFloat(Settings::kEffectsVolume, 3.0f);   // out of range
    // A flag is stored as an integer, 1 when set. 7 is therefore the right kind but no flag value,
    // and must be refused like the others.
    store->SetInt(Settings::kMute, 7);
    store->SetString(Settings::kMoveKeys, "w,a,s");
    store->SetInt(Settings::kWindowWidth, 20);
    store->SetString(Settings::kSmoothEdges, "sometimes");
    store->SetInt(Settings::kShowFrameRate, 1);  // a good one among them
    // The capture has to exist before Load runs, as the warnings counted below come from that
    // call.
    LogCapture log;
    Settings loaded;
    loaded.Load(*store);
    const Settings defaults;
    EXPECT_EQ(loaded.musicVolume, defaults.musicVolume);
    EXPECT_EQ(loaded.effectsVolume, defaults.effectsVolume);
    EXPECT_EQ(loaded.mute, defaults.mute);
    EXPECT_EQ(loaded.moveKeys, defaults.moveKeys);
    EXPECT_EQ(loaded.windowWidth, 0);
    EXPECT_EQ(loaded.smoothEdges, Settings::SmoothEdges::Auto);
    EXPECT_TRUE(loaded.showFrameRate);
    // Six of the seven entries are bad: both volumes, mute, move keys, width and smooth edges. The
    // good frame rate entry adds no warning, and neither do settings with no entry at all, such as
    // the window height.
    EXPECT_EQ(log.Entries().size(), 6u);
    EXPECT_TRUE(
        log.Contains("The stored setting \"settings_move_keys\" is not four key names joined by commas; "
                     "using the default"));
}

TEST(SettingsTest, KeyListsAreFourKeyNames) {
    std::array<std::string, 4> keys{"w", "a", "s", "d"};
    // Each string breaks the rule in its own way: no names, three names, five names, an empty
    // third name, and a fourth that is no known key. A failed split must leave the output array
    // whole, so the array is joined and compared after each attempt.
    for (const char* bad : {"", "w,a,s", "w,a,s,d,e", "w,a,,d", "w,a,s,nope"}) {
        EXPECT_FALSE(Settings::SplitKeys(bad, keys)) << bad;
        EXPECT_EQ(Settings::JoinKeys(keys), "w,a,s,d") << "untouched by " << bad;
    }
    EXPECT_TRUE(Settings::SplitKeys("up,left shift,7,f2", keys));
    // Names are split at commas alone, so the space inside a name is kept.
    EXPECT_EQ(keys[1], "left shift");
}

TEST(SettingsTest, ApplyingSetsTheVolumesTheMoveKeysAndTheFullScreenWish) {
    Engine engine;
    Settings s;
    s.musicVolume = 0.3f;
    s.effectsVolume = 0.6f;
    s.moveKeys = {"i", "j", "k", "l"};
    s.fullscreen = true;
    s.Apply(engine);
    AudioSystem& audio = AudioSystem::Of(engine);
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioSystem::kEffectsBus), 0.6f);
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioSystem::kMusicBus), 0.3f);
    EXPECT_EQ(Input::Of(engine).MoveKeys(), s.moveKeys);
    // Taking the request also clears it: the first call gives true, the second gives nothing until
    // a new wish is made.
    EXPECT_EQ(Screen::Of(engine).TakeFullscreenRequest(), true);
    EXPECT_EQ(Screen::Of(engine).TakeFullscreenRequest(), std::nullopt) << "taken once";

    // The volume fields still hold what the test gave them, so silence on both buses must come
    // from the mute flag.
    s.mute = true;
    s.Apply(engine);
    EXPECT_EQ(audio.BusVolume(AudioSystem::kEffectsBus), 0.0f);
    EXPECT_EQ(audio.BusVolume(AudioSystem::kMusicBus), 0.0f);
}

// The settings screen built from its template in a canvas; what it saves goes to a store of the
// test.
class SettingsScreenTest : public ::testing::Test {
protected:
    // The settings are reset and the saver installed before the screen is made, so the screen
    // starts from the defaults and whatever it saves lands in this fixture's store. The canvas is
    // finished before the template is instantiated, because it is the parent of the new screen.
    // One frame runs at the end, so test bodies begin with a screen that has been through a tick.
    void SetUp() override {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        InstallEngineSystems(engine);
        Settings::Current() = Settings();
        Settings::SetSaver([this](const Settings& s) {
            ++saves;
            s.Save(*store);
        });
        auto source = std::make_shared<FileSceneSource>(BW_CONTENT_DIR);
        engine.SetSceneSource(source);
        engine.BeginConstruction();
        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<CanvasScaler>().screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
        canvas.AddComponent<Canvas>();
        engine.EndConstruction();
        screen = source->Templates()
                     .Require("settings_screen")
                     ->Instantiate(engine, &canvas.GetTransform())
                     .GetComponent<SettingsScreen>();
        Frame();
    }
    // The saver captures the fixture, so it has to go before the fixture does; a later save would
    // otherwise call into a destroyed object.
    void TearDown() override {
        Settings::SetSaver(nullptr);
        Settings::Current() = Settings();
    }
    void Frame() { engine.Tick(clock); }
    // The press and the release each get a frame of their own. Without the tick between them the
    // release would overwrite the press before the engine saw it.
    void Key(const char* key) {
        Input::Of(engine).SetKey(key, true);
        Frame();
        Input::Of(engine).SetKey(key, false);
        Frame();
    }
    // The labels follow the order of moveKeys: 0 is up, 1 is left and 3 is right.
    std::string KeyText(int i) const { return screen->keyTexts[static_cast<std::size_t>(i)]->text; }

    Engine engine;
    ManualClock clock;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
    // Borrowed from the engine's scene, so it must not be used once a test has closed the screen.
    SettingsScreen* screen = nullptr;
    int saves = 0;
};

TEST_F(SettingsScreenTest, EachChangeIsAppliedAndStoredAtOnce) {
    EXPECT_EQ(screen->muteText->text, "Off");
    screen->ToggleMute();
    EXPECT_EQ(screen->muteText->text, "On");
    EXPECT_EQ(store->FindInt(Settings::kMute), 1);
    EXPECT_EQ(AudioSystem::Of(engine).BusVolume(AudioSystem::kEffectsBus), 0.0f);

    // The slider moves while mute is on, and the store still receives 0.4: muting does not replace
    // the chosen volume.
    screen->effectsSlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(*store->FindFloat(Settings::kEffectsVolume), 0.4f);
    screen->ToggleFrameRate();
    screen->TogglePalette();
    screen->ToggleFullscreen();
    EXPECT_EQ(store->FindInt(Settings::kShowFrameRate), 1);
    EXPECT_EQ(store->FindInt(Settings::kColorBlindPalette), 1);
    EXPECT_EQ(Screen::Of(engine).TakeFullscreenRequest(), true);
    // One save for each change so far: mute, effects volume, frame rate, palette and full screen.
    // The three steps of the loop below bring the count to 8.
    EXPECT_EQ(saves, 5);

    // Smooth edges go round Auto, On, Off.
    EXPECT_EQ(screen->smoothEdgesText->text, "Auto");
    for (const char* shown : {"On", "Off", "Auto"}) {
        screen->CycleSmoothEdges();
        EXPECT_EQ(screen->smoothEdgesText->text, shown);
        EXPECT_EQ(store->FindString(Settings::kSmoothEdges),
                  Settings::SmoothEdgesName(Settings::Current().smoothEdges));
    }
    EXPECT_EQ(saves, 8);
}

TEST_F(SettingsScreenTest, AMoveKeyTakesTheNextKeyAndGivesItsOldOneToTheDirectionThatHadIt) {
    EXPECT_EQ(KeyText(0), "Up: W");
    screen->RebindKey(0);
    EXPECT_EQ(KeyText(0), "Up: Press a key");
    Key("d");  // right's key: right gets w
    EXPECT_EQ(KeyText(0), "Up: D");
    EXPECT_EQ(KeyText(3), "Right: W");
    // The keys were w, a, s, d. Up takes d, and right, which held d, receives up's old w, giving
    // d, a, s, w. Swapping keeps the four keys distinct.
    EXPECT_EQ(Settings::Current().moveKeys, (std::array<std::string, 4>{"d", "a", "s", "w"}));
    EXPECT_EQ(Input::Of(engine).MoveKeys(), Settings::Current().moveKeys);
    EXPECT_EQ(store->FindString(Settings::kMoveKeys), "d,a,s,w");

    // Keys that already mean something leave the binding as it was.
    for (const char* reserved : {"escape", "r", "space", "up"}) {
        // A reserved key ends the wait as well as leaving the binding alone, so each round has to
        // start the rebinding again. Escape here cancels the wait without closing the screen,
        // which the later rounds still use.
        screen->RebindKey(1);
        Key(reserved);
        EXPECT_EQ(KeyText(1), "Left: A") << reserved;
        EXPECT_FALSE(screen->IsRebinding());
    }
}

TEST_F(SettingsScreenTest, KeysReachEveryControlAndBackClosesTheScreen) {
    std::vector<std::string> seen;
    // The focused name is noted before each press. Down from the last control does not wrap round,
    // so twelve rounds end with "back" three times.
    for (int i = 0; i < 12; ++i) {
        seen.push_back(UiNavigation::Of(engine).Focused()->Name());
        Key("down");
    }
    EXPECT_THAT(seen, ::testing::ElementsAre("music", "effects", "mute", "fullscreen", "palette", "fps",
                                             "smooth", "key-up", "key-left", "back", "back", "back"));
    // The walk down never lands on key-right, so it is reached sideways, by going up from the back
    // button and then right.
    Key("up");
    Key("right");
    EXPECT_EQ(UiNavigation::Of(engine).Focused()->Name(), "key-right");
    Key("return");
    // The return key that started the rebinding is not itself taken as the new key, even though
    // its release has already had a frame.
    EXPECT_TRUE(screen->IsRebinding());
    // No direction holds l, so this is a plain replacement with no swap.
    Key("l");
    EXPECT_EQ(KeyText(3), "Right: L");
    // The rebinding is over by now, so escape closes the screen this time.
    Key("escape");
    Frame();
    EXPECT_EQ(engine.FindObjectOfType<SettingsScreen>(), nullptr);
}

TEST(SafePaletteTest, TheWarningColoursSwapBothWaysAndOthersStay) {
    const Color coneRed = ViewVisual::GetColorByName("red").ToColor();
    const Color safeRed = SafePalette::Remap(coneRed, true);
    // The tolerance is far below one step of an 8-bit channel, 1/255 or about 0.004, so a
    // neighbouring colour value would fail.
    EXPECT_NEAR(safeRed.r, 213.0f / 255, 1e-4f);
    EXPECT_NEAR(safeRed.g, 94.0f / 255, 1e-4f);
    EXPECT_EQ(safeRed.a, coneRed.a) << "the cone's see-through kept";
    const Color back = SafePalette::Remap(safeRed, false);
    EXPECT_NEAR(back.r, coneRed.r, 1e-4f);
    EXPECT_NEAR(back.g, coneRed.g, 1e-4f);
    EXPECT_NEAR(back.b, coneRed.b, 1e-4f);
    // Every warning colour has its own safe one, so each comes back as itself.
    for (const char* name : {"blue", "red", "yellow", "green"}) {
        const Color c = ViewVisual::GetColorByName(name).ToColor();
        const Color round = SafePalette::Remap(SafePalette::Remap(c, true), false);
        EXPECT_NEAR(round.r, c.r, 1e-4f) << name;
        EXPECT_NEAR(round.g, c.g, 1e-4f) << name;
    }
    const Color siren = SafePalette::Remap(Color(1, 0, 0, 1), true);
    EXPECT_NEAR(SafePalette::Remap(siren, false).r, 1.0f, 1e-4f);
    // This is not one of the warning colours, so the remapping has to pass it through unchanged.
    const Color floor(0.8f, 0.76f, 0.66f, 1.0f);
    EXPECT_EQ(SafePalette::Remap(floor, true).g, floor.g);
    EXPECT_EQ(SafePalette::Remap(coneRed, false).r, coneRed.r) << "already the game's colour";
}

}  // namespace
}  // namespace bw::test
