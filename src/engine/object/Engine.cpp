/*
 * Runs the object world: creates objects, drives behaviours through their lifecycle, steps each
 * frame and swaps scenes. Tick is the centre; it starts waiting behaviours, runs the fixed and
 * per-frame calls, and leaves destruction and scene loads to FinishFrame, so objects are not freed
 * while behaviours are being walked. Destruction has two stages: retiring runs the hooks and
 * empties list slots, and compaction then frees the objects and closes the gaps. Game code may
 * call back into the engine from nearly every hook, so lists are copied, moved out or walked by
 * index, and flags are set before the hook they guard.
 */
#include "engine/object/Engine.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/log/DebugLog.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/util/ScopeExit.hpp"

namespace bw {

namespace {
// The engine that Current returns. A new engine takes the place and remembers the one before it,
// so engines can be nested.
Engine* g_current = nullptr;
}

Engine::Engine()
    : tweens_(std::make_unique<TweenManager>(&clock_)),
      activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("Persistent", -1)),
      previous_(g_current) {
    g_current = this;
    // The two lists of Starts take turns (see RunStarts): both get room for a burst of behaviours
    // switched on in play, so that neither grows in the middle of a level.
    pendingStarts_.reserve(kStartsReserved);
    waitingStarts_.reserve(kStartsReserved);
    activityChildren_.reserve(kActivityChildrenReserved);
}

Engine::~Engine() {
    // Behaviours unsubscribe from process-wide events in OnDestroy, so they must run it here too.
    try {
        for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
            // Systems first let go of the scene (no trigger exits during teardown), as on a load.
            ForEachSystem([&](EngineSystem& s) { s.SceneUnloading(*scene); });
            // A copy, because OnDestroy may change the scene's root list.
            const std::vector<GameObject*> roots = scene->Roots();
            for (GameObject* root : roots) DestroyObjectTree(*root);
            CompactScenes();
        }
    } catch (const std::exception& e) {
        // An exception must not leave a destructor, as that would end the program. The rest of the
        // object teardown is given up, but the systems below are still released.
        DebugLog::Error("error while shutting the engine down: {}", e.what());
    }
    // Objects are gone; owned systems may now go, newest first.
    systems_.clear();
    // The version changes with every change of the system list, so a result remembered from the
    // list can be told to be out of date.
    ++systemsVersion_;
    while (!ownedSystems_.empty()) ownedSystems_.pop_back();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current != nullptr && "no engine exists");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

std::size_t Engine::NextSystemTypeSlot() {
    // Each call hands out a new number, counting from 0, and the atomic keeps numbers distinct
    // across threads.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::AddSystem(EngineSystem& system) {
    systems_.push_back(&system);
    ++systemsVersion_;
}

void Engine::RemoveSystem(EngineSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
    ++systemsVersion_;
}

std::size_t Engine::BehaviourCount() const {
    // Retired behaviours leave null slots until the next compaction, so the list's size would
    // count too many.
    return static_cast<std::size_t>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                                  [](const Behaviour* b) { return b != nullptr; }));
}

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    // A child belongs to its parent's scene, so an object created under a persistent parent is
    // persistent too.
    Scene& scene = parent ? parent->GetGameObject().GetScene() : *activeScene_;
    auto owned = std::make_unique<GameObject>(*this, scene, std::move(name));
    GameObject& object = *owned;
    scene.objects_.push_back(std::move(owned));
    object.persistent_ = &scene == persistentScene_.get();
    if (parent != nullptr) {
        object.transform_->parent_ = parent;
        parent->children_.push_back(object.transform_);
        object.activeInHierarchy_ = parent->GetGameObject().ActiveInHierarchy();
    } else {
        scene.roots_.push_back(&object);
    }
    return object;
}

void Engine::OnBehaviourAdded(Behaviour& b) {
    // The remembered slot lets RetireBehaviour clear the entry without a search; CompactBehaviours
    // keeps it up to date.
    b.listIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
    // While a batch is being built nothing wakes. EndConstruction catches up, so an Awake can find
    // the whole batch in place.
    if (constructionDepth_ > 0) {
        b.constructing_ = true;
        constructed_.emplace_back(&b);
        return;
    }
    OnBehaviourActivity(b);
}

