/*
 * Checks that progress which PlayerStats saves under "save_data" comes back after a restart, and
 * what a damaged record leads to. A save goes out as JSON text wrapped in Base64, and a load takes
 * the same path back into the static state of PlayerStats. Tests either save through PlayerStats
 * and decode the result with StoredJson, or plant a record of their own with Record and then call
 * Restart. The default store outlives Restart but not the test, because the fixture swaps in an
 * in-memory one before and after.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/LogCapture.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"
#include "game/items/ItemDatabase.hpp"
#include "game/progress/Helpers.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/progress/SaveData.hpp"
#include "platform/KeyValueStore.hpp"

namespace bw {
namespace {

// Characters 0 to 4, as in the boot scene's catalogue: the list is built from it.
class SaveRecordTest : public GameStateTest {
protected:
    // The catalogue has to be filled before InitHeroesList runs. Prices follow the id, so
    // characters 0 to 4 cost 0, 100, 200, 300 and 400 coins; the restart test relies on these
    // sums.
    void SetUp() override {
        GameStateTest::SetUp();
        KeyValueStore::SetDefault(KeyValueStore::InMemory());
        ItemDatabase::Register(ComponentRegistry::Global());
        engine.BeginConstruction();
        ItemDatabase& db = engine.CreateGameObject("catalogue").AddComponent<ItemDatabase>();
        for (int id = 0; id < 5; ++id) {
            CharacterDataScriptAble::Values values;
            values.id = id;
            values.priceGold = id * 100;
            db.characters.push_back(std::make_shared<const CharacterDataScriptAble>(std::move(values)));
        }
        engine.EndConstruction();
        PlayerStats::InitHeroesList(0, {0});
    }
    // The default store is shared by the whole process, so a new one is put in place to keep this
    // test's record from reaching the next test.
    void TearDown() override {
        KeyValueStore::SetDefault(KeyValueStore::InMemory());
        GameStateTest::TearDown();
    }

    // A later process: the same store, a fresh state and list, then the boot's load.
    static bool Restart() {
        // The static state is cleared but the store is left alone. The list must be rebuilt before
        // the load, because the load marks owned and active characters in it.
        PlayerStats::ResetForTests();
        PlayerStats::InitHeroesList(0, {0});
        return PlayerStats::LoadStoredProgress();
    }
    static KeyValueStore& Store() { return KeyValueStore::Default(); }
    // Parsing throws when the entry holds no JSON, so call this only after a save. The ordered
    // type keeps the members in the order in which they were written.
    static nlohmann::ordered_json StoredJson() {
        return nlohmann::ordered_json::parse(Helpers::Base64Decode(Store().GetString("save_data")));
    }
    // Ids come out in the order of heroesList, not in the order of the record, so expected lists
    // are ascending.
    static std::vector<int> Owned() {
        std::vector<int> ids;
        for (const HeroItem& h : PlayerStats::heroesList)
            if (h.purchased) ids.push_back(h.heroDbLink->Id());
        return ids;
    }
    // Returns -1 when no character is active; no character in the catalogue has that id.
    static int Active() {
        const HeroItem* active = PlayerStats::GetActiveCharacter();
        return active != nullptr ? active->heroDbLink->Id() : -1;
    }
    static std::string Record(const nlohmann::ordered_json& json) {
        return Helpers::Base64Encode(json.dump());
    }
    // A record that loads, for tests to damage in one place. Its 12 gold is not zero, so a balance
    // of 0 after a failed load shows that nothing was taken over from it.
    static nlohmann::ordered_json ValidJson() {
        SaveData data;
        data.saveDate = "then";
        data.gold = 12;
        data.purchasedHeroesIds = {0};
        return data.ToJson();
    }

    Engine engine;
};

// Nothing is loaded here, so the first save writes the state that InitHeroesList set up: character
// 0 chosen and owned, and no gold.
TEST_F(SaveRecordTest, AFirstStartHasNoRecordAndTheFirstSaveOwnsAndPlaysCharacterZero) {
    EXPECT_FALSE(Store().HasKey("save_data"));
    EXPECT_FALSE(PlayerStats::LoadStoredProgress());
    PlayerStats::SaveProgress(false);
    const nlohmann::ordered_json json = StoredJson();
    EXPECT_EQ(json["choosedHeroId"], 0);
    EXPECT_EQ(json["purchasedHeroesIds"], nlohmann::ordered_json::array({0}));
    EXPECT_EQ(json["gold"], 0);
}

TEST_F(SaveRecordTest, TheStoredTextIsCompactJsonWithTheMembersInOrderInPaddedBase64) {
    PlayerStats::SetCoins(7);
    PlayerStats::SaveProgress(false);
    const std::string stored = Store().GetString("save_data");
    ASSERT_FALSE(stored.empty());
    // Base64 turns every 3 bytes into 4 characters and pads the last group, so a padded text has a
    // length divisible by 4.
    EXPECT_EQ(stored.size() % 4, 0u);
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const std::string text = Helpers::Base64Decode(stored);
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    std::vector<std::string> names;
    for (const auto& [name, value] : json.items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"saveDate", "gold", "premiumPurchased", "choosedHeroId",
                                               "purchasedHeroesIds", "maxCompletedLvlId", "rewardedWatched",
                                               "interstitialWatched", "x2coinsWatched", "x2coinsNotWatched",
                                               "lastPlayedLvlvIds"}));
    // Without an indent argument dump() writes no whitespace, so equality after parsing and
    // dumping again shows that the stored text was compact already.
    EXPECT_EQ(text, json.dump()) << "no spaces or line breaks";
    EXPECT_TRUE(json["saveDate"].is_string());
    EXPECT_FALSE(json["saveDate"].get<std::string>().empty());
    EXPECT_EQ(json["premiumPurchased"], false);
}

// Each counter gets a different value, so two fields swapped on the way out or in would show. The
// gold comes to 1234 - 100 - 300 = 834. The highest level added is 5, and that is the expected
// maxCompletedLvlId although level 2 was added last.
TEST_F(SaveRecordTest, EveryFieldButTheDateSurvivesARestart) {
    PlayerStats::SetCoins(1234);
    PlayerStats::PurchaseHero(PlayerStats::heroesList[1]);  // 100 coins
    PlayerStats::PurchaseHero(PlayerStats::heroesList[3]);  // 300 coins
    PlayerStats::ChooseHero(3);
    PlayerStats::rewardedWatched = 4;
    PlayerStats::interstitialWatched = 5;
    PlayerStats::x2coinsWatched = 6;
    PlayerStats::x2coinsNotWatched = 7;
    PlayerStats::AddLastPlayedLevel(2);
    PlayerStats::AddLastPlayedLevel(5);
    PlayerStats::AddLastPlayedLevel(2);
    PlayerStats::PurchasePremium();  // saves last
    // Taken before the restart as a copy to compare with, since Restart wipes the static state. No
    // SaveProgress call is needed, as buying premium has already saved.
    SaveData before = PlayerStats::CurrentRecord();
    ASSERT_EQ(before.gold, 834);
    ASSERT_TRUE(before.premiumPurchased);

    ASSERT_TRUE(Restart());
    EXPECT_EQ(PlayerStats::CurrentRecord(), before);
    EXPECT_EQ(PlayerStats::Coins(), 834);
    EXPECT_EQ(PlayerStats::MaxCompletedLvlId(), 5);
    EXPECT_EQ(PlayerStats::LastPlayedLevelsIds(), (std::vector<std::int32_t>{2, 5, 2}));
    EXPECT_EQ(Active(), 3);
    EXPECT_EQ(Owned(), (std::vector<int>{0, 1, 3}));
}

// The balance of 50 must arrive without an event. The handler is attached just before the load, so
// the SetCoins call above cannot add to the count.
TEST_F(SaveRecordTest, LoadingWritesTheBalanceWithoutRaisingGoldChanged) {
    PlayerStats::SetCoins(50);
    PlayerStats::SaveProgress(false);
    PlayerStats::ResetForTests();
    PlayerStats::InitHeroesList(0, {0});
    int raised = 0;
    PlayerStats::GoldChanged.Add([&raised] { ++raised; });
    ASSERT_TRUE(PlayerStats::LoadStoredProgress());
    EXPECT_EQ(PlayerStats::Coins(), 50);
    EXPECT_EQ(raised, 0);
}

// Ownership is a flag on each list entry, so the repeats in 2, 2, 0, 2 collapse, and the next save
// writes 0, 2 in list order.
TEST_F(SaveRecordTest, AnOwnedIdListedTwiceIsOwnedOnceAndSavedOnce) {
    nlohmann::ordered_json json = ValidJson();
    json["purchasedHeroesIds"] = {2, 2, 0, 2};
    Store().SetString("save_data", Record(json));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Owned(), (std::vector<int>{0, 2}));
    PlayerStats::SaveProgress(false);
    EXPECT_EQ(StoredJson()["purchasedHeroesIds"], nlohmann::ordered_json::array({0, 2}));
}

TEST_F(SaveRecordTest, IdsOfCharactersNoLongerInTheCatalogueAreSkipped) {
    struct Case {
        int chosen;
        std::vector<int> owned;
        int activeAfter;
        std::vector<int> ownedAfter;
    };
    // In the first row 99 is unknown both as the choice and as an owned id, so character 0 becomes
    // active and 0 and 4 stay owned. In the last row the owned list is empty, yet character 0
    // still ends up owned, so there is a character to play.
    const Case cases[] = {
        {99, {0, 99, 4}, 0, {0, 4}},  // unknown chosen: back to character 0
        {4, {0, 4, -1}, 4, {0, 4}},
        {-5, {}, 0, {0}},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json json = ValidJson();
        json["choosedHeroId"] = c.chosen;
        json["purchasedHeroesIds"] = c.owned;
        Store().SetString("save_data", Record(json));
        ASSERT_TRUE(Restart()) << c.chosen;
        EXPECT_EQ(Active(), c.activeAfter) << c.chosen;
        EXPECT_EQ(Owned(), c.ownedAfter) << c.chosen;
        // The next save can always name the active character.
        PlayerStats::SaveProgress(false);
        EXPECT_EQ(StoredJson()["choosedHeroId"], c.activeAfter) << c.chosen;
    }
}

TEST_F(SaveRecordTest, AnUnreadableRecordIsKeptAsideAndTheGameStartsFromTheBeginning) {
    nlohmann::ordered_json missing = ValidJson();
    missing.erase("lastPlayedLvlvIds");
    nlohmann::ordered_json wrongType = ValidJson();
    // The digits are those of the valid record; only the type differs, so text must not be
    // converted to a number.
    wrongType["gold"] = "12";
    nlohmann::ordered_json tooBig = ValidJson();
    // This is 2 to the power of 32, one past the largest unsigned 32-bit value. Cut down to 32
    // bits it would read as 0, a believable balance, so the range has to be checked before
    // narrowing.
    tooBig["gold"] = 4294967296LL;
    nlohmann::ordered_json fraction = ValidJson();
    // The JSON library would convert 1.5 to the integer 1 without an error, so the load has to
    // look at the number's kind itself.
    fraction["maxCompletedLvlId"] = 1.5;
    struct Case {
        const char* what;
        std::string stored;
    };
    // The rows go from broken encoding through broken JSON to well-formed JSON with wrong members.
    // Dropping the last character makes the length indivisible by 4 whether or not it was a
    // padding sign. For the last row the library throws out_of_range rather than parse_error, so
    // catching parse errors alone would let it through.
    const Case cases[] = {
        {"not Base64", "this is not base64!"},
        {"Base64 without padding", Record(ValidJson()).substr(0, Record(ValidJson()).size() - 1)},
        {"Base64 of text that is not JSON", Helpers::Base64Encode("gold=12")},
        {"JSON that is not UTF-8", Helpers::Base64Encode("{\"saveDate\":\"\xff\xfe\"}")},
        {"an array", Helpers::Base64Encode("[1,2]")},
        {"a member missing", Record(missing)},
        {"a member of another type", Record(wrongType)},
        {"a number beyond 32 bits", Record(tooBig)},
        {"a fraction for a whole number", Record(fraction)},
        // Well-formed text, but the parser cannot hold the number: it stopped the boot.
        {"a number beyond a double", Helpers::Base64Encode(R"({"gold": 1e388})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each row, so a copy set aside by an earlier row cannot satisfy the check
        // for this one.
        KeyValueStore::SetDefault(KeyValueStore::InMemory());
        Store().SetString("save_data", c.stored);
        const LogCapture log;
        EXPECT_FALSE(Restart());
        EXPECT_EQ(PlayerStats::Coins(), 0);
        EXPECT_EQ(Active(), 0);
        EXPECT_EQ(Owned(), std::vector<int>{0});
        EXPECT_EQ(Store().GetString("save_data_unreadable"), c.stored);
        // Stops before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(log.Entries().back().level, DebugLog::Level::Warning);
        EXPECT_NE(log.Lines().back().find("save_data_unreadable"), std::string::npos) << log.Lines().back();
        // The next save replaces the record but not the copy.
        PlayerStats::SaveProgress(false);
        EXPECT_EQ(Store().GetString("save_data_unreadable"), c.stored);
        EXPECT_EQ(StoredJson()["gold"], 0);
    }
}

TEST_F(SaveRecordTest, EachSaveIsTracedWithItsRecordInTheClear) {
    std::vector<nlohmann::ordered_json> lines;
    // The handler refers to the local vector, so it is removed again before the test ends. Other
    // event types are dropped, which lets the size check prove that one save emits one "save"
    // event.
    const HandlerId id =
        TraceHook::Emitted().Add([&](const std::string& type, const nlohmann::ordered_json& f) {
            if (type == "save") lines.push_back(f);
        });
    PlayerStats::SetCoins(3);
    PlayerStats::SaveProgress(true);
    TraceHook::Emitted().Remove(id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["cloudUpdate"], true);
    EXPECT_EQ(lines[0]["record"], StoredJson()) << "the trace shows what was stored";
}

}  // namespace
}  // namespace bw
