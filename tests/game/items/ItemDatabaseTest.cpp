/*
 * The character catalogue is tested here both as a component and as a file format. `Create` builds
 * an `ItemDatabase` in code, from a list made by `WithIds` or from a named catalogue file, and the
 * tests read its log lines and the static instance. The first catalogue made stays the instance
 * and a later one is discarded, so a test that needs a fresh instance calls `ResetForTests` first.
 * The parser test needs no engine: it feeds JSON text to `CharacterCatalogueFile` and checks the
 * values read or the message of the refusal.
 */
#include "game/items/ItemDatabase.hpp"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"
#include "game/items/CharacterCatalogueFile.hpp"

namespace bw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Names each entry by its id and its position, so that entries sharing an id can be told apart in
// the log: the ids 0, 1, 1, 4 give c0-0, c1-1, c1-2 and c4-3.
CharacterList WithIds(const std::vector<int>& ids) {
    CharacterList list;
    for (int id : ids) {
        CharacterDataScriptAble::Values values;
        values.id = id;
        values.name = "c" + std::to_string(id) + "-" + std::to_string(list.size());
        list.push_back(std::make_shared<const CharacterDataScriptAble>(std::move(values)));
    }
    return list;
}

class ItemDatabaseTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        ItemDatabase::Register(ComponentRegistry::Global());
    }
    void TearDown() override {
        // The folder is a static setting that the test of the shipped catalogue changes, so it is
        // put back for the tests that follow.
        CharacterCatalogueFile::SetFolder("content/items");
        GameStateTest::TearDown();
    }

    // The two members are filled in between the construction calls because the component uses them
    // as it comes to life: in debug mode the check at creation already reports on the list given
    // here.
    ItemDatabase& Create(CharacterList characters, std::string catalogue = "") {
        engine.BeginConstruction();
        ItemDatabase& db = engine.CreateGameObject("catalogue").AddComponent<ItemDatabase>();
        db.characters = std::move(characters);
        db.catalogue = std::move(catalogue);
        engine.EndConstruction();
        return db;
    }

    Engine engine;
};

TEST_F(ItemDatabaseTest, TheCheckReportsEachEntryOfADuplicatedIdThenTheTotals) {
    struct Case {
        std::vector<int> ids;
        std::vector<std::string> lines;
    };
    // Each entry of a repeated id counts, the first one included, so 0, 1, 1, 4 has 2 duplicated
    // entries and not 1. An empty list reports 0 as its highest id.
    const Case cases[] = {
        {{}, {"Total Chars duplicated - 0", "Total Chars - 0", "MAX Character ID - 0"}},
        {{0, 1, 1, 4},
         {"Character DB Duplicated ID 1 name - c1-1", "Character DB Duplicated ID 1 name - c1-2",
          "Total Chars duplicated - 2", "Total Chars - 4", "MAX Character ID - 4"}},
        // Negative ids never raise the highest id; three of a kind report three times.
        {{-3, -3, 2, 2, 2},
         {"Character DB Duplicated ID -3 name - c-3-0", "Character DB Duplicated ID -3 name - c-3-1",
          "Character DB Duplicated ID 2 name - c2-2", "Character DB Duplicated ID 2 name - c2-3",
          "Character DB Duplicated ID 2 name - c2-4", "Total Chars duplicated - 5", "Total Chars - 5",
          "MAX Character ID - 2"}},
    };
    for (const Case& c : cases) {
        // Without this the catalogue of the previous case would still be the instance, and the new
        // one a discarded second.
        ItemDatabase::ResetForTests();
        ItemDatabase& db = Create(WithIds(c.ids));
        // Capturing starts after the creation, so the lines compared come from the explicit check
        // alone.
        LogCapture log;
        db.CheckDatabaseValid();
        EXPECT_EQ(log.Lines(), c.lines);
        EXPECT_EQ(db.Characters().size(), c.ids.size());
    }
}

TEST_F(ItemDatabaseTest, TheFirstCatalogueStaysTheInstanceAndOutlivesSceneLoads) {
    ItemDatabase& first = Create(WithIds({0, 1}));
    EXPECT_EQ(ItemDatabase::Instance(), &first);
    EXPECT_TRUE(first.GetGameObject().IsPersistent());

    // A `Ref` turns false once its object is gone, so it can be asked after the frame; a plain
    // reference to a destroyed object could not. The frame has to finish before the checks, as
    // that is when the second object goes.
    Ref<GameObject> second = &Create(WithIds({5})).GetGameObject();
    engine.FinishFrame();

    EXPECT_FALSE(second);
    EXPECT_EQ(ItemDatabase::Instance(), &first);
    EXPECT_EQ(ItemDatabase::Instance()->Characters().size(), 2u);
}

TEST_F(ItemDatabaseTest, TheCheckRunsAtCreationOnlyInDebugModeAlsoForADiscardedSecondCatalogue) {
    {
        LogCapture log;
        // Two entries with id 0 would give duplicate lines, and even a valid list would log its
        // totals, so an empty log shows that the check did not run.
        Create(WithIds({0, 0}));
        EXPECT_THAT(log.Lines(), IsEmpty());
    }
    Config::debugMode = true;
    LogCapture log;
    Create(WithIds({3}));
    engine.FinishFrame();
    // These lines describe the second list with its one id 3, while the instance still holds the
    // two entries of the first.
    EXPECT_THAT(log.Lines(),
                ElementsAre("Total Chars duplicated - 0", "Total Chars - 1", "MAX Character ID - 3"));
    EXPECT_EQ(ItemDatabase::Instance()->Characters().size(), 2u);
}

