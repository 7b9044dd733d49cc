/*
 * Opens the daily quests popup in the real menu and checks what its cards show, what a tap on them
 * pays or answers, how the ad quests follow a video, and what closing leaves behind. Tests set the
 * static DailyRewards values, open the popup, tap cards by name, then compare the coins, the
 * reward values and the traced saves, drops and messages. Each card is reduced to a short state
 * string, so one comparison covers its plates, overlays, attention mark and animations. The clock
 * stands still at the fixture's time, which makes today and yesterday fixed dates.
 */
#include "game/menu/PopUpDailyRewards.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiNavigation.hpp"
#include "game/menu/DailyRewardItem.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/menu/QuestImageScaling.hpp"
#include "game/menu/UiShine.hpp"
#include "game/services/AdsStatic.hpp"

namespace bw::test {
namespace {

using std::chrono::hours;
using ::testing::ElementsAre;

// The daily quests popup of the real menu, opened from the battle page on 15 June 2026, 15:00.
class PopUpDailyRewardsTest : public MenuFixture {
protected:
    // Loads the menu scene anew on each call, so popup and card pointers from an earlier call must
    // not be kept. Values that the cards should show have to be set before this call.
    void Open() {
        LoadMenu();
        Tap("DailyQuests");
        Run(0.5);  // the open animation
        ASSERT_NE(Popup(), nullptr);
    }
    // Looked up at each call rather than stored, because closing destroys the popup. After that
    // the result is null.
    PopUpDailyRewards* Popup() { return Find<PopUpDailyRewards>(); }
    DailyRewardItem& Card(const std::string& name) {
        GameObject* o = Named(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<DailyRewardItem>();
    }
    // What a player sees of a card.
    static std::string State(const DailyRewardItem& c) {
        // An unset reference counts as off. ActiveSelf reads the object's own switch, not whether
        // its parents are on.
        auto on = [](const auto& ref) { return ref.Get() != nullptr && ref->GetGameObject().ActiveSelf(); };
        const bool get = c.plateGetIt->ActiveSelf(), wait = c.plateQuestOrFree->ActiveSelf();
        // The order decides when several parts are on: completed needs both overlay and tick and
        // wins over locked, and the plates are read last. Both plates on, or neither, gives
        // "mixed", which no case expects, so a half-switched card fails its comparison.
        std::string s = on(c.imageCompleted) && on(c.iconCompleted) ? "completed"
                        : on(c.imageBlackDisabled)                  ? "locked"
                        : get && !wait                              ? "active"
                        : wait && !get                              ? "waiting"
                                                                    : "mixed";
        // The "!" stands for the attention mark and the "~" for the pulse. On the first start
        // Videos reads "waiting!~": its target is not reached, but a tap can already do something.
        if (on(c.iconAttention)) s += "!";
        // Claimable cards pulse and shine; no other card does.
        const bool pulsing = c.images.at(0)->sq.IsPlaying();
        if (pulsing != c.shine->IsPlaying()) s += " (pulse and shine differ)";
        if (pulsing) s += "~";
        return s;
    }
    std::string Progress(const std::string& name) {
        DailyRewardItem& c = Card(name);
        if (!c.progressText->GetGameObject().ActiveSelf()) return "hidden";
        // The slider value has six decimals as text and four characters are kept, so 0.2 turns
        // from "0.200000" into "0.20".
        return c.progressText->text + " " + std::to_string(c.progressSlider->Value()).substr(0, 4);
    }
    // A Show call counts only if its result was true, so a refused video adds nothing.
    int AdShows() const {
        int n = 0;
        for (const AdRequest& r : AdNetwork::Instance().Recorded())
            n += r.call == "Show" && r.type == "rewarded" && r.result;
        return n;
    }
    // The parse result is used unchecked, so the text must be a complete, valid time such as
    // "2026-06-15T15:00".
    static LocalClock::TimePoint At(const char* text) { return *LocalClock::Parse(text); }
    // The list is in chain order. Its index matches the stored number of the last opened chest,
    // which counts from 0 and is -1 when there is none.
    static const std::vector<std::string>& Chests() {
        static const std::vector<std::string> names = {"Chest1", "Chest2", "Chest3", "Chest4", "Chest5"};
        return names;
    }
};

TEST_F(PopUpDailyRewardsTest, EveryCardShowsItsQuestsState) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::vector<std::string> quests;  // crystals, guards, videos
        std::vector<std::string> chests;
        std::string guards, videos;  // progress
    };
    // In the second case the last chest is number 1, counted from 0, so chests 1 and 2 are
    // completed and chest 3 stays locked for today. In the third, chest 3 was opened at 22:00 the
    // day before, 17 hours ago, and chest 4 is active: the date decides, not a span of 24 hours. A
    // claimed quest hides its progress, even with 37 of 100 kills.
    const std::vector<Case> cases = {
        {"first start",
         [] {},
         {"active!~", "waiting", "waiting!~"},
         {"active!~", "locked", "locked", "locked", "locked"},
         "0/100 0.10",
         "0/5 0.10"},
        {"targets reached, crystals and two chests taken today",
         [] {
             DailyRewards::zombiesKilled = 100;
             DailyRewards::watch5AdsAdsWatched = 5;
             DailyRewards::battleFreeDailyAds5CrystalsOpened = At("2026-06-15T11:30");
             DailyRewards::daily5DaysChestOpened = At("2026-06-15T09:00");
             DailyRewards::daily5DaysChestLasNumChestOpened = 1;
         },
         {"completed", "active!~", "active!~"},
         {"completed", "completed", "locked", "locked", "locked"},
         "100/100 1.00",
         "5/5 1.00"},
        {"all claimed today, chest 3 yesterday",
         [] {
             DailyRewards::zombiesKilled = 37;
             DailyRewards::zombie100killedOpened = At("2026-06-15T08:00");
             DailyRewards::watch5AdsChestOpened = At("2026-06-15T08:00");
             DailyRewards::daily5DaysChestOpened = At("2026-06-14T22:00");
             DailyRewards::daily5DaysChestLasNumChestOpened = 2;
         },
         {"active!~", "completed", "completed"},
         {"completed", "completed", "completed", "active!~", "locked"},
         "hidden",
         "hidden"},
    };
    for (const Case& c : cases) {
        // The reward values are static and outlive a menu load. Each case therefore resets them,
        // sets its own, and only then opens the popup that draws from them.
        DailyRewards::ResetForTests();
        c.arrange();
        Open();
        std::vector<std::string> quests, chests;
        for (const char* name : {"Crystals", "Guards", "Videos"}) quests.push_back(State(Card(name)));
        for (const std::string& name : Chests()) chests.push_back(State(Card(name)));
        EXPECT_EQ(quests, c.quests) << c.label;
        EXPECT_EQ(chests, c.chests) << c.label;
        // With nothing done the slider still reads 0.10, not 0, while full progress reads 1.00.
        EXPECT_EQ(Progress("Guards"), c.guards) << c.label;
        EXPECT_EQ(Progress("Videos"), c.videos) << c.label;
    }
}

TEST_F(PopUpDailyRewardsTest, TheActiveChestPaysItsCoinsSavesAndTheOthersSayWhyNot) {
    struct Case {
        int last;  // chest claimed yesterday (-1: none)
        int coins;
    };
    // The chest to tap is the one after the last claimed. With last 2 that is Chest4, which pays
    // 200, so 7 + 200 = 207 coins must be both held and saved.
    for (const Case& c : {Case{-1, 50}, Case{0, 100}, Case{1, 150}, Case{2, 200}, Case{3, 500}}) {
        DailyRewards::ResetForTests();
        DailyRewards::daily5DaysChestOpened = At("2026-06-14T12:00");
        DailyRewards::daily5DaysChestLasNumChestOpened = c.last;
        Open();
        // The trace is cleared after the coins are set, so the single save and drop counted below
        // come from the tap. Starting from 7 also shows that the reward is added to the coins and
        // does not replace them.
        PlayerStats::SetCoins(7);
        traced.clear();
        const std::string name = Chests().at(static_cast<std::size_t>(c.last + 1));
        Tap(name);
        EXPECT_EQ(PlayerStats::Coins(), 7 + c.coins) << name;
        ASSERT_EQ(TracedOf("save").size(), 1u) << name;
        EXPECT_EQ(TracedOf("save")[0]["record"]["gold"], 7 + c.coins) << name;
        ASSERT_EQ(TracedOf("drop").size(), 1u) << name;
        EXPECT_EQ(TracedOf("drop")[0]["kind"], "coins");
        EXPECT_EQ(State(Card(name)), "completed") << name;
        if (c.last == -1) {
            // The claim shows: the overlay fades in and the tick pops up to its size.
            DailyRewardItem& card = Card(name);
            // No frame has run since the tap, so the animation stands at its start: a clear
            // overlay and a tick of almost no size.
            EXPECT_EQ(card.imageCompleted->color.a, 0.0f);
            EXPECT_LT(card.iconCompleted->GetTransform().LocalScale().x, 0.05f);
            Run(DailyRewardItem::kPopUp + DailyRewardItem::kPopBack + 0.05);
            EXPECT_EQ(card.imageCompleted->color.a, 1.0f);
            EXPECT_EQ(card.iconCompleted->GetTransform().LocalScale().x, 1.0f);
        }
        // The chain's end starts it over tomorrow.
        EXPECT_EQ(DailyRewards::daily5DaysChestLasNumChestOpened, c.last == 3 ? -1 : c.last + 1);
        // The claim takes its time from the standing clock, so exact equality holds even after the
        // frames run for the animation.
        EXPECT_EQ(DailyRewards::daily5DaysChestOpened, At("2026-06-15T15:00"));

        Tap(name);  // claimed now; after the fifth every chest is locked until tomorrow
        EXPECT_EQ(PlayerStats::Coins(), 7 + c.coins) << name;
        EXPECT_EQ(TracedOf("save").size(), 1u) << name;
        // The successful first tap leaves no message, so the list holds the second tap's alone.
        // After the fifth chest the stored number is back at -1, which is why that chest answers
        // as locked and not as claimed.
        EXPECT_THAT(Messages(),
                    ElementsAre(c.last == 3 ? "Complete the previous quests first" : "Quest Completed"));
    }
}

TEST_F(PopUpDailyRewardsTest, LockedChestsExplainThemselvesInTheirOwnWords) {
    struct Case {
        int last;
        std::vector<std::string> messages;  // taps on chests 1 to 5
    };
    const std::string done = "Quest Completed", tomorrow = "Will be available tomorrow",
                      previous = "Complete the previous quests first";
    // Chests up to the last claimed one say done, the next one says tomorrow, and those after it
    // point to the previous quests. With last -1 nothing is done, so chest 1 is the one for
    // tomorrow.
    for (const Case& c : {Case{1, {done, done, tomorrow, previous, previous}},
                          Case{-1, {tomorrow, previous, previous, previous, previous}}}) {
        DailyRewards::ResetForTests();
        DailyRewards::daily5DaysChestOpened = At("2026-06-15T10:00");
        DailyRewards::daily5DaysChestLasNumChestOpened = c.last;
        traced.clear();
        Open();
        for (const std::string& name : Chests()) Tap(name);
        EXPECT_EQ(Messages(), c.messages) << c.last;
        EXPECT_EQ(PlayerStats::SaveCount(), 0);
    }
}

TEST_F(PopUpDailyRewardsTest, TheQuestCardsClaimOrSayWhyNot) {
    DailyRewards::zombiesKilled = 100;
    DailyRewards::watch5AdsAdsWatched = 5;
    Open();
    Tap("Guards");
    EXPECT_EQ(PlayerStats::Coins(), 20);
    EXPECT_EQ(TracedOf("save").size(), 1u);
    EXPECT_EQ(State(Card("Guards")), "completed");
    Tap("Videos");
    EXPECT_EQ(PlayerStats::Coins(), 20);  // the video quest pays nothing
    EXPECT_EQ(DailyRewards::GetStatusWatch5AdsChestQuest(), "completed");
    EXPECT_EQ(State(Card("Videos")), "completed");
    Tap("Guards");
    Tap("Videos");
    // Set while the popup is open, because the tap goes by the reward values of that moment.
    DailyRewards::battleFreeDailyAds5CrystalsOpened = At("2026-06-15T12:00");
    Tap("Crystals");
    EXPECT_EQ(AdShows(), 0);
    EXPECT_THAT(Messages(), ElementsAre("Will Be Available Tomorrow", "Will Be Available Tomorrow",
                                        "Will Be Available Soon"));

    // The popup stays open and its Guards card last showed completed, yet the tap answers for 99
    // kills. The status is worked out at the tap, not taken from what the card shows.
    DailyRewards::ResetForTests();
    DailyRewards::zombiesKilled = 99;
    traced.clear();
    Tap("Guards");
    EXPECT_THAT(Messages(), ElementsAre("Kill 100 Zombies To Get Reward"));
    EXPECT_EQ(PlayerStats::Coins(), 20);
}

// Each of the two cards meets three outcomes. A finished video pays 25 coins and a drop for
// Crystals, but for Videos it only raises the count by one. A closed video was shown and earns
// nothing. An unready network shows none and leaves one message for each of the two taps.
TEST_F(PopUpDailyRewardsTest, TheAdQuestsCountOnlyAVideoWatchedToItsEnd) {
    struct Case {
        AdOutcome outcome;
        const char* card;
        int coins, watched, shows;
        std::vector<std::string> messages;
        std::vector<std::string> drops;
    };
    const std::string notReady = MainMenuCanvas::kAdsNotReadyMessage;
    for (const Case& c : {Case{AdOutcome::Finish, "Crystals", 25, 0, 1, {}, {"crystals"}},
                          Case{AdOutcome::Close, "Crystals", 0, 0, 1, {}, {}},
                          Case{AdOutcome::Unready, "Crystals", 0, 0, 0, {notReady, notReady}, {}},
                          Case{AdOutcome::Finish, "Videos", 0, 1, 1, {}, {}},
                          Case{AdOutcome::Close, "Videos", 0, 0, 1, {}, {}},
                          Case{AdOutcome::Unready, "Videos", 0, 0, 0, {notReady, notReady}, {}}}) {
        AdNetwork::Instance().Reset();
        AdNetwork::Instance().SetOutcome(c.outcome);
        // An ad service that already exists is set as the listener after the network's Reset, so
        // that this case's video reports to it.
        if (AdsStatic* ads = AdsStatic::Instance()) AdNetwork::Instance().SetRewardedVideoListener(ads);
        DailyRewards::ResetForTests();
        Open();
        const int before = PlayerStats::Coins();  // what earlier cases saved
        traced.clear();
        Tap(c.card);
        Tap(c.card);  // a second tap while the video shows starts nothing
        EXPECT_EQ(Popup()->nowShowingAds.has_value(), c.shows == 1) << c.card;
        // The video pauses the game: its seconds are real ones, counted in frames.
        for (int frame = 0; frame < static_cast<int>((AdNetwork::kAdSeconds + 0.5) * 60) &&
                            AdNetwork::Instance().Showing() != nullptr;
             ++frame)
            Frame();
        // The frame limit, half a second longer than the video, ends the loop even if the video
        // stays open, and then this check fails. Run would not do here: it waits for game time,
        // which stands still during the pause.
        EXPECT_EQ(AdNetwork::Instance().Showing(), nullptr);
        EXPECT_FALSE(Popup()->nowShowingAds.has_value()) << c.card;
        EXPECT_EQ(AdShows(), c.shows) << c.card;
        EXPECT_EQ(PlayerStats::Coins() - before, c.coins) << c.card;
        EXPECT_EQ(DailyRewards::watch5AdsAdsWatched, c.watched) << c.card;
        EXPECT_EQ(Messages(), c.messages) << c.card;
        std::vector<std::string> drops;
        for (const auto& d : TracedOf("drop")) drops.push_back(d["kind"]);
        EXPECT_EQ(drops, c.drops) << c.card;
        if (c.coins > 0) {
            EXPECT_EQ(State(Card(c.card)), "completed");
            EXPECT_FALSE(DailyRewards::CanBattleFreeDailyAds5CrystalsChest());
        }
        if (c.watched > 0) {
            EXPECT_EQ(Progress("Videos"), "1/5 0.20");  // redrawn after the video
        }
    }
}

// Premium grants the reward in the tap itself, so the checks follow with no frame in between. One
// tap on Videos counts as one watched video.
TEST_F(PopUpDailyRewardsTest, APremiumPlayerGetsTheAdQuestsWithoutAVideo) {
    PlayerStats::PurchasePremium();
    Open();
    Tap("Crystals");
    Tap("Videos");
    EXPECT_EQ(AdShows(), 0);
    EXPECT_EQ(PlayerStats::Coins(), 25);
    EXPECT_EQ(DailyRewards::watch5AdsAdsWatched, 1);
    EXPECT_FALSE(Popup()->nowShowingAds.has_value());
}

TEST_F(PopUpDailyRewardsTest, ClosingRefreshesTheAttentionMarksAndRemovesPopupAndDimmer) {
    struct Case {
        const char* how;
        bool pending;
    };
    for (const Case& c : {Case{"close button", true}, Case{"back", false}}) {
        DailyRewards::ResetForTests();
        if (!c.pending) {
            // Nothing waits: crystals and chest taken today, the video quest done.
            DailyRewards::battleFreeDailyAds5CrystalsOpened = At("2026-06-15T14:00");
            // Guards needs no entry here: without kills it merely waits, and a waiting Guards card
            // carries no attention mark.
            DailyRewards::watch5AdsChestOpened = At("2026-06-15T14:00");
            DailyRewards::daily5DaysChestOpened = At("2026-06-15T14:00");
        }
        Open();
        GameObject* mark = Named("battle-quests-mark");
        ASSERT_NE(mark, nullptr);
        // The mark starts in the opposite of the expected state: hidden when something is pending,
        // shown when nothing is. A close that left it alone would fail in both cases.
        mark->SetActive(!c.pending);
        // The keys start inside the popup and reach only its controls.
        UiNavigation& keys = UiNavigation::Of(engine);
        Frame();
        ASSERT_NE(keys.Focused(), nullptr);
        EXPECT_TRUE(keys.Focused()->GetTransform().IsChildOf(Popup()->GetTransform()))
            << keys.Focused()->Name();
        for (const Ref<GameObject>& control : keys.Reachable())
            EXPECT_TRUE(control->GetTransform().IsChildOf(Popup()->GetTransform())) << control->Name();
        if (std::string(c.how) == "back")
            EXPECT_TRUE(keys.Back());
        else
            Tap("Close");
        // The mark has to change in the closing call itself, before another frame. The popup and
        // dimmer are looked for only after 0.4 s, which leaves time for them to go.
        EXPECT_EQ(mark->ActiveSelf(), c.pending) << c.how;
        Run(0.4);
        EXPECT_EQ(Popup(), nullptr) << c.how;
        EXPECT_EQ(Named("Dimmer"), nullptr) << c.how;
        EXPECT_EQ(TracedOf("quit").size(), 0u) << "back went to the popup, not the quit question";
    }
}

}  // namespace
}  // namespace bw::test