void Engine::EndConstruction() {
    assert(constructionDepth_ > 0);
    // Batches nest, and only the end of the outermost one wakes anything.
    if (--constructionDepth_ > 0) return;
    // Moved out first, since an Awake below may build further objects and fill the member list
    // again.
    std::vector<Ref<Behaviour>> batch = std::move(constructed_);
    constructed_.clear();
    // The flags are cleared for the whole batch before the first Awake. Otherwise a change that
    // one Awake makes to another member of the batch would be ignored.
    for (const auto& ref : batch)
        if (Behaviour* b = ref.Get()) b->constructing_ = false;
    for (const auto& ref : batch)
        if (Behaviour* b = ref.Get()) OnBehaviourActivity(*b);
}

// Brings the lifecycle in line with the present state and may be called at any change. Awake needs
// only an active object, even if the behaviour is disabled; OnEnable needs both. If Awake calls
// SetEnabled(false), the nested call finds nothing to do and the second look below skips OnEnable,
// so neither OnEnable nor OnDisable runs.
void Engine::OnBehaviourActivity(Behaviour& b) {
    if (b.constructing_ || b.retired_) return;
    if (!b.awoken_ && b.GetGameObject().ActiveInHierarchy()) {
        b.awoken_ = true;
        b.Awake();
    }
    // Awake may have changed the state, so look again.
    if (b.awoken_ && !b.retired_ && b.IsActiveAndEnabled()) {
        if (!b.enableCalled_) {
            b.enableCalled_ = true;
            if (!b.started_ && !b.startQueued_) {
                // The queue entry stays until Start has run or the behaviour is gone, so switching
                // off and on again does not queue it twice.
                b.startQueued_ = true;
                pendingStarts_.emplace_back(&b);
            }
            b.OnEnable();
        }
    } else if (b.enableCalled_) {
        b.enableCalled_ = false;
        b.OnDisable();
    }
}

void Engine::RunStarts() {
    if (pendingStarts_.empty()) return;
    // Both lists keep their storage from call to call: behaviours switched on in play (emote
    // bubbles, effects) queue here all the time.
    std::vector<Ref<Behaviour>>& waiting = waitingStarts_;
    waiting.clear();
    // Index loop: a Start may instantiate objects, which queue more Starts.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        // Taken out as a plain pointer, because a Start that queues more may move the list's
        // storage.
        Behaviour* b = pendingStarts_[i].Get();
        if (b == nullptr || b->started_ || b->retired_) continue;
        if (!b->IsActiveAndEnabled()) {
            // Switched off again before its Start came round: it keeps its place for a later call.
            waiting.push_back(pendingStarts_[i]);
            continue;
        }
        b->started_ = true;
        b->Start();
    }
    // The waiting entries become the pending list, and the old storage is emptied for the next
    // call.
    pendingStarts_.swap(waiting);
    waiting.clear();
}

template <class F>
void Engine::ForEachSystem(F&& call) {
    // Index loop: a hook may create the first component of a new system, which adds that system.
    for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
}

template <class F>
void Engine::ForEachStarted(F&& call) {
    // Behaviours added during the walk join after it; destroyed ones stay in place as null.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index each time, as adding a behaviour may move the storage. A behaviour whose
        // destruction is requested gets no more calls, though it still exists.
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->started_ && !b->IsDestroyRequested() && b->IsActiveAndEnabled()) call(*b);
    }
}

void Engine::Tick(double unscaledDelta) {
    clock_.BeginFrame(unscaledDelta);
    ForEachSystem([](EngineSystem& s) { s.EarlyUpdate(); });

    RunStarts();
    // Leaves fixed-step mode even when a FixedUpdate throws. In a normal frame the call after the
    // loop comes first and this one repeats it on return, so EndFixedSteps must bear being called
    // twice.
    ScopeExit endFixed([this] { clock_.EndFixedSteps(); });
    while (clock_.BeginFixedStep()) {
        ForEachStarted([](Behaviour& b) { b.FixedUpdate(); });
        ForEachSystem([](EngineSystem& s) { s.FixedStep(Clock::kFixedStep); });
    }
    clock_.EndFixedSteps();

    // Behaviours switched on during the fixed steps get their Start before their first Update.
    RunStarts();
    ForEachStarted([](Behaviour& b) { b.Update(); });
    // Delayed calls, routines and tweens come after every Update and before LateUpdate, so
    // LateUpdate sees what they changed this frame.
    delayedCalls_.RunDue(clock_.GameTime());
    routines_.ResumeReady();
    tweens_->Update(clock_.GameTime());
    ForEachStarted([](Behaviour& b) { b.LateUpdate(); });
    ForEachSystem([](EngineSystem& s) { s.Render(); });
    FinishFrame();
}

