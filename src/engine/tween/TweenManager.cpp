#include "engine/tween/TweenManager.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/time/Clock.hpp"
#include "engine/tween/EulerTweenDriver.hpp"
#include "engine/tween/JumpTweenDriver.hpp"
#include "engine/tween/LookAtTweenDriver.hpp"
#include "engine/tween/ValueTweenDriver.hpp"
#include "engine/util/ScopeExit.hpp"
#include "engine/util/SlotPool.hpp"

namespace bw {

namespace {

constexpr double kEps = Clock::kEpsilon;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One tween, callback or gap on a sequence's timeline.
struct SequenceItem {
    double start = 0;
    double duration = 0;
    std::uint32_t child = 0xffffffffu;  // TweenManager::kNone for a callback or gap
    std::function<void()> callback;
    // The play head has reached the child in this cycle (so its values have been read).
    bool reached = false;
};

struct SequenceData {
    std::vector<SequenceItem> items;  // by start time; equal starts keep the order they were added in
    double joinTime = 0;
    std::int64_t cycle = 0;
    double head = -kInfinity;  // sequence time within the cycle; -infinity before the cycle's first step
};

bool HasTarget(const Ref<Object>& target) {
    return !(target == Ref<Object>());
}

struct CyclePoint {
    std::int64_t cycle;
    double local;  // time into the cycle, 0..duration
    bool done;
};

// The drivers, one store per kind; a node's kind is its driver's place in this list.
// Chunks of 64: every store gets its first chunk with the manager, so that the first tween of a
// kind, whenever it comes, allocates nothing.
template <class T>
using DriverStore = SlotPool<T, 6>;
using DriverStores =
    std::tuple<DriverStore<ValueTweenDriver<float>>, DriverStore<ValueTweenDriver<glm::vec2>>,
               DriverStore<ValueTweenDriver<glm::vec3>>, DriverStore<ValueTweenDriver<glm::vec4>>,
               DriverStore<ValueTweenDriver<glm::quat>>, DriverStore<EulerTweenDriver>,
               DriverStore<LookAtTweenDriver>, DriverStore<JumpTweenDriver>, DriverStore<SequenceData>>;

template <class Driver, std::size_t I = 0>
constexpr std::uint8_t KindOf() {
    if constexpr (std::is_same_v<std::tuple_element_t<I, DriverStores>, DriverStore<Driver>>)
        return static_cast<std::uint8_t>(I);
    else
        return KindOf<Driver, I + 1>();
}

constexpr std::uint8_t kSequence = KindOf<SequenceData>();
// Not a kind: the frame step of a tween of any kind but a sequence.
constexpr std::uint8_t kAnyLeaf = 0xff;
constexpr std::size_t kUsualSequenceItems = 8;

// Calls `f` with the store of drivers of `kind`.
template <class F, std::size_t... I>
void WithStore(DriverStores& stores, std::uint8_t kind, F&& f, std::index_sequence<I...>) {
    (void)((kind == I ? (f(std::get<I>(stores)), true) : false) || ...);
}
template <class F>
void WithStore(DriverStores& stores, std::uint8_t kind, F&& f) {
    WithStore(stores, kind, f, std::make_index_sequence<std::tuple_size_v<DriverStores>>());
}

struct Callbacks {
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    // The update callback runs in place; one set while it runs waits here until it returns.
    std::function<void()> nextUpdate;
    bool updateRunning = false;
};

// The state of a node's clock, side by side so that the frame step reads them all at once.
struct NodeClock {
    bool paused = false;
    bool scheduled = false;        // lastTime holds the time the clock was last read
    bool pauseAtNextPass = false;  // paused between Updates with no clock: its clock runs to the next one
    bool started = false;          // start values read; for a sequence, its layout is fixed
    bool creditDue = false;        // the node's credit holds time not yet applied
    bool unused[3] = {};