TEST_F(ItemDatabaseTest, TheShippedCatalogueIsValidAndHoldsWhatTheGameNeeds) {
    CharacterCatalogueFile::SetFolder(std::string(BW_CONTENT_DIR) + "/items");
    // Debug mode makes the check run at creation; its duplicate total is then looked for in the
    // log.
    Config::debugMode = true;
    LogCapture log;
    const ItemDatabase& db = Create({}, "characters");

    const CharacterList& all = db.Characters();
    // An assertion rather than an expectation, since entries 0 and 2 are indexed further down.
    ASSERT_GE(all.size(), 6u);
    ASSERT_LE(all.size(), 10u);
    EXPECT_TRUE(log.Contains("Total Chars duplicated - 0"));
    // Ids are the indices of the player's skin list.
    std::set<int> prices;
    int premium = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Entry i must carry id i, so a gap, a repeat or a changed order in the shipped file fails
        // here.
        EXPECT_EQ(all[i]->Id(), static_cast<int>(i));
        EXPECT_FALSE(all[i]->Name().empty());
        EXPECT_FALSE(all[i]->Description().empty());
        prices.insert(all[i]->PriceGold());
        premium += all[i]->IsPremiumChar() ? 1 : 0;
    }
    EXPECT_EQ(all[0]->PriceGold(), 0);
    EXPECT_FALSE(all[0]->IsPremiumChar());
    EXPECT_GT(all[2]->PriceMoney(), 0.0f);
    // Both prices must occur somewhere in the catalogue; which character has them is left open.
    EXPECT_TRUE(prices.contains(300));
    EXPECT_TRUE(prices.contains(250000));
    EXPECT_GE(premium, 2);
}

TEST(CharacterCatalogueFileTest, ReadsEveryMemberAndRefusesBadEntriesNamingThem) {
    const CharacterList list = CharacterCatalogueFile::Parse(
        R"({"characters": [{"id": 2, "name": "Vesper", "gender": "female", "description": "d", "avatar": "gem",
            "priceGold": 0, "priceMoney": 1.99, "isPremiumChar": true}]})",
        "cat.json");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Id(), 2);
    EXPECT_EQ(list[0]->Name(), "Vesper");
    EXPECT_EQ(list[0]->Gender(), "female");
    EXPECT_EQ(list[0]->Avatar(), "gem");
    EXPECT_FLOAT_EQ(list[0]->PriceMoney(), 1.99f);
    EXPECT_TRUE(list[0]->IsPremiumChar());

    // Complete but for `isPremiumChar`, so that a case can leave that member out, give it a wrong
    // type or add an unknown one after it. The cases supply the braces around it.
    const std::string good =
        R"("id": 1, "name": "n", "gender": "g", "description": "d", "avatar": "a", "priceGold": 300, "priceMoney": 0)";
    // Each pair is a text and a part of the message it must cause. The entry with id "1" lacks
    // other members too, yet the wrong type of the id is what gets reported. 4294967296 is 2 to
    // the power of 32 and would turn into 0 if cut to 32 bits, so the range has to be checked on
    // the full number.
    const std::pair<std::string, std::string> bad[] = {
        {"[]", "expected an object"},
        {R"({"characters": [{)" + good + R"(}]})", "characters[0]: missing \"isPremiumChar\""},
        {R"({"characters": [{)" + good + R"(, "isPremiumChar": false, "pricegold": 5}]})",
         "unknown member \"pricegold\""},
        {R"({"characters": [{)" + good + R"(, "isPremiumChar": 1}]})",
         "\"isPremiumChar\" must be true or false"},
        {R"({"characters": [{"id": "1"}]})", "\"id\" must be a whole number"},
        {"{", "not JSON"},
        // Checked at every load, not only in debug mode: each was taken without complaint.
        {R"({"characters": []})", "\"characters\" is empty"},
        {R"({"characters": [{)" + good + R"(, "isPremiumChar": false}, {)" + good +
             R"(, "isPremiumChar": true}]})",
         "characters[1]: the id 1 is used twice (first by characters[0])"},
        {R"({"characters": [{"id": 4294967296}]})",
         "characters[0]: \"id\" is 4294967296; expected 0 to 2147483647"},
        {R"({"characters": [{"id": -1}]})", "\"id\" is -1"},
        {R"({"characters": [{"id": 1, "name": "n", "gender": "g", "description": "d", "avatar": "a", "priceGold": -5,
            "priceMoney": 0, "isPremiumChar": false}]})",
         "\"priceGold\" is -5; expected 0 to 2147483647"},
        {R"({"characters": [{"id": 1, "name": "n", "gender": "g", "description": "d", "avatar": "a", "priceGold": 5,
            "priceMoney": -0.99, "isPremiumChar": false}]})",
         "\"priceMoney\" is -0.99; expected 0 or more"},
        {R"({"characters": [{"id": 1, "name": "n", "gender": "g", "description": "d", "avatar": "a", "priceGold": 5,
            "priceMoney": 1e300, "isPremiumChar": false}]})",
         "\"priceMoney\" is 1e+300; expected 0 or more"},
        {R"({"characters": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested more than 64 levels deep"},
    };
    for (const auto& [text, message] : bad) {
        // A try block instead of `EXPECT_THROW`, because the message has to be read. A text that
        // is accepted is reported with its content and the loop goes on.
        try {
            CharacterCatalogueFile::Parse(text, "cat.json");
            ADD_FAILURE() << text;
        } catch (const CharacterCatalogueError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(message));
            EXPECT_THAT(e.what(), ::testing::StartsWith("cat.json"));
        }
    }
}

}  // namespace
}  // namespace bw