void Engine::FinishFrame() {
    ProcessDestroys();
    if (pendingScene_ != nullptr) {
        ApplySceneLoad();
        // Hooks run by the load may have asked for destructions; these are carried out before the
        // next frame.
        ProcessDestroys();
    }
}

void Engine::MarkDestroyRequested(GameObject& object) {
    // Marks the whole tree at once, so its behaviours get no further calls in the rest of this
    // frame, although only the top object is queued.
    object.destroyRequested_ = true;
    for (const auto& c : object.Components()) c->destroyRequested_ = true;
    for (Transform* child : object.GetTransform().Children()) MarkDestroyRequested(child->GetGameObject());
}

void Engine::Destroy(Object& target, double delay) {
    if (delay > 0) {
        // Held as a Ref, so a target that is gone before the time comes is simply dropped.
        delayedDestroys_.push_back({clock_.GameTime() + delay, Ref<Object>(&target)});
        return;
    }
    // A second request is ignored, which keeps a target from entering the queue twice.
    if (target.destroyRequested_) return;
    if (dynamic_cast<Transform*>(&target) != nullptr) {
        DebugLog::Error("a Transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        MarkDestroyRequested(*object);
    } else {
        target.destroyRequested_ = true;
    }
    destroyQueue_.emplace_back(&target);
}

void Engine::ProcessDestroys() {
    const double now = clock_.GameTime();
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->due <= now + Clock::kEpsilon) {
            // Without a delay, Destroy only marks and queues. It does not touch this list, so the
            // iterator stays valid, and the loop below deals with the target in this same call.
            if (Object* o = it->target.Get()) Destroy(*o);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may request more destructions, so batches are taken until none is left.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const auto& ref : batch)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
    CompactScenes();
    CompactBehaviours();
}

void Engine::DestroyNow(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        DestroyObjectTree(*object);
        return;
    }
    auto* component = static_cast<Component*>(&target);
    // Retired before it is erased, because erasing frees it. The list is searched only afterwards,
    // as the hooks may have changed it.
    if (auto* b = dynamic_cast<Behaviour*>(component)) RetireBehaviour(*b);
    auto& list = component->GetGameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it != list.end()) list.erase(it);
}

void Engine::RetireBehaviour(Behaviour& b) {
    if (b.retired_) return;
    // Set before the hooks, so that neither a repeated retirement nor a change of state inside
    // them can run OnEnable or OnDisable again.
    b.retired_ = true;
    b.destroyRequested_ = true;
    if (b.enableCalled_) {
        b.enableCalled_ = false;
        b.OnDisable();
    }
    // OnDestroy pairs with Awake: a behaviour that never woke does not get it.
    if (b.awoken_) b.OnDestroy();
    // The slot is emptied, not erased, so the indices held by the other behaviours and by a
    // running walk stay right.
    behaviours_[b.listIndex_] = nullptr;
    behavioursDirty_ = true;
}

void Engine::RetireTree(GameObject& object) {
    object.destroyRequested_ = true;
    // Index loop and child copy: OnDestroy may add components or re-parent.
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) RetireBehaviour(*b);
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) RetireTree(child->GetGameObject());
}

void Engine::DestroyObjectTree(GameObject& object) {
    // Every OnDisable / OnDestroy of the tree runs while the whole tree still exists.
    RetireTree(object);
    // A root leaves the root list at the compaction: searching the list for each of many destroyed
    // roots would cost the square of their number.
    if (object.GetTransform().Parent() != nullptr) object.GetTransform().Detach();
    ForgetObject(object);
}

void Engine::ForgetObject(GameObject& object) {
    // Only marks the object for freeing; its memory stays until CompactScenes. The scene's flag
    // keeps it from being listed twice.
    object.forgotten_ = true;
    for (Transform* child : object.GetTransform().Children()) ForgetObject(child->GetGameObject());
    Scene& scene = object.GetScene();
    if (!scene.needsCompaction_) {
        scene.needsCompaction_ = true;
        scenesToCompact_.push_back(&scene);
    }
}