    // Started, on its clock, playing and owed no time.
    bool Running() const;
};

constexpr std::uint64_t kRunningClock = std::bit_cast<std::uint64_t>(NodeClock{
    .paused = false, .scheduled = true, .pauseAtNextPass = false, .started = true, .creditDue = false});

// One comparison of the flags as a word instead of a load and a test each.
inline bool NodeClock::Running() const {
    return std::bit_cast<std::uint64_t>(*this) == kRunningClock;
}

}  // namespace

// What a step reads of a tween or sequence. Its driver (or timeline) is slot `body` in the store of
// its kind; its callbacks, when it has any, slot `callbacks` in their own pool. Two whole cache
// lines: a node's place in its chunk is then a shift of its slot, which the frame step works out
// often.
struct alignas(64) TweenManager::Node {
    double duration = 0;
    double inverseDuration = 0;  // multiplying is much cheaper than dividing, every frame
    double total = 0;            // of all loops (infinite when endless); kept with duration and loops
    // The frame step's limit: a position short of it is not the end (total - epsilon, or -infinity
    // when the node has no length and every step is its last).
    double leanEnd = -kInfinity;
    double position = 0;
    double lastTime = 0;
    double credit = 0;  // seconds run before a pause and not yet applied
    Ref<Object> target;
    void* driver = nullptr;             // slot `body` of its store: values in a pool never move
    Callbacks* callbackSlot = nullptr;  // slot `callbacks` of the callback pool, when it has one
    std::uint32_t parent = kNone;
    std::uint32_t body = kNone;
    std::uint32_t callbacks = kNone;
    int loops = 1;  // negative: endless
    std::uint8_t kind = 0;
    Ease ease = Easing::kDefault;
    LoopType loopType = LoopType::Restart;
    NodeClock clock;
    bool completed = false;  // completion reported (a child: during the current pass over its end)
    bool busy = false;       // inside its own step; Kill(true) waits for the step to end
    bool completeRequested = false;

    bool IsSequence() const { return kind == kSequence; }

    double Total() const { return total; }

    void SetDuration(double d) {
        duration = std::max(d, 0.0);
        inverseDuration = duration > kEps ? 1 / duration : 0;
        UpdateTotal();
    }

    void SetLoops(int count) {
        loops = count;
        UpdateTotal();
    }

    void UpdateTotal() {
        if (duration <= kEps)
            total = duration;
        else
            total = loops < 0 ? kInfinity : duration * loops;
        leanEnd = duration > kEps ? total - kEps : -kInfinity;
    }

    CyclePoint Locate(double pos) const {
        if (duration <= kEps) return {0, 0, true};
        if (pos >= total - kEps) return {loops - 1, duration, true};
        // pos is never negative, so truncation is floor.
        const auto cycle = static_cast<std::int64_t>((pos + kEps) * inverseDuration);
        return {cycle, std::clamp(pos - static_cast<double>(cycle) * duration, 0.0, duration), false};
    }

    // Progress through the cycle, 0..1 (exactly 1 at the end), backwards on the odd cycles of a yoyo.
    // The choice of direction is made without a branch: yoyo tweens of different lengths turn on
    // different frames, and a mispredicted branch per tween costs more than the whole step.
    [[gnu::always_inline]] double Progress(const CyclePoint& p) const {
        const double raw = p.done ? 1.0 : std::min(p.local * inverseDuration, 1.0);
        const bool back = loopType == LoopType::Yoyo && (p.cycle & 1);
        const std::uint64_t mask = 0 - static_cast<std::uint64_t>(back);
        return std::bit_cast<double>((std::bit_cast<std::uint64_t>(1 - raw) & mask) |
                                     (std::bit_cast<std::uint64_t>(raw) & ~mask));
    }
};

struct TweenManager::Storage {
    static_assert(sizeof(Node) == 128);

    // Effects start short sequences all the time (emote bubbles pop in and out): the item lists of
    // finished ones are kept for the next ones, so that a steady game allocates none.
    static constexpr std::size_t kMostSpareTimelines = 64;

    SlotPool<Node> nodes;
    DriverStores drivers;
    SlotPool<Callbacks, 6> callbacks;
    std::vector<std::vector<SequenceItem>> spareTimelines;

    SequenceData& Timeline(const Node& n) { return *static_cast<SequenceData*>(n.driver); }
    Callbacks& CallbacksOf(Node& n) {
        if (n.callbacks == kNone) {
            n.callbacks = callbacks.Acquire().slot;
            n.callbackSlot = &callbacks[n.callbacks];
        }
        return *n.callbackSlot;
    }
    // Calls `f` with the node's driver (or timeline).
    template <class F>
    void WithBody(const Node& n, F&& f) {
        WithStore(drivers, n.kind, [&](auto& store) { f(store[n.body]); });
    }

    template <std::size_t Kind>
    static auto& Driver(const Node& n) {
        using Store = std::tuple_element_t<Kind, DriverStores>;
        return *static_cast<std::remove_reference_t<decltype(std::declval<Store&>()[0])>*>(n.driver);
    }

