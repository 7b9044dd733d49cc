#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Event.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/EngineSystem.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Ref.hpp"
#include "engine/object/Scene.hpp"
#include "engine/object/SceneSource.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/DelayedCalls.hpp"
#include "engine/time/RoutineRunner.hpp"
#include "engine/time/TimeSource.hpp"

namespace bw {

class TweenManager;

// The host engine: the active scene and the persistent objects, the clock, and the frame loop.
//
// Frame order (Tick):
//   1 clock  2 systems' EarlyUpdate (input)  3 fixed steps: FixedUpdate, systems' FixedStep
//   4 Update  5 delayed calls, then routines  6 tweens  7 LateUpdate  8 systems' Render
//   9 end of frame: pending destroys, then a requested scene load.
// Behaviours get Start before their first FixedUpdate / Update / LateUpdate.
//
// One engine is current at a time (the last one constructed); game code reaches it through
// Engine::Current().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    DelayedCalls& Scheduler() { return delayedCalls_; }
    RoutineRunner& Routines() { return routines_; }
    TweenManager& Tweens() { return *tweens_; }

    // Runs one frame of `unscaledDelta` seconds.
    void Tick(double unscaledDelta);
    void Tick(TimeSource& source) { Tick(source.NextDelta()); }

    Scene& ActiveScene() { return *activeScene_; }
    Scene& PersistentScene() { return *persistentScene_; }

    // A new object at the root of the active scene, or under `parent` (in the parent's scene).
    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Destroys a game object (with its children) or a component at the end of this frame, or once
    // `delay` game seconds have passed.
    void Destroy(Object& target, double delay = 0);
    // Moves a root object (and its children) out of the active scene, so that it outlives loads.
    void DontDestroyOnLoad(GameObject& object);

    // Components of type T on active objects, searching the active scene then the persistent objects,
    // in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (const Scene* s : {activeScene_.get(), persistentScene_.get()})
            for (const auto& o : s->Objects())
                if (o->ActiveInHierarchy() && !o->IsDestroyRequested())
                    if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const Scene* s : {activeScene_.get(), persistentScene_.get()})
            for (const auto& o : s->Objects())
                if (o->ActiveInHierarchy() && !o->IsDestroyRequested())
                    for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // Objects created between Begin and End are awakened together at End, in creation order, after
    // their fields have been applied. Nested batches wake at the outermost End.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();

    void SetSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    SceneSource* GetSceneSource() const { return sceneSource_.get(); }
    // Requests a scene load at the end of this frame. The scene is read and checked now: a bad or
    // unknown scene throws SceneLoadError and leaves everything as it was.
    void LoadScene(std::string_view nameOrPath);
    void LoadScene(int buildIndex);
    void LoadScene(std::shared_ptr<const PreparedScene> prepared);
    bool SceneLoadPending() const { return pendingScene_ != nullptr; }
    // Performs the end-of-frame work now (pending destroys and a requested load), for start-up.
    void FinishFrame();

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    // The engine's own instance of system T, created on first use as T(Engine&) and kept until the
    // engine goes (physics world, navigation, audio, input).
    template <class T>
    T& GetOrAddSystem() {
        if (T* existing = FindSystem<T>()) return *existing;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(ref);
        ownedSystems_.push_back(std::move(owned));
        return ref;
    }
    // Looked up once per system type and kept until the list of systems changes: physics queries
    // and audio ask for their system many times a frame.
    template <class T>
    T* FindSystem() const {
        const std::size_t slot = SystemTypeSlot<T>();
        if (slot < systemCache_.size() && systemCache_[slot].version == systemsVersion_)
            return static_cast<T*>(systemCache_[slot].system);
        T* found = nullptr;
        for (EngineSystem* s : systems_)
            if ((found = dynamic_cast<T*>(s)) != nullptr) break;
        if (slot >= systemCache_.size()) systemCache_.resize(slot + 1);
        systemCache_[slot] = {found, systemsVersion_};
        return found;
    }

    // Raised after a scene has been built and awakened.
    Event<Scene&> SceneLoaded;

    // Number of behaviours taking part in frames (live ones).
    std::size_t BehaviourCount() const;

private:
    friend class GameObject;
    friend class Behaviour;
    void OnBehaviourAdded(Behaviour& b);
    // Re-evaluates whether `b` is active and enabled and runs Awake / OnEnable / OnDisable.
    void OnBehaviourActivity(Behaviour& b);
    void RunStarts();
    template <class F>
    void ForEachStarted(F&& call);
    template <class F>
    void ForEachSystem(F&& call);
    void ProcessDestroys();
    void DestroyNow(Object& target);
    static void MarkDestroyRequested(GameObject& object);
    void RetireTree(GameObject& object);
    void DestroyObjectTree(GameObject& object);
    void RetireBehaviour(Behaviour& b);
    void ForgetObject(GameObject& object);
    // Drops the forgotten objects from their scenes' lists, in one pass per scene.
    void CompactScenes();
    void CompactBehaviours();
    void ApplySceneLoad();

    // A small number per system type, handed out on the first lookup of that type.
    static std::size_t NextSystemTypeSlot();
    template <class T>
    static std::size_t SystemTypeSlot() {
        static const std::size_t slot = NextSystemTypeSlot();
        return slot;
    }
    struct CachedSystem {
        void* system = nullptr;  // the T* found, or null when there is none
        std::uint64_t version = 0;
    };

    Clock clock_;
    DelayedCalls delayedCalls_;
    RoutineRunner routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed until compaction
    static constexpr std::size_t kStartsReserved = 64;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Behaviour>> waitingStarts_;  // RunStarts' scratch list
    std::vector<Ref<Behaviour>> constructed_;
    // GameObject::RefreshActive's copies of the children it walks, one above another when nested.
    static constexpr std::size_t kActivityChildrenReserved = 256;
    std::vector<Transform*> activityChildren_;
    int constructionDepth_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        double due;
        Ref<Object> target;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::shared_ptr<SceneSource> sceneSource_;
    std::shared_ptr<const PreparedScene> pendingScene_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    mutable std::vector<CachedSystem> systemCache_;  // by system type slot
    std::uint64_t systemsVersion_ = 1;               // bumped whenever systems_ changes
    bool behavioursDirty_ = false;
    std::vector<Scene*> scenesToCompact_;
    Engine* previous_ = nullptr;
};

}  // namespace bw