void Engine::CompactScenes() {
    std::vector<Scene*> scenes = std::move(scenesToCompact_);
    scenesToCompact_.clear();
    for (Scene* scene : scenes) {
        scene->needsCompaction_ = false;
        // Roots are filtered while the objects still exist, since the test reads each one.
        std::erase_if(scene->roots_, [](const GameObject* o) { return o->forgotten_; });
        // Moved out first and destroyed after, so the scene's list never holds a half-destroyed object.
        std::vector<std::unique_ptr<GameObject>> gone;
        auto& list = scene->objects_;
        std::size_t kept = 0;
        // Closes gaps in place and keeps the order. With three objects and the middle one
        // forgotten, the third moves from slot 2 to slot 1 and the list shrinks to 2.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->forgotten_) {
                gone.push_back(std::move(list[i]));
            } else if (kept != i) {
                list[kept++] = std::move(list[i]);
            } else {
                ++kept;
            }
        }
        list.resize(kept);
        // Newest first, so children go before their parents, as when a tree is destroyed.
        while (!gone.empty()) gone.pop_back();
    }
}

void Engine::CompactBehaviours() {
    if (!behavioursDirty_) return;
    behavioursDirty_ = false;
    std::size_t out = 0;
    for (Behaviour* b : behaviours_) {
        if (b == nullptr) continue;
        b->listIndex_ = out;
        // The write position never passes the read position, so the list can be rewritten while it
        // is walked.
        behaviours_[out++] = b;
    }
    behaviours_.resize(out);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, from its root, as parent and child have to share a scene.
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (root.persistent_) return;
    Scene& from = root.GetScene();
    auto& roots = from.roots_;
    roots.erase(std::find(roots.begin(), roots.end(), &root));
    persistentScene_->roots_.push_back(&root);
    struct Move {
        Engine& engine;
        Scene& from;
        void operator()(GameObject& o) {
            auto& list = from.objects_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
            // Only ownership changes hands; the object keeps its address, so pointers to it stay
            // valid. The emptied entry is then erased.
            engine.persistentScene_->objects_.push_back(std::move(*it));
            list.erase(it);
            o.scene_ = engine.persistentScene_.get();
            o.persistent_ = true;
            for (Transform* child : o.GetTransform().Children()) (*this)(child->GetGameObject());
        }
    };
    Move{*this, from}(root);
}

void Engine::LoadScene(std::string_view nameOrPath) {
    if (!sceneSource_)
        throw SceneLoadError("no scene source is set; cannot load \"" + std::string(nameOrPath) + "\"");
    // The scene is prepared now, so a failure there reaches the caller, while the swap waits for
    // the end of the frame.
    LoadScene(sceneSource_->Prepare(nameOrPath));
}

void Engine::LoadScene(int buildIndex) {
    if (!sceneSource_)
        throw SceneLoadError("no scene source is set; cannot load build index " + std::to_string(buildIndex));
    LoadScene(sceneSource_->Prepare(buildIndex));
}

void Engine::LoadScene(std::shared_ptr<const PreparedScene> prepared) {
    assert(prepared != nullptr);
    // A later request in the same frame replaces an earlier one.
    pendingScene_ = std::move(prepared);
}

void Engine::ApplySceneLoad() {
    // Taken out first, so a LoadScene called from a hook of this load is kept for the next frame's
    // end.
    std::shared_ptr<const PreparedScene> prepared = std::move(pendingScene_);
    pendingScene_.reset();
    ForEachSystem([&](EngineSystem& s) { s.SceneUnloading(*activeScene_); });
    const std::vector<GameObject*> roots = activeScene_->Roots();
    // Retiring is enough here: the hooks run while the old scene is whole, and the reset below
    // frees its objects together, with no need to detach or compact them.
    for (GameObject* root : roots) RetireTree(*root);
    activeScene_.reset();
    CompactBehaviours();
    activeScene_ = std::make_unique<Scene>(prepared->Name(), prepared->BuildIndex(), prepared->Path());
    // Built as one batch, so nothing in the new scene wakes until all of it exists.
    BeginConstruction();
    prepared->Build(*this, *activeScene_);
    EndConstruction();
    // Systems hear of the scene before the event's subscribers do. Awake and OnEnable have run by
    // then, but Start waits for the next RunStarts.
    ForEachSystem([&](EngineSystem& s) { s.SceneLoaded(*activeScene_); });
    SceneLoaded.Raise(*activeScene_);
}

}  // namespace bw