    // Has the node's driver write its value: a switch, which the compiler turns into one jump.
    [[gnu::always_inline]] void Apply(const Node& n, double raw, double eased, double cycle) {
        static_assert(std::tuple_size_v<DriverStores> == 9 && kSequence == 8);
        switch (n.kind) {
            case 0:
                Driver<0>(n).Apply(raw, eased, cycle);
                break;
            case 1:
                Driver<1>(n).Apply(raw, eased, cycle);
                break;
            case 2:
                Driver<2>(n).Apply(raw, eased, cycle);
                break;
            case 3:
                Driver<3>(n).Apply(raw, eased, cycle);
                break;
            case 4:
                Driver<4>(n).Apply(raw, eased, cycle);
                break;
            case 5:
                Driver<5>(n).Apply(raw, eased, cycle);
                break;
            case 6:
                Driver<6>(n).Apply(raw, eased, cycle);
                break;
            case 7:
                Driver<7>(n).Apply(raw, eased, cycle);
                break;
            default:
                break;  // a timeline moves its children instead
        }
    }
};

TweenManager::TweenManager(const Clock* clock) : store_(std::make_unique<Storage>()), clock_(clock) {
    Storage& s = *store_;
    // The kept timelines start full (32 KB), so that the sequences of a busy level (twenty guards'
    // emote bubbles) never wait on the allocator, not even the first time that many run at once.
    s.spareTimelines.resize(Storage::kMostSpareTimelines);
    for (std::vector<SequenceItem>& items : s.spareTimelines) items.reserve(kUsualSequenceItems);
    s.nodes.Reserve(1);
    s.callbacks.Reserve(1);
    std::apply([](auto&... stores) { (stores.Reserve(1), ...); }, s.drivers);
    active_.reserve(s.nodes.Capacity());
}

TweenManager::~TweenManager() = default;

// ---- storage ----------------------------------------------------------------------------------

TweenManager::Node& TweenManager::At(std::uint32_t index) const {
    return store_->nodes[index];
}

TweenManager::Node* TweenManager::Find(const TweenHandle& h) const {
    return h.manager_ == this ? store_->nodes.Find(h.index_, h.generation_) : nullptr;
}

std::size_t TweenManager::PoolSize() const {
    return store_->nodes.Size();
}

std::uint32_t TweenManager::Allocate(std::uint8_t kind, std::uint32_t body, void* driver) {
    SlotPool<Node>& nodes = store_->nodes;
    const std::uint32_t index = nodes.Acquire().slot;
    // Room for an entry per slot of the pool, so that the list grows only when the pool does.
    if (active_.capacity() < nodes.Capacity()) active_.reserve(nodes.Capacity());
    Node& n = At(index);
    n.kind = kind;
    n.body = body;
    n.driver = driver;
    if (updating_) {
        n.clock.scheduled = true;
        n.lastTime = now_;
    } else if (clock_) {
        n.clock.scheduled = true;
        n.lastTime = clock_->GameTime();
    }
    active_.push_back(index);
    return index;
}

template <class Driver>
Tween TweenManager::Make(Driver&& driver, double duration, Ref<Object> target) {
    using D = std::decay_t<Driver>;
    auto& drivers = std::get<DriverStore<D>>(store_->drivers);
    const std::uint32_t body = drivers.Acquire().slot;
    drivers[body] = std::forward<Driver>(driver);
    const std::uint32_t index = Allocate(KindOf<D>(), body, &drivers[body]);
    Node& n = At(index);
    n.SetDuration(duration);
    n.target = target;
    return Tween(this, index, store_->nodes.Generation(index));
}

// Kills a node (and a sequence's children): handles read inactive at once, while the storage, and
// any callback that is running from it, stays put until the end of the Update.
void TweenManager::Retire(std::uint32_t index) {
    if (!store_->nodes.IsLive(index)) return;
    store_->nodes.Retire(index);
    dirty_ = true;
    const Node& n = At(index);
    if (n.IsSequence())
        for (const SequenceItem& item : store_->Timeline(n).items)
            if (item.child != kNone) Retire(item.child);
}

void TweenManager::Release(std::uint32_t index) {
    Storage& s = *store_;
    const Node& n = At(index);
    if (n.IsSequence()) {
        std::vector<SequenceItem>& items = s.Timeline(n).items;
        for (const SequenceItem& item : items)
            if (item.child != kNone) Release(item.child);
        if (s.spareTimelines.size() < Storage::kMostSpareTimelines && items.capacity() > 0) {
            items.clear();
            s.spareTimelines.push_back(std::move(items));
        }
    }
    WithStore(s.drivers, n.kind, [&](auto& drivers) { drivers.Release(n.body); });
    if (n.callbacks != kNone) s.callbacks.Release(n.callbacks);
    s.nodes.Release(index);
}

void TweenManager::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    SlotPool<Node>& nodes = store_->nodes;
    std::size_t kept = 0;
    for (const std::uint32_t index : active_) {
        if (nodes.IsFree(index) || nodes[index].parent != kNone) continue;  // now its sequence's
        if (!nodes.IsLive(index)) {
            Release(index);
            continue;
        }
        active_[kept++] = index;
    }
    active_.resize(kept);
}

