#pragma once
// The engine's own: every object and component, and the lifecycle calls
// they get (Awake, OnEnable, Start, Update, LateUpdate, OnDisable,
// OnDestroy). Not for game code, which goes through GameObject, Component
// and Behaviour.

#include "engine/internal/EngineOnly.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
struct SceneData;

namespace internal {

class RoutineScheduler;

// "Gloamwick.Level1.GameController.Update": where a guarded call failed.
std::string Where(const Object* object, const char* operation);

class ObjectRegistry {
public:
    explicit ObjectRegistry(RoutineScheduler& routines);
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // Made in the scene being built, else the active one, else the kept one.
    GameObject* CreateGameObject(std::string name, GameObject* parent);
    void OnComponentAttached(Component* component);
    void DestroyObject(Object* object);
    void KeepAcrossLoads(GameObject* object);
    void ActiveChanged(GameObject* object, bool wasActiveInHierarchy);
    void EnabledChanged(Behaviour* behaviour);

    // Frame stages.
    void RunStarts();
    void RunUpdates(bool late);
    void FreeDead();

    // Scene loading: the objects of every scene but the kept one go; those
    // made while a scene is built get their first calls once it is whole.
    void DestroyAllBut(const SceneData* kept);
    void SetScenes(SceneData* active, SceneData* kept);
    void BeginBuilding(SceneData* scene) { building_ = scene; }
    void EndBuilding();
    // Every object, with its components' last calls (the engine's end).
    void DestroyAll();
    void Clear();

    const std::vector<Component*>& Components() const { return components_; }
    const std::vector<GameObject*>& GameObjects() const { return gameObjects_; }

private:
    void Awaken(Component* component);
    void Enable(Component* component);
    void Disable(Component* component);
    void RefreshUpdating(Component* component);
    void QueueStart(Component* component);
    void DestroyComponent(Component* component);
    void DestroyGameObject(GameObject* object);
    void Guard(Component* component, const char* operation, void (Component::*call)());

    RoutineScheduler& routines_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> gameObjects_;
    std::vector<Component*> components_;
    // Subsets of components_, in its order: those with an Update or a
    // LateUpdate of their own, and those enabled but not yet started.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    // Storage of the last activation pass (ActiveChanged), kept for the next.
    std::vector<GameObject*> spareSubtree_;
    std::vector<GameObject*> spareTodo_;
    std::vector<Component*> spareComponents_;
    SceneData* active_ = nullptr;
    SceneData* kept_ = nullptr;
    SceneData* building_ = nullptr;
    bool anyDead_ = false;
    std::size_t nextOrder_ = 0;
};

}  // namespace internal
}  // namespace engine
