/*
 * Pins down how an event calls its handlers and what happens when they are added, removed or
 * cleared, also from within a raise. Handlers append their names to a shared list, so comparing
 * that list checks both who was called and in what order. Count is checked beside it, to show that
 * removed handlers are really gone once the raise is over.
 */
#include "engine/events/Event.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

using Calls = std::vector<std::string>;

// Gives two methods on one object, so removal can be tested by object and by method. `calls` is
// borrowed and must outlive the listener's use.
struct Listener {
    std::string name;
    Calls* calls;
    void OnRaised() { calls->push_back(name); }
    void OnOther() { calls->push_back(name + ".other"); }
};

// Keeps a reference to `calls` but its own copy of the name, so the list must outlive the event's
// raises while the name may be a temporary.
std::function<void()> Record(Calls& calls, std::string name) {
    return [&calls, name] { calls.push_back(name); };
}

TEST(EventTest, CallsHandlersInSubscriptionOrder) {
    Calls calls;
    Listener a{"a", &calls};
    Listener b{"b", &calls};
    Event<> event;
    event.Add(&a, &Listener::OnRaised);
    event.Add(Record(calls, "fn"));
    event.Add(&b, &Listener::OnRaised);

    event.Raise();
    event.Raise();

    EXPECT_EQ(calls, (Calls{"a", "fn", "b", "a", "fn", "b"}));
    EXPECT_EQ(event.Count(), 3u);
}

// A default HandlerId stands for no subscription, so removing it reports false just as an unknown
// listener does.
TEST(EventTest, WithoutHandlersRaiseAndRemoveDoNothing) {
    Calls calls;
    Listener a{"a", &calls};
    Event<int> event;
    event.Raise(1);
    EXPECT_FALSE(event.Remove(&a, &Listener::OnRaised));
    EXPECT_FALSE(event.Remove(HandlerId()));
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, PassesArgumentsToFunctionsAndMethods) {
    struct Receiver {
        std::vector<std::pair<bool, std::string>> got;
        void ByValue(bool finished, std::string type) { got.emplace_back(finished, type); }
        void ByReference(const bool& finished, const std::string& type) { got.emplace_back(finished, type); }
    } receiver;
    Event<bool, std::string> rewardedClosed;
    rewardedClosed.Add(&receiver, &Receiver::ByValue);
    rewardedClosed.Add(&receiver, &Receiver::ByReference);
    // Passes on the opposite of `finished`, so its entry can be told apart from those of the two
    // methods.
    rewardedClosed.Add(
        [&receiver](bool finished, const std::string& type) { receiver.got.emplace_back(!finished, type); });

    rewardedClosed.Raise(true, "revive");

    const std::vector<std::pair<bool, std::string>> expected = {
        {true, "revive"}, {true, "revive"}, {false, "revive"}};
    EXPECT_EQ(receiver.got, expected);
}

// Three handlers taking a reference must all see the caller's own object; a copy made per raise or
// per handler would raise the counter.
TEST(EventTest, RaiseDoesNotCopyArgumentsForReferenceHandlers) {
    struct Counted {
        int* copies;
        Counted(int* c) : copies(c) {}
        Counted(const Counted& other) : copies(other.copies) { ++*copies; }
    };
    int copies = 0;
    Event<Counted> event;
    for (int i = 0; i < 3; ++i) event.Add([](const Counted&) {});
    const Counted value(&copies);
    event.Raise(value);
    EXPECT_EQ(copies, 0);
}

TEST(EventTest, MemberRemovalMatchesObjectAndMethod) {
    Calls calls;
    Listener a{"a", &calls};
    Listener b{"b", &calls};
    Event<> event;
    event.Add(&a, &Listener::OnRaised);
    event.Add(&a, &Listener::OnOther);
    event.Add(&b, &Listener::OnRaised);

    EXPECT_TRUE(event.Remove(&a, &Listener::OnRaised));
    // The pair is already gone, so a second removal reports false and leaves OnOther on the same
    // object alone.
    EXPECT_FALSE(event.Remove(&a, &Listener::OnRaised));
    event.Raise();

    EXPECT_EQ(calls, (Calls{"a.other", "b"}));
}