bool TweenManager::Alive(const Root& root) const {
    return store_->nodes.Find(root.index, root.generation);
}

bool TweenManager::TargetsAlive(const Node& n) const {
    if (HasTarget(n.target) && !n.target) return false;
    if (n.IsSequence())
        for (const SequenceItem& item : store_->Timeline(n).items)
            if (item.child != kNone && !TargetsAlive(At(item.child))) return false;
    return true;
}

// ---- creation ---------------------------------------------------------------------------------

template <class T>
Tween TweenManager::ToValue(Getter<T> get, Setter<T> set, const T& end, double duration, Ref<Object> target) {
    return Make(ValueTweenDriver<T>(std::move(get), std::move(set), end), duration, target);
}

template Tween TweenManager::ToValue(Getter<float>, Setter<float>, const float&, double, Ref<Object>);
template Tween TweenManager::ToValue(Getter<glm::vec2>, Setter<glm::vec2>, const glm::vec2&, double,
                                     Ref<Object>);
template Tween TweenManager::ToValue(Getter<glm::vec3>, Setter<glm::vec3>, const glm::vec3&, double,
                                     Ref<Object>);
template Tween TweenManager::ToValue(Getter<glm::vec4>, Setter<glm::vec4>, const glm::vec4&, double,
                                     Ref<Object>);
template Tween TweenManager::ToValue(Getter<glm::quat>, Setter<glm::quat>, const glm::quat&, double,
                                     Ref<Object>);

Tween TweenManager::RotateTo(Getter<glm::quat> get, Setter<glm::quat> set, const glm::vec3& endDegrees,
                             double duration, Ref<Object> target) {
    return Make(EulerTweenDriver(std::move(get), std::move(set), endDegrees), duration, target);
}

Tween TweenManager::LookAt(Getter<glm::quat> get, Setter<glm::quat> set, Getter<glm::vec3> eye,
                           const glm::vec3& point, double duration, Ref<Object> target) {
    return Make(LookAtTweenDriver(std::move(get), std::move(set), std::move(eye), point), duration, target);
}

Tween TweenManager::Jump(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float height,
                         int hops, double duration, Ref<Object> target) {
    return Make(JumpTweenDriver(std::move(get), std::move(set), end, height, hops), duration, target);
}

Sequence TweenManager::CreateSequence(Ref<Object> target) {
    Storage& s = *store_;
    auto& timelines = std::get<kSequence>(s.drivers);
    const std::uint32_t body = timelines.Acquire().slot;
    std::vector<SequenceItem>& items = timelines[body].items;
    if (!s.spareTimelines.empty()) {
        items = std::move(s.spareTimelines.back());
        s.spareTimelines.pop_back();
    }
    // Room for a usual sequence, so that a kept list seldom has to grow.
    if (items.capacity() < kUsualSequenceItems) items.reserve(kUsualSequenceItems);
    const std::uint32_t index = Allocate(kSequence, body, &timelines[body]);
    Node& n = At(index);
    n.ease = Ease::Linear;
    n.target = target;
    return Sequence(this, index, s.nodes.Generation(index));
}

// ---- frame step -------------------------------------------------------------------------------

