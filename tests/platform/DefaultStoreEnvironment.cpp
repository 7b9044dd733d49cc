// Every test of this program starts with an empty in-memory default store, so that nothing a test
// saves reaches the user's own data folder or the next test. Tests that need the file store open one
// in a test folder.
#include <gtest/gtest.h>

#include "platform/KeyValueStore.hpp"

namespace bw::test {
namespace {

class FreshStorePerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        KeyValueStore::SetDefault(KeyValueStore::InMemory());
    }
};

class DefaultStoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override { KeyValueStore::SetDefault(KeyValueStore::InMemory()); }
    void TearDown() override { KeyValueStore::SetDefault(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new DefaultStoreEnvironment);

[[maybe_unused]] const bool kListenerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStorePerTest);
    return true;
}();

}  // namespace
}  // namespace bw::test