TEST(EventTest, DuplicateAddCallsTwiceAndRemoveTakesTheLastAdded) {
    Calls calls;
    Listener a{"a", &calls};
    Event<> event;
    event.Add(&a, &Listener::OnRaised);
    event.Add(Record(calls, "fn"));
    event.Add(&a, &Listener::OnRaised);

    event.Raise();
    EXPECT_EQ(calls, (Calls{"a", "fn", "a"}));

    calls.clear();
    // Of the two equal entries the later goes, leaving "a", "fn"; taking the earlier would have
    // left "fn", "a".
    EXPECT_TRUE(event.Remove(&a, &Listener::OnRaised));
    event.Raise();
    EXPECT_EQ(calls, (Calls{"a", "fn"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, HandlerIdRemovesOnlyItsOwnSubscription) {
    Calls calls;
    Event<> event;
    Event<> otherEvent;
    const HandlerId first = event.Add(Record(calls, "first"));
    const HandlerId second = event.Add(Record(calls, "second"));
    // The first subscription of its event, just like `first`. Were an id merely a position within
    // its event, removing `foreign` would take `first` away.
    const HandlerId foreign = otherEvent.Add(Record(calls, "foreign"));

    EXPECT_FALSE(event.Remove(foreign));
    EXPECT_TRUE(event.Remove(first));
    EXPECT_FALSE(event.Remove(first));
    event.Raise();

    EXPECT_EQ(calls, (Calls{"second"}));
    EXPECT_NE(first, second);
}

// Each case: the handler at `remover` removes the handler at `target` during the first raise.
TEST(EventTest, HandlerRemovedDuringRaiseIsNotCalledAfterwards) {
    struct Case {
        int remover;
        int target;
        Calls firstRaise;
        Calls secondRaise;
    };
    const std::vector<Case> cases = {
        {0, 2, {"h0", "h1"}, {"h0", "h1"}},        // a later handler
        {1, 1, {"h0", "h1", "h2"}, {"h0", "h2"}},  // itself
        {1, 0, {"h0", "h1", "h2"}, {"h1", "h2"}},  // an earlier one: the rest must not shift past h2
        {2, 0, {"h0", "h1", "h2"}, {"h1", "h2"}},
    };
    for (const Case& c : cases) {
        Calls calls;
        Event<> event;
        // Captured by reference and read during the raise, when the three ids have been filled in.
        std::vector<HandlerId> ids(3);
        bool removed = false;
        for (int i = 0; i < 3; ++i) {
            ids[i] = event.Add([&, i] {
                calls.push_back("h" + std::to_string(i));
                // `removed` limits each case to one removal, so the second raise shows the settled
                // list.
                if (i == c.remover && !removed) removed = event.Remove(ids[c.target]);
            });
        }
        event.Raise();
        EXPECT_EQ(calls, c.firstRaise) << c.remover << " removes " << c.target;
        // Two of three remain, whichever handler was removed and whenever in the raise it
        // happened.
        EXPECT_EQ(event.Count(), 2u);
        calls.clear();
        event.Raise();
        EXPECT_EQ(calls, c.secondRaise) << c.remover << " removes " << c.target;
    }
}

TEST(EventTest, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    Calls calls;
    Event<> event;
    int raises = 0;
    event.Add([&] {
        calls.push_back("adder");
        // Adds on the first raise alone, so the second finds 1 + 20 = 21 handlers and does not
        // grow the list further.
        if (raises++ == 0) {
            // Enough additions to force the handler list to grow while it is being walked.
            for (int i = 0; i < 20; ++i) event.Add(Record(calls, "added" + std::to_string(i)));
        }
    });
    event.Raise();
    EXPECT_EQ(calls, (Calls{"adder"}));
    EXPECT_EQ(event.Count(), 21u);

    calls.clear();
    event.Raise();
    ASSERT_EQ(calls.size(), 21u);
    // The adder itself is at index 0, so the twenty additions fill 1 to 20 in the order they were
    // added.
    EXPECT_EQ(calls[1], "added0");
    EXPECT_EQ(calls[20], "added19");
}

// Raise(0) calls the first handler, which raises 1 inside it; there the second handler removes
// `last`. Back in the outer raise the second handler still gets its turn, and `last` is called at
// neither depth.
TEST(EventTest, NestedRaiseSeesRemovalsAndOuterRaiseCompactsAtTheEnd) {
    Calls calls;
    Event<int> event;
    HandlerId last;
    event.Add([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth == 0) event.Raise(1);
    });
    event.Add([&](int depth) {
        calls.push_back("remover" + std::to_string(depth));
        if (depth == 1) event.Remove(last);
    });
    last = event.Add([&](int depth) { calls.push_back("last" + std::to_string(depth)); });

    event.Raise(0);
    EXPECT_EQ(calls, (Calls{"outer0", "outer1", "remover1", "remover0"}));
    EXPECT_EQ(event.Count(), 2u);

    calls.clear();
    // Depth 2 neither raises again nor removes, so this shows the plain list left after the nested
    // raise.
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"outer2", "remover2"}));
}

TEST(EventTest, ClearDuringRaiseStopsTheRemainingHandlers) {
    Calls calls;
    Event<> event;
    event.Add([&] {
        calls.push_back("clearer");
        event.Clear();
    });
    event.Add(Record(calls, "never"));
    event.Raise();
    // Nothing is left to call, so the list still holds the one entry from the first raise.
    event.Raise();
    EXPECT_EQ(calls, (Calls{"clearer"}));
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, ThrowingHandlerLeavesTheEventUsable) {
    Calls calls;
    Event<> event;
    HandlerId thrower;
    // The id is known only after Add returns, so the handler captures the variable by reference
    // and reads it when raised.
    thrower = event.Add([&] {
        event.Remove(thrower);
        throw std::invalid_argument("Incorrect Player Status");
    });
    event.Add(Record(calls, "after"));

    // The exception reaches the caller and "after" is skipped in this raise. The removal made
    // before the throw must still hold, so the next raise calls "after" alone.
    EXPECT_THROW(event.Raise(), std::invalid_argument);
    EXPECT_EQ(event.Count(), 1u);
    event.Raise();
    EXPECT_EQ(calls, (Calls{"after"}));
}

}  // namespace
}  // namespace bw