// Nearly every tween, nearly every frame: started, on its clock and short of its end. The same
// steps as the full way (Advance), with what cannot apply left out, in one copy for each kind of
// value.
template <std::uint8_t Kind>
[[gnu::always_inline]] inline void TweenManager::AdvanceLeaf(Node& n, std::uint32_t index) {
    if (HasTarget(n.target) && !n.target) {
        Retire(index);
        return;
    }
    if (n.clock.Running()) [[likely]] {
        const double now = now_;
        const double position = std::min(n.position + std::max(0.0, now - n.lastTime), n.total);
        if (position < n.leanEnd) [[likely]] {
            n.lastTime = now;
            n.position = position;
            const auto cycle = static_cast<std::int64_t>((position + kEps) * n.inverseDuration);
            const CyclePoint p{
                cycle, std::clamp(position - static_cast<double>(cycle) * n.duration, 0.0, n.duration),
                false};
            const double raw = n.Progress(p);
            // Short of its end raw is within 0..1 (and never -0: the clock only adds time). The
            // default ease, most tweens', goes without the jump through the table of eases.
            const double eased = n.ease == Easing::kDefault ? Easing::EvaluateWithin(Easing::kDefault, raw)
                                                            : Easing::EvaluateWithin(n.ease, raw);
            n.busy = true;
            const double cycles = n.loopType == LoopType::Incremental ? static_cast<double>(cycle) : 0.0;
            if constexpr (Kind == kAnyLeaf)
                store_->Apply(n, raw, eased, cycles);
            else
                Storage::Driver<Kind>(n).Apply(raw, eased, cycles);
            // Slots are given back only at the end of an Update, so a tween that was live at the start
            // of its step and is not after its callback was killed by it (or by its setter).
            if (n.callbacks != kNone) {
                RunOnUpdate(n);
                if (!store_->nodes.IsLive(index)) return;
            }
            n.busy = false;
            n.completed = false;
            if (n.completeRequested) [[unlikely]]
                Finish(index);
            return;
        }
    }
    Advance(n, index);
}

// Steps the nodes from entry `i` of the active list on while they are leaves of kind `Kind` (any
// kind but a sequence for kAnyLeaf), in list order, and returns the entry it stopped at. Tweens are
// mostly made in runs of one kind, so most frames jump here a few times rather than once per tween,
// and the loop, with its registers, stays here across the tweens' setters.
template <std::uint8_t Kind>
[[gnu::noinline]] std::size_t TweenManager::AdvanceRun(std::size_t i, std::size_t count) {
    SlotPool<Node>& nodes = store_->nodes;
    for (; i < count; ++i) {
        const std::uint32_t index = active_[i];
        Node* n = nodes.FindLive(index);
        if (!n || n->parent != kNone) continue;  // dead, or now a sequence's
        if constexpr (Kind == kAnyLeaf) {
            if (n->kind == kSequence) break;
        } else if (n->kind != Kind) {
            break;
        }
        AdvanceLeaf<Kind>(*n, index);
    }
    return i;
}

void TweenManager::Update(double gameTime) {
    // A pass started from inside a callback could free the storage the callback runs from.
    if (updating_ || callbackDepth_ > 0) return;
    updating_ = true;
    ScopeExit done([this] { updating_ = false; });
    now_ = gameTime;
    // Tweens made by callbacks from here on are appended and wait for the next Update.
    const std::size_t count = active_.size();
    SlotPool<Node>& nodes = store_->nodes;
    for (std::size_t i = 0; i < count;) {
        const std::uint32_t index = active_[i];
        Node* n = nodes.FindLive(index);
        if (!n || n->parent != kNone) {  // dead, or now a sequence's
            ++i;
            continue;
        }
        // One jump to a run of steps made for the node's kind of driver.
        static_assert(std::tuple_size_v<DriverStores> == 9 && kSequence == 8);
        switch (n->kind) {
            case 0:
                i = AdvanceRun<0>(i, count);
                break;
            case 1:
                i = AdvanceRun<1>(i, count);
                break;
            case 2:
                i = AdvanceRun<2>(i, count);
                break;
            case 3:
                i = AdvanceRun<3>(i, count);
                break;
            case 4:
                i = AdvanceRun<4>(i, count);
                break;
            case 5:
            case 6:
            case 7:
                i = AdvanceRun<kAnyLeaf>(i, count);  // rotations, look-ats and jumps: few at a time
                break;
            default:
                if (TargetsAlive(*n))
                    Advance(*n, index);
                else
                    Retire(index);
                ++i;
                break;
        }
    }
    Compact();
}

