/*
 * Drives the store through purchases, restoring and its memory of owned products, using an engine
 * ticked by a manual clock. Purchase and Restore only start something; their callbacks arrive on a
 * later Frame, which is why the tests check for no result first and then tick. The outcome set
 * beforehand decides how a purchase ends, or leaves it to the purchase sheet. Bought products that
 * are not used up are written to a file and can be restored from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/EngineComponents.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Button.hpp"
#include "platform/MainThreadQueueSystem.hpp"
#include "platform/TestFolder.hpp"
#include "platform/store/OwnedProductsFile.hpp"
#include "platform/store/PurchaseSheet.hpp"
#include "platform/store/Store.hpp"

namespace bw::test {
namespace {

// The store is one instance shared by the whole process, so it is reset before and after each
// test. Otherwise products, outcome and recorded calls would carry over into the next one.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineSystems(engine);
        MainThreadQueueSystem::Of(engine);
        store.Reset();
        // The last field marks products that are used up: coins_500 is never owned after buying,
        // premium is.
        store.SetProducts(
            {{"coins_500", "500 coins", "$0.99", true}, {"premium", "Premium", "$4.99", false}});
    }
    void TearDown() override { store.Reset(); }
    void Frame() { engine.Tick(clock); }
    // Starts a purchase and keeps what it ends with.
    void Buy(const std::string& id) {
        // Clears the result of an earlier purchase, so a value seen later belongs to this one.
        result.reset();
        store.Purchase(id, [this](PurchaseResult r) { result = r; });
    }
    // Turns each recorded request into one line, such as "Purchase coins_500" at the start and
    // "Finished coins_500 bought" at the end. The result is left out when empty, so no trailing
    // space appears.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const StoreRequest& r : store.Recorded())
            out.push_back(r.call + " " + r.product + (r.result.empty() ? "" : " " + r.result));
        return out;
    }

    Engine engine;
    ManualClock clock;
    Store& store = Store::Instance();
    std::optional<PurchaseResult> result;
};

TEST_F(StoreTest, APurchaseEndsOnALaterFrameAsTheOutcomeSays) {
    struct Case {
        StoreOutcome outcome;
        PurchaseResult result;
    };
    for (const Case c : {Case{StoreOutcome::Buy, PurchaseResult::Bought},
                         Case{StoreOutcome::Cancel, PurchaseResult::Cancelled},
                         Case{StoreOutcome::Fail, PurchaseResult::Failed}}) {
        store.SetOutcome(c.outcome);
        Buy("coins_500");
        // The callback must not run inside Purchase itself, whatever the outcome.
        EXPECT_FALSE(result.has_value());
        EXPECT_TRUE(store.PurchaseOpen());
        Frame();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.result);
        EXPECT_FALSE(store.PurchaseOpen());
    }
    EXPECT_THAT(Calls(), ::testing::ElementsAre("Purchase coins_500", "Finished coins_500 bought",
                                                "Purchase coins_500", "Finished coins_500 cancelled",
                                                "Purchase coins_500", "Finished coins_500 failed"));
}

TEST_F(StoreTest, UnknownProductsAndASecondPurchaseWhileOneIsOpenFail) {
    // With this outcome a known product stays open until its sheet is answered, which leaves room
    // to try a second purchase.
    store.SetOutcome(StoreOutcome::Interactive);
    Buy("coins_9000");
    Frame();
    EXPECT_EQ(result, PurchaseResult::Failed);

    Buy("coins_500");
    ASSERT_NE(store.Showing(), nullptr);
    std::optional<PurchaseResult> second;
    // Uses its own variable and not Buy, because Buy would clear and overwrite the result of the
    // purchase still open.
    store.Purchase("premium", [&](PurchaseResult r) { second = r; });
    Frame();
    EXPECT_EQ(second, PurchaseResult::Failed);
    EXPECT_FALSE(result.has_value());  // the first one is still open
    store.Showing()->BuyButton()->Click();
    // The click settles the purchase, but the callback still waits for the next frame.
    EXPECT_FALSE(result.has_value());
    Frame();
    EXPECT_EQ(result, PurchaseResult::Bought);
    EXPECT_EQ(store.Showing(), nullptr);
}

TEST_F(StoreTest, BoughtNonConsumablesAreRememberedInTheDataFolderAndRestored) {
    TestFolder folder;
    const std::filesystem::path file = folder.Path() / OwnedProductsFile::kFileName;
    store.SetMemoryPath(file);
    store.SetOutcome(StoreOutcome::Buy);
    Buy("coins_500");
    Frame();
    EXPECT_FALSE(store.Owns("coins_500"));  // coin packs are used up
    store.SetOutcome(StoreOutcome::Cancel);
    Buy("premium");
    Frame();
    EXPECT_FALSE(store.Owns("premium"));
    // So far coins were bought and premium was cancelled, and neither gives the store anything to
    // remember, so no file is written.
    EXPECT_FALSE(std::filesystem::exists(file));
    store.SetOutcome(StoreOutcome::Buy);
    Buy("premium");
    Frame();
    Buy("premium");  // bought again: listed once
    Frame();
    EXPECT_TRUE(store.Owns("premium"));

    // A new process on the same data.
    store.Reset();
    store.SetProducts({{"premium", "Premium", "$4.99", false}});
    // The reset cleared what was held in memory and left the file alone. Ownership comes back
    // after SetMemoryPath names the file again.
    EXPECT_FALSE(store.Owns("premium"));
    store.SetMemoryPath(file);
    // Optional, so that a callback not yet delivered can be told from one that brought an empty
    // list.
    std::optional<std::vector<std::string>> restored;
    store.Restore([&](const std::vector<std::string>& owned) { restored = owned; });
    EXPECT_FALSE(restored.has_value());
    Frame();
    ASSERT_TRUE(restored.has_value());
    EXPECT_THAT(*restored, ::testing::ElementsAre("premium"));
}

TEST_F(StoreTest, AnUnreadableMemoryIsAnEmptyOne) {
    TestFolder folder;
    const std::filesystem::path file = folder.Path() / OwnedProductsFile::kFileName;
    // A text cut off inside a string, a list where an object belongs, and a number where the list
    // belongs: each reads as no products and does not throw.
    for (const char* text : {"{\"owned\": [\"premi", "[1, 2]", "{\"owned\": 3}"}) {
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // Read opens it.
        std::ofstream(file) << text;
        EXPECT_TRUE(OwnedProductsFile::Read(file).empty()) << text;
    }
    EXPECT_TRUE(OwnedProductsFile::Read(folder.Path() / "missing.json").empty());
    // Writes over the malformed text left by the loop, so an unreadable file does not stop later
    // purchases from being stored.
    ASSERT_TRUE(OwnedProductsFile::Write(file, {"premium"}));
    EXPECT_THAT(OwnedProductsFile::Read(file), ::testing::ElementsAre("premium"));
    // No file with this extra ending may stay behind after a finished write.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(StoreOutcomeTest, TheCommandLineNamesParse) {
    EXPECT_EQ(ParseStoreOutcome("buy"), StoreOutcome::Buy);
    EXPECT_EQ(ParseStoreOutcome("cancel"), StoreOutcome::Cancel);
    EXPECT_EQ(ParseStoreOutcome("fail"), StoreOutcome::Fail);
    EXPECT_EQ(ParseStoreOutcome("interactive"), StoreOutcome::Interactive);
    // Names are case-sensitive, and an unknown one gives no outcome instead of some default.
    EXPECT_EQ(ParseStoreOutcome("Buy"), std::nullopt);
}

}  // namespace
}  // namespace bw::test
