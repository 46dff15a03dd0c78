#pragma once
// The engine instance: object registry, frame loop, routines, scene loading.
//
// One frame (Step), in order: time advances; components not yet started get
// Start; input is sampled; Update; routines waiting a frame, seconds, a
// condition or another routine resume; LateUpdate; UI meshes rebuild; the front
// end draws; routines waiting for the end of the frame resume; destroyed
// objects are freed; a requested scene load happens.

#include <coroutine>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace engine {

class PreferenceStore;

struct RoutineEntry {
    // What every frame checks first, together.
    RoutineRequest wait = RoutineRequest::None;
    bool running = false;
    bool finished = false;
    int waitFrame = 0;
    float seconds = 0.0f;
    int endOfFrameTarget = 0;
    double waitBegan = 0.0;
    std::vector<Routine::Handle> stack;  // outermost first; owned
    Behaviour* owner = nullptr;
    std::shared_ptr<ObjectControl> ownerControl;
    std::function<bool()> predicate;
    std::weak_ptr<RoutineEntry> awaited;
    RoutineEntry* awaitedEntry = nullptr;  // read only while `awaited` has not expired
    ~RoutineEntry();
};

enum class FrameStage { Idle, Start, Input, Update, Routines, LateUpdate, UiRebuild, Draw, EndOfFrame, Free, SceneLoad };

class Engine {
public:
    struct Options {
        std::filesystem::path dataFolder;
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Loads a scene at once, outside any frame (the first scene of a run).
    void LoadFirstScene(const std::string& name);
    void Step(double dt);

    // Saves the preference store; the normal way out of a run.
    void Shutdown();

    PreferenceStore& Prefs();
    FrameStage stage() const { return stage_; }

    // Front-end and driver hooks.
    std::function<void()> sampleInput;
    std::function<void()> rebuildUi;
    std::function<void()> draw;
    // Called once, at the scene-load stage of the next frame, before the
    // request of that frame is applied (the command line's --scene).
    void BeforeNextSceneLoad(std::function<void()> hook);

    // Runs `callback` on the main thread at a later frame (at the routine
    // stage of the frame `framesLater` after this one), never inside the call
    // that asked: how outside services hand their answers back.
    void Post(std::function<void()> callback, int framesLater = 1);

    // Registry views (creation order).
    const std::vector<Component*>& Components() const { return components_; }
    const std::vector<GameObject*>& GameObjects() const { return gameObjects_; }

    // Used by the engine's own classes.
    GameObject* CreateGameObject(std::string name, GameObject* parent);
    void OnComponentAttached(Component* component);
    void DestroyObject(Object* object);
    void KeepAcrossLoads(GameObject* object);
    void ActiveChanged(GameObject* object, bool wasActiveInHierarchy);
    void EnabledChanged(Behaviour* behaviour);
    Coroutine StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, const Coroutine& routine);
    void StopRoutines(Behaviour* owner);
    void RequestSceneLoad(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_ ? activeScene_->name : emptyName_; }
    std::size_t RoutineCount() const;

private:
    void RunStarts();
    void RunUpdates(bool late);
    void RunRoutines(bool endOfFrame);
    void Drive(RoutineEntry& entry);
    bool WaitOver(RoutineEntry& entry) const;
    void FreeDead();
    void ApplySceneLoad();
    void LoadSceneNow(const std::string& name);
    void AdvanceAsyncLoads();
    void Awaken(Component* component);
    void Enable(Component* component);
    void Disable(Component* component);
    void RefreshUpdating(Component* component);
    void QueueStart(Component* component);
    void DestroyComponent(Component* component);
    void DestroyGameObject(GameObject* object);
    void EndRoutinesOf(const Component* component);
    void EndRoutine(RoutineEntry& entry);
    void EndRoutinesOfObject(const GameObject* object);
    void Guard(Component* component, const char* operation, void (Component::*call)());

    Options options_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> gameObjects_;
    std::vector<Component*> components_;
    // Subsets of components_, in its order: those with an Update or a
    // LateUpdate of their own, and those enabled but not yet started.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStart_;
    // Storage of the last activation pass (ActiveChanged), kept for the next.
    std::vector<GameObject*> spareSubtree_;
    std::vector<GameObject*> spareTodo_;
    std::vector<Component*> spareComponents_;
    std::vector<std::shared_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<SceneData>> scenes_;
    SceneData* activeScene_ = nullptr;
    SceneData* keptScene_ = nullptr;
    SceneData* building_ = nullptr;
    std::vector<Component*> pendingAwake_;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::vector<std::function<void()>> beforeSceneLoad_;
    struct Posted {
        int frame;
        std::function<void()> callback;
    };
    std::vector<Posted> posted_;
    void RunPosted();
    FrameStage stage_ = FrameStage::Idle;
    bool anyDead_ = false;
    bool anyEndOfFrameWait_ = false;  // set when a routine may wait for the frame's end
    bool anyRoutineEnded_ = false;    // set when a routine may wait to be freed
    std::size_t nextOrder_ = 0;
    int nextSceneHandle_ = 1;
    std::string emptyName_;
};

namespace detail {

// Whether a component's class is (or derives from) T, remembered per class.
template <class T>
bool IsA(Component* c) {
    return ComponentCast<T>(c) != nullptr;
}

}  // namespace detail

template <class T>
T* FindObjectOfType() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Component* c : e->Components())
        if (T* t = detail::ComponentCast<T>(c); t && c->IsAlive() && c->gameObject()->activeInHierarchy()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Component* c : e->Components())
        if (T* t = detail::ComponentCast<T>(c); t && c->IsAlive() && c->gameObject()->activeInHierarchy())
            out.push_back(t);
    return out;
}

}  // namespace engine