// A step the lean way cannot take: the first, one after a pause, the last, or a sequence's.
[[gnu::noinline]] void TweenManager::Advance(Node& n, std::uint32_t index) {
    SlotPool<Node>& nodes = store_->nodes;
    if (!n.clock.scheduled) [[unlikely]] {
        n.clock.scheduled = true;
        n.lastTime = now_;
    }
    if (n.clock.pauseAtNextPass) [[unlikely]] {
        n.clock.pauseAtNextPass = false;
        n.credit += std::max(0.0, now_ - n.lastTime);
    }
    double delta = n.credit;
    n.credit = 0;
    n.clock.creditDue = false;
    if (!n.clock.paused) delta += std::max(0.0, now_ - n.lastTime);
    n.lastTime = now_;
    if (n.clock.paused && delta == 0) return;
    n.position = std::min(n.position + delta, n.Total());

    const Root root{index, nodes.Generation(index)};
    n.busy = true;
    if (!(n.IsSequence() ? GotoSequence(index, n.position, true, root)
                         : GotoLeaf(n, index, n.position, true, root)))
        return;
    n.busy = false;
    if (n.completeRequested) [[unlikely]]
        Finish(index);
}

// Jumps a top-level node to its end, playing through whatever lies between.
void TweenManager::Finish(std::uint32_t index) {
    Node& n = At(index);
    if (n.loops < 0) {
        // Endless: the current cycle becomes the last one.
        const std::int64_t cycle =
            n.IsSequence() && n.clock.started ? store_->Timeline(n).cycle : n.Locate(n.position).cycle;
        n.SetLoops(static_cast<int>(std::min<std::int64_t>(cycle + 1, std::numeric_limits<int>::max())));
    }
    n.position = n.Total();
    const Root root{index, store_->nodes.Generation(index)};
    n.busy = true;
    if (Goto(index, n.position, true, root)) n.busy = false;
}

bool TweenManager::Goto(std::uint32_t index, double position, bool fire, const Root& root) {
    Node& n = At(index);
    return n.IsSequence() ? GotoSequence(index, position, fire, root)
                          : GotoLeaf(n, index, position, fire, root);
}

// Runs a callback stored in a node. The callback may replace itself, kill anything or make new
// tweens; it is moved out while it runs so that none of that frees it under its own feet. Returns
// whether the root being stepped is still alive.
bool TweenManager::Invoke(std::function<void()>& slot, const Root& root) {
    std::function<void()> callback = std::move(slot);
    slot = nullptr;
    ++callbackDepth_;
    ScopeExit leave([this] { --callbackDepth_; });
    callback();
    if (!slot) slot = std::move(callback);
    return Alive(root);
}

// Reads a tween's start values, on its first step.
[[gnu::noinline]] void TweenManager::Start(Node& n) {
    n.clock.started = true;
    store_->WithBody(n, [](auto& body) {
        if constexpr (requires { body.Capture(); }) body.Capture();
    });
}

// Runs a node's update callback where it is stored, which is cheaper than moving it out and back
// each frame: callback records are only freed at the end of an Update, never while one runs, and a
// callback set while the old one runs is kept aside and takes over when it returns. As with the
// other callbacks, setting none from inside leaves the running one in place.
[[gnu::always_inline]] inline void TweenManager::RunOnUpdate(Node& n) {
    Callbacks& c = *n.callbackSlot;
    if (!c.onUpdate || c.updateRunning) return;
    c.updateRunning = true;
    ++callbackDepth_;
    struct Running {
        Callbacks& c;
        int& depth;
        [[gnu::always_inline]] ~Running() {
            --depth;
            c.updateRunning = false;
            if (c.nextUpdate) {
                c.onUpdate = std::move(c.nextUpdate);
                c.nextUpdate = nullptr;
            }
        }
    } running{c, callbackDepth_};
    c.onUpdate();
}

// The step every running tween takes each frame: kept in line in Advance, with what few tweens
// need (the first step, callbacks, the end) out of line.
[[gnu::always_inline]] inline bool TweenManager::GotoLeaf(Node& n, std::uint32_t index, double position,
                                                          bool fire, const Root& root) {
    if (!n.clock.started) [[unlikely]]
        Start(n);
    n.position = position;
    const CyclePoint p = n.Locate(position);
    const double raw = n.Progress(p);
    const double eased = Easing::Evaluate(n.ease, raw);
    const double cycle = n.loopType == LoopType::Incremental ? static_cast<double>(p.cycle) : 0.0;
    store_->Apply(n, raw, eased, cycle);
    if (fire && n.callbacks != kNone && (RunOnUpdate(n), !Alive(root))) return false;
    if (!p.done) [[likely]] {
        n.completed = false;
        return true;
    }
    return Complete(index, fire, root);
}

