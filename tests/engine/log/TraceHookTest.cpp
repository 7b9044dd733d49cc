/*
 * Checks that TraceHook passes events to its handlers, and that fields given as a function are
 * built only when a handler is registered. The test emits before, during and after a handler's
 * registration and counts how often the function ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/TraceHook.hpp"

namespace bw::test {
namespace {

struct Emitted {
    std::string type;
    nlohmann::ordered_json fields;
};

TEST(TraceHookTest, FieldsAreMadeOnlyForAListener) {
    int made = 0;
    const auto fields = [&] {
        ++made;
        return nlohmann::ordered_json{{"object", "guard"}, {"status", "walk"}};
    };
    TraceHook::Emit("status", fields);
    EXPECT_EQ(made, 0);

    std::vector<Emitted> seen;
    const HandlerId id =
        TraceHook::Emitted().Add([&](const std::string& type, const nlohmann::ordered_json& f) {
            seen.push_back({type, f});
        });
    TraceHook::Emit("status", fields);
    TraceHook::Emit("status", {{"object", "guard"}, {"status", "walk"}});
    TraceHook::Emit("quit");
    TraceHook::Emitted().Remove(id);
    TraceHook::Emit("status", fields);

    // The function was passed three times, but only the middle call had a listener. The ready-made
    // object does not touch the counter.
    EXPECT_EQ(made, 1);
    ASSERT_EQ(seen.size(), 3u);
    // Both forms give the same event, field order kept.
    EXPECT_EQ(seen[0].type, "status");
    EXPECT_EQ(seen[0].fields.dump(), R"({"object":"guard","status":"walk"})");
    EXPECT_EQ(seen[1].fields.dump(), seen[0].fields.dump());
    EXPECT_EQ(seen[2].type, "quit");
    // An event without fields carries an empty object, not null.
    EXPECT_EQ(seen[2].fields.dump(), "{}");
}

}  // namespace
}  // namespace bw::test
