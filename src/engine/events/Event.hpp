#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/events/HandlerId.hpp"

namespace bw {

// A member function of T that can take the given arguments.
template <class M, class T, class... Params>
concept MemberHandler = std::is_member_function_pointer_v<M> && std::invocable<M, T*, Params...>;

// Multicast event, main thread only. Raise calls the handlers synchronously in subscription order.
// During a raise, a handler removed is not called afterwards and a handler added waits for the next
// raise; handlers may raise the same event again. Adding the same object and method twice calls it
// twice, and removing it takes away the most recent of the two.
//
//   Event<const std::string&> itemPickedUp;
//   itemPickedUp.Add(this, &Door::OnItemPickedUp);     // in Awake or Start
//   itemPickedUp.Remove(this, &Door::OnItemPickedUp);  // in OnDestroy
//
// The event must outlive any raise of itself, so a handler must not destroy the event's owner.
template <class... Args>
class Event {
    // Non-reference arguments are passed to the handlers by const reference, so raising copies
    // nothing; a handler taking a value makes its own copy.
    template <class A>
    using Param = std::conditional_t<std::is_reference_v<A>, A, const A&>;

public:
    using Handler = std::function<void(Param<Args>...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { assert(raiseDepth_ == 0 && "event destroyed by one of its own handlers"); }

    HandlerId Add(Handler handler) {
        assert(handler);
        auto entry = std::make_unique<Entry>();
        entry->handler = std::move(handler);
        return Push(std::move(entry));
    }

    // `method` may take its arguments by value or by const reference, whatever Args says.
    template <class T, MemberHandler<T, Param<Args>...> M>
    HandlerId Add(T* object, M method) {
        assert(object != nullptr && method != nullptr);
        static_assert(sizeof(M) <= kMethodBytes);
        auto entry = std::make_unique<Entry>();
        entry->handler = [object, method](Param<Args>... args) { std::invoke(method, object, args...); };
        entry->object = object;
        entry->methodType = &methodTypeKey<T, M>;
        std::memcpy(entry->method, &method, sizeof(M));
        return Push(std::move(entry));
    }

    // Both return false when nothing matched.
    bool Remove(HandlerId id) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i]->removed && entries_[i]->id == id) return Retire(i);
        }
        return false;
    }

    template <class T, class M>
    bool Remove(T* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        for (std::size_t i = entries_.size(); i-- > 0;) {
            const Entry& e = *entries_[i];
            if (e.removed || e.methodType != &methodTypeKey<T, M> || e.object != object) continue;
            M stored;
            std::memcpy(&stored, e.method, sizeof(M));
            if (stored == method) return Retire(i);
        }
        return false;
    }

    void Raise(Param<Args>... args) {
        // Handlers added from here on sit past `end`; entries are only erased by the outermost raise.
        const std::size_t end = entries_.size();
        RaiseScope scope(*this);
        for (std::size_t i = 0; i < end; ++i) {
            Entry& e = *entries_[i];  // heap-allocated, so it stays put if a handler adds more
            if (!e.removed) e.handler(args...);
        }
    }

    std::size_t Count() const { return live_; }
    bool Empty() const { return live_ == 0; }

    void Clear() {
        if (raiseDepth_ == 0) {
            entries_.clear();
        } else {
            for (auto& e : entries_) e->removed = true;
            pendingErase_ = !entries_.empty();
        }
        live_ = 0;
    }

private:
    static constexpr std::size_t kMethodBytes = 4 * sizeof(void*);

    // One address per (class, method type) pair; with the object and the method bytes it identifies
    // a member subscription. Not const, so no linker folds two of them together.
    template <class T, class M>
    static inline char methodTypeKey = 0;

    struct Entry {
        Handler handler;
        HandlerId id;
        const void* object = nullptr;
        const void* methodType = nullptr;
        alignas(std::max_align_t) unsigned char method[kMethodBytes] = {};
        bool removed = false;
    };

    class RaiseScope {
    public:
        explicit RaiseScope(Event& event) : event_(event) { ++event_.raiseDepth_; }
        ~RaiseScope() {
            if (--event_.raiseDepth_ == 0 && event_.pendingErase_) {
                std::erase_if(event_.entries_, [](const auto& e) { return e->removed; });
                event_.pendingErase_ = false;
            }
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        Event& event_;
    };

    HandlerId Push(std::unique_ptr<Entry> entry) {
        entry->id = HandlerId::Next();
        const HandlerId id = entry->id;
        entries_.push_back(std::move(entry));
        ++live_;
        return id;
    }

    bool Retire(std::size_t index) {
        if (raiseDepth_ == 0) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            entries_[index]->removed = true;
            pendingErase_ = true;
        }
        --live_;
        return true;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::size_t live_ = 0;
    int raiseDepth_ = 0;
    bool pendingErase_ = false;
};

}  // namespace bw