// Reports a node's completion once per pass over its end. A top-level node dies first, so that its
// handle already reads inactive inside its completion callback.
bool TweenManager::Complete(std::uint32_t index, bool fire, const Root& root) {
    Node& n = At(index);
    if (n.completed) return true;
    n.completed = true;
    const bool topLevel = n.parent == kNone;
    if (topLevel) Retire(index);
    if (fire && n.callbacks != kNone) {
        std::function<void()>& onComplete = store_->callbacks[n.callbacks].onComplete;
        if (onComplete) Invoke(onComplete, root);
    }
    return !topLevel && Alive(root);
}

bool TweenManager::GotoSequence(std::uint32_t index, double position, bool fire, const Root& root) {
    Node& s = At(index);
    SequenceData& t = store_->Timeline(s);
    s.clock.started = true;
    s.position = position;
    const CyclePoint p = s.Locate(position);
    while (t.cycle < p.cycle) {
        const bool backwards = s.loopType == LoopType::Yoyo && (t.cycle & 1);
        if (!MoveHead(index, backwards ? 0.0 : s.duration, fire, root)) return false;
        ++t.cycle;
        if (s.loopType != LoopType::Yoyo) {
            // Restart: the children go back to their start values, quietly.
            if (!MoveHead(index, 0.0, false, root)) return false;
            for (SequenceItem& item : t.items) item.reached = false;
            t.head = -kInfinity;
        }
    }
    const double head = std::clamp(s.duration * Easing::Evaluate(s.ease, s.Progress(p)), 0.0, s.duration);
    if (!MoveHead(index, head, fire, root)) return false;
    if (fire && s.callbacks != kNone && (RunOnUpdate(s), !Alive(root))) return false;
    if (!p.done) {
        s.completed = false;
        return true;
    }
    return Complete(index, fire, root);
}

// Moves a sequence's play head within the current cycle, stepping the children it passes and
// running the callbacks it crosses. Going forwards, items run in start order, so an earlier child is
// left at its end before a later one reads its start values; going backwards, in reverse.
bool TweenManager::MoveHead(std::uint32_t index, double to, bool fire, const Root& root) {
    SequenceData& t = store_->Timeline(At(index));
    const double from = t.head;
    auto local = [](const SequenceItem& item, double head) {
        const double l = head - item.start;
        return l >= item.duration - kEps ? item.duration : std::max(l, 0.0);
    };
    std::vector<SequenceItem>& items = t.items;
    if (to >= from) {
        for (SequenceItem& item : items) {
            if (item.start > to + kEps) break;
            if (item.child == kNone) {
                if (fire && item.callback && item.start > from + kEps && !Invoke(item.callback, root))
                    return false;
                continue;
            }
            const double l = local(item, to);
            if (item.reached && l == local(item, from)) continue;
            item.reached = true;
            if (!Goto(item.child, l, fire, root)) return false;
        }
    } else {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            SequenceItem& item = *it;
            if (item.child == kNone) {
                const bool crossed = item.start >= to - kEps && item.start < from - kEps;
                if (fire && item.callback && crossed && !Invoke(item.callback, root)) return false;
                continue;
            }
            if (!item.reached) continue;
            const double l = local(item, to);
            if (l == local(item, from)) continue;
            if (!Goto(item.child, l, fire, root)) return false;
        }
    }
    t.head = to;
    return true;
}

// ---- handle operations ------------------------------------------------------------------------

bool TweenManager::IsPlaying(const TweenHandle& h) const {
    const Node* n = Find(h);
    while (n && n->parent != kNone) n = &At(n->parent);
    return n && !n->clock.paused;
}

double TweenManager::DurationOf(const TweenHandle& h, bool includeLoops) const {
    const Node* n = Find(h);
    if (!n) return 0;
    return includeLoops ? n->Total() : n->duration;
}

double TweenManager::ElapsedOf(const TweenHandle& h, bool includeLoops) const {
    const Node* n = Find(h);
    if (!n) return 0;
    return includeLoops ? n->position : n->Locate(n->position).local;
}

void TweenManager::Kill(const TweenHandle& h, bool complete) {
    Node* n = Find(h);
    if (!n || n->parent != kNone) return;
    if (!complete || !TargetsAlive(*n)) {
        Retire(h.index_);
    } else if (n->busy) {
        n->completeRequested = true;
    } else {
        Finish(h.index_);
    }
}

void TweenManager::KillAll(bool complete) {
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        if (store_->nodes.IsLive(index) && At(index).parent == kNone)
            Kill(TweenHandle(this, index, store_->nodes.Generation(index)), complete);
    }
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        if (!store_->nodes.IsLive(index)) continue;
        const Node& n = At(index);
        if (n.parent != kNone || !n.target.SameAs(&target)) continue;
        Kill(TweenHandle(this, index, store_->nodes.Generation(index)), complete);
        ++killed;
    }
    return killed;
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [this](std::uint32_t i) {
        return store_->nodes.IsLive(i) && At(i).parent == kNone;
    }));
}

