#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/ads/AdPlaceholder.hpp"
#include "platform/ads/RewardedVideoListener.hpp"

namespace bw::test {
namespace {

// Keeps every close report in order, so a test can tell "not closed yet" from "closed unfinished"
// and would notice a second report.
struct Closings : RewardedVideoListener {
    std::vector<bool> closed;
    int shown = 0;
    void onRewardedVideoShown() override { ++shown; }
    void onRewardedVideoClosed(bool finished) override { closed.push_back(finished); }
};

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineSystems(engine);
        network.Reset();
        network.SetRewardedVideoListener(&listener);
    }
    void TearDown() override { network.Reset(); }
    void Start(AdOutcome outcome) {
        network.SetOutcome(outcome);
        network.Initialize("00", {AdType::Interstitial, AdType::Banner, AdType::Rewarded}, false);
    }
    void Seconds(double s) {
        // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so 4.9
        // seconds gives 294 even if the product falls just short.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Tick(clock);
    }

    Engine engine;
    ManualClock clock;
    AdNetwork& network = AdNetwork::Instance();
    Closings listener;
};

TEST_F(AdNetworkTest, NothingIsLoadedBeforeInitialisationOrWhenUnready) {
    EXPECT_FALSE(network.CanShow(AdType::Rewarded));
    EXPECT_FALSE(network.Show(AdType::Rewarded));
    Start(AdOutcome::Unready);
    for (AdType t : {AdType::Interstitial, AdType::Banner, AdType::Rewarded})
        EXPECT_FALSE(network.IsLoaded(t));
    // Initialising again with another outcome takes effect without a reset between.
    Start(AdOutcome::Finish);
    for (AdType t : {AdType::Interstitial, AdType::Banner, AdType::Rewarded})
        EXPECT_TRUE(network.IsLoaded(t));
}

TEST_F(AdNetworkTest, AVideoPausesTheGameCountsDownAndFinishesOnItsOwn) {
    Start(AdOutcome::Finish);
    engine.Tick(clock);
    const double before = engine.GetClock().GameTime();
    ASSERT_TRUE(network.Show(AdType::Rewarded));
    EXPECT_EQ(listener.shown, 1);
    EXPECT_FALSE(network.CanShow(AdType::Interstitial));  // one full-screen ad at a time
    // The video is still open after 4.9 seconds and closed after 5.1. Game time stands still
    // throughout, so the countdown cannot be running on it.
    Seconds(4.9);
    EXPECT_TRUE(listener.closed.empty());
    EXPECT_DOUBLE_EQ(engine.GetClock().GameTime(), before);
    Seconds(0.2);
    EXPECT_EQ(listener.closed, std::vector<bool>{true});
    EXPECT_EQ(network.Showing(), nullptr);
    // Game time moves again only with a further tick, so one is run before the comparison.
    engine.Tick(clock);
    EXPECT_GT(engine.GetClock().GameTime(), before);
    EXPECT_EQ(engine.GetClock().TimeScale(), 1.0);
}

TEST_F(AdNetworkTest, ClosingEarlyMeansNotFinished) {
    for (const AdOutcome outcome : {AdOutcome::Close, AdOutcome::Interactive}) {
        // Both rounds share the listener, so the first round's report must not count for the
        // second.
        listener.closed.clear();
        Start(outcome);
        network.Show(AdType::Rewarded);
        AdPlaceholder* ad = network.Showing();
        ASSERT_NE(ad, nullptr);
        if (outcome == AdOutcome::Interactive) {
            // This outcome does not close the ad by itself within two seconds; it waits for the
            // click. The other one closes on its own within 1.05 seconds.
            Seconds(2);
            EXPECT_TRUE(listener.closed.empty());
            ad->CloseButton()->Click();  // the player's tap on the close control
        } else {
            Seconds(1.05);  // a player who does not wait
        }
        EXPECT_EQ(listener.closed, std::vector<bool>{false});
        EXPECT_EQ(engine.GetClock().TimeScale(), 1.0);
    }
}

TEST_F(AdNetworkTest, ThePlaceholderIsACanvasAboveTheGameWithATappableCloseControl) {
    Start(AdOutcome::Interactive);
    GameObject& game = engine.CreateGameObject("GameCanvas");
    game.AddComponent<Canvas>().sortingOrder = 10;
    network.Show(AdType::Interstitial);
    AdPlaceholder* ad = network.Showing();
    ASSERT_NE(ad, nullptr);
    const Canvas* canvas = ad->GetGameObject().GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 10);
    // A tap on the close control reaches it.
    engine.Tick(clock);
    // Read after a tick with the ad showing, so the rectangle belongs to a placeholder that has
    // been through a frame. The centre keeps the tap clear of the edges.
    const UiRect rect = ad->CloseButton()->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    // The press and the release fall in separate frames, so that the engine sees both halves of
    // the tap.
    Input::Of(engine).SetPointer(centre, true);
    engine.Tick(clock);
    Input::Of(engine).SetPointer(centre, false);
    engine.Tick(clock);
    EXPECT_TRUE(listener.closed.empty());  // an interstitial reports no close to the video listener
    EXPECT_EQ(network.Showing(), nullptr);
}

}  // namespace
}  // namespace bw::test