void TweenManager::SetEase(const TweenHandle& h, Ease ease) {
    if (Node* n = Find(h)) n->ease = ease;
}

void TweenManager::SetLoops(const TweenHandle& h, int count, LoopType type) {
    Node* n = Find(h);
    if (!n || n->parent != kNone) return;
    n->SetLoops(count < 0 ? -1 : std::max(count, 1));
    n->loopType = type;
}

void TweenManager::SetOnUpdate(const TweenHandle& h, std::function<void()> callback) {
    Node* n = Find(h);
    if (!n) return;
    Callbacks& c = store_->CallbacksOf(*n);
    (c.updateRunning ? c.nextUpdate : c.onUpdate) = std::move(callback);
}

void TweenManager::SetOnComplete(const TweenHandle& h, std::function<void()> callback) {
    if (Node* n = Find(h)) store_->CallbacksOf(*n).onComplete = std::move(callback);
}

void TweenManager::SetTarget(const TweenHandle& h, Ref<Object> target) {
    if (Node* n = Find(h)) n->target = target;
}

// The clock stops and restarts at the game time of the call: the current Update's inside one, else
// the clock's, else (no clock) the next Update's.
void TweenManager::SetPaused(const TweenHandle& h, bool paused) {
    Node* n = Find(h);
    if (!n || n->parent != kNone || n->clock.paused == paused) return;
    n->clock.paused = paused;
    const bool timeKnown = updating_ || clock_;
    const double now = updating_ ? now_ : clock_ ? clock_->GameTime() : 0.0;
    if (paused) {
        if (!n->clock.scheduled) return;  // its clock has not started yet
        if (timeKnown) {
            n->credit += std::max(0.0, now - n->lastTime);
            n->clock.creditDue = n->credit != 0;
        } else {
            n->clock.pauseAtNextPass = true;
        }
    } else if (n->clock.pauseAtNextPass) {
        n->clock.pauseAtNextPass = false;  // paused and played again before its clock moved
    } else {
        n->clock.scheduled = timeKnown;
        n->lastTime = now;
    }
}

void TweenManager::AddChild(const Sequence& s, Placement placement, double time, const Tween& child) {
    Node* seq = Find(s);
    Node* c = Find(child);
    if (!seq || !c || seq->clock.started || !seq->IsSequence() || c->IsSequence() || c->parent != kNone ||
        c->clock.started)
        return;
    SequenceData& t = store_->Timeline(*seq);
    if (c->loops < 0) c->SetLoops(1);
    const double start = placement == Placement::Append ? seq->duration
                         : placement == Placement::Join ? t.joinTime
                                                        : std::max(time, 0.0);
    SequenceItem item;
    item.start = start;
    item.duration = c->Total();
    item.child = child.index_;
    auto at = std::upper_bound(t.items.begin(), t.items.end(), start,
                               [](double value, const SequenceItem& i) { return value < i.start; });
    t.items.insert(at, std::move(item));
    t.joinTime = start;
    seq->SetDuration(std::max(seq->duration, start + c->Total()));
    c->parent = s.index_;
    dirty_ = true;  // its entry in active_ goes at the next compaction
}

void TweenManager::AddInterval(const Sequence& s, double seconds) {
    Node* seq = Find(s);
    if (!seq || seq->clock.started || !seq->IsSequence()) return;
    store_->Timeline(*seq).joinTime = seq->duration;
    seq->SetDuration(seq->duration + std::max(seconds, 0.0));
}

void TweenManager::AddCallback(const Sequence& s, Placement placement, double time,
                               std::function<void()> callback) {
    Node* seq = Find(s);
    if (!seq || seq->clock.started || !seq->IsSequence()) return;
    SequenceData& t = store_->Timeline(*seq);
    const double start = placement == Placement::Append ? seq->duration : std::max(time, 0.0);
    SequenceItem item;
    item.start = start;
    item.callback = std::move(callback);
    auto at = std::upper_bound(t.items.begin(), t.items.end(), start,
                               [](double value, const SequenceItem& i) { return value < i.start; });
    t.items.insert(at, std::move(item));
    seq->SetDuration(std::max(seq->duration, start));
}

}  // namespace bw
