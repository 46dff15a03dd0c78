/*
 * Creates and owns game objects and drives their components through Awake, OnEnable, Start, the
 * updates, OnDisable and OnDestroy. A component attached to an active object is awakened and
 * enabled at once, or in EndBuilding while a scene is being built; enabling queues its Start, and
 * RunStarts then lets RunUpdates call it. Destruction has two steps: the Destroy functions run the
 * callbacks and mark things dead, and FreeDead releases the memory later. The lists hold raw
 * pointers that rely on this, so FreeDead must not run inside one of the passes.
 */
#include "engine/internal/ObjectRegistry.h"

#include <algorithm>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/internal/RoutineScheduler.h"

namespace engine::internal {

std::string Where(const Object* object, const char* operation) {
    return DisplayTypeName(typeid(*object)) + "." + operation;
}

ObjectRegistry::ObjectRegistry(RoutineScheduler& routines) : routines_(routines) {}
ObjectRegistry::~ObjectRegistry() = default;

GameObject* ObjectRegistry::CreateGameObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    // The scene being built comes first, then the active one, then the kept one; a parent's scene
    // overrides them all below.
    raw->scene_ = building_ ? building_ : (active_ ? active_ : kept_);
    owned_.push_back(std::move(owned));
    gameObjects_.push_back(raw);
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(raw);
    }
    return raw;
}

// An exception ends only this one call. Callers set their state flags beforehand, so a throwing
// method is not repeated and the pass goes on to the next component.
void ObjectRegistry::Guard(Component* component, const char* operation, void (Component::*call)()) {
    try {
        (component->*call)();
    } catch (...) {
        LogCurrentException(Where(component, operation));
    }
}

void ObjectRegistry::OnComponentAttached(Component* component) {
    // Rises with each attachment and is never reused here; the start queue sorts by it.
    component->order_ = nextOrder_++;
    components_.push_back(component);
    // Entries stay listed while a component is disabled; only the updating_ flag changes, so
    // enabling and disabling never move entries during a pass.
    if (component->hasUpdate_) updaters_.push_back(component);
    if (component->hasLateUpdate_) lateUpdaters_.push_back(component);
    if (building_) {
        pendingAwake_.push_back(component);
        return;
    }
    if (component->gameObject()->activeInHierarchy()) {
        Awaken(component);
        // Asked again because Awake may have destroyed or disabled the component.
        if (component->IsAlive() && component->enabled()) Enable(component);
    }
}

void ObjectRegistry::Awaken(Component* component) {
    if (component->awoken_ || !component->IsAlive()) return;
    component->awoken_ = true;  // counts as done even when it throws
    Guard(component, "Awake", &Component::Awake);
}

void ObjectRegistry::Enable(Component* component) {
    if (component->enableCalled_ || !component->IsAlive()) return;
    // Pairs OnEnable with OnDisable: neither runs twice in a row. It is set before the call so
    // that a nested Enable or Disable sees the new state.
    component->enableCalled_ = true;
    Guard(component, "OnEnable", &Component::OnEnable);
    // OnEnable may have disabled or destroyed the component, so both calls read the flags afresh.
    // One that started earlier resumes updates here and is not queued again.
    RefreshUpdating(component);
    QueueStart(component);
}

// Kept in creation order, so that starts run in it whatever order the
// components were enabled in.
void ObjectRegistry::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_ || !c->enableCalled_ || !c->IsAlive()) return;
    c->startQueued_ = true;
    if (pendingStart_.empty() || pendingStart_.back()->order_ < c->order_) {
        pendingStart_.push_back(c);
        return;
    }
    // Reached only when a later component is already queued: order 5 entering 3, 7, 9 goes in
    // before 7.
    const auto at = std::lower_bound(pendingStart_.begin(), pendingStart_.end(), c->order_,
                                     [](const Component* queued, std::size_t order) { return queued->order_ < order; });
    pendingStart_.insert(at, c);
}

// Leaves routines running; deactivating the object or destroying the component stops them
// separately. A queued start stays in the list, and RunStarts skips it.
void ObjectRegistry::Disable(Component* component) {
    if (!component->enableCalled_) return;
    component->enableCalled_ = false;
    component->updating_ = false;
    Guard(component, "OnDisable", &Component::OnDisable);
}

void ObjectRegistry::RefreshUpdating(Component* c) { c->updating_ = c->IsAlive() && c->started_ && c->enableCalled_; }

void ObjectRegistry::ActiveChanged(GameObject* object, bool wasActiveInHierarchy) {
    if (building_ && object->scene_ == building_) return;  // awakened with the scene
    const bool now = object->activeInHierarchy();
    // Switching an object under an inactive parent changes nothing in the hierarchy, so no calls
    // follow.
    if (now == wasActiveInHierarchy) return;
    // Collect first: lifecycle calls may change the hierarchy under us. The
    // lists are the last pass's, given back at the end; a pass started from
    // one of those calls finds none and makes its own.
    std::vector<GameObject*> subtree = std::move(spareSubtree_);
    std::vector<GameObject*> todo = std::move(spareTodo_);
    std::vector<Component*> comps = std::move(spareComponents_);
    subtree.clear();
    todo.assign(1, object);
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        if (!g->IsAlive()) continue;
        if (g != object && !g->activeSelf_) continue;  // its state does not change
        subtree.push_back(g);
        // Pushed in reverse because the stack pops the last one first; children are thus visited
        // in their listed order, each with its subtree before the next.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) todo.push_back(*it);
    }
    for (GameObject* g : subtree) {
        comps.clear();
        // A copy, since Awake or OnEnable may attach components to this same object.
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->IsAlive()) continue;
            if (now) {
                // An earlier call switched the object off again, so its remaining components must
                // not awaken.
                if (!g->activeInHierarchy()) break;
                Awaken(c);
                if (c->IsAlive() && c->enabled() && g->activeInHierarchy()) Enable(c);
            } else {
                routines_.StopAll(c);
                Disable(c);
            }
        }
    }
    spareSubtree_ = std::move(subtree);
    spareTodo_ = std::move(todo);
    comps.clear();
    spareComponents_ = std::move(comps);
}

void ObjectRegistry::EnabledChanged(Behaviour* behaviour) {
    // One that has not awoken needs nothing yet: enabled() is read when it awakens.
    if (!behaviour->IsAlive() || !behaviour->awoken_) return;
    if (behaviour->enabled()) {
        if (behaviour->gameObject()->activeInHierarchy()) Enable(behaviour);
    } else {
        Disable(behaviour);
    }
}

void ObjectRegistry::DestroyObject(Object* object) {
    if (!object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponent(c);
    } else {
        object->MarkDead();
    }
    anyDead_ = true;
}

void ObjectRegistry::DestroyComponent(Component* component) {
    if (!component->IsAlive()) return;
    routines_.StopAll(component);
    // OnDisable runs while the component still counts as alive; OnDestroy below runs once it is
    // dead, and only if it had awoken.
    Disable(component);
    const bool awoken = component->awoken_;
    component->MarkDead();
    component->updating_ = false;
    if (awoken) Guard(component, "OnDestroy", &Component::OnDestroy);
    anyDead_ = true;
}

void ObjectRegistry::DestroyGameObject(GameObject* object) {
    if (!object->IsAlive()) return;
    std::vector<Component*> comps;
    for (auto& c : object->components_) comps.push_back(c.get());
    std::vector<GameObject*> children = object->children_;
    // Children go first, over a copy of the list, so their OnDestroy calls come before those of
    // this object's components.
    for (GameObject* child : children) DestroyGameObject(child);
    // Dead before its components hear of it, so nothing finds it meanwhile.
    object->MarkDead();
    for (Component* c : comps) DestroyComponent(c);
    anyDead_ = true;
}

void ObjectRegistry::KeepAcrossLoads(GameObject* object) {
    if (!object->IsAlive()) return;
    // DestroyAllBut judges a tree by its root's scene, so a kept child under an unkept root would
    // be destroyed with it.
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    if (root != object) Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping its root");
    std::vector<GameObject*> todo{root};
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        g->scene_ = kept_;
        for (GameObject* c : g->children_) todo.push_back(c);
    }
}

void ObjectRegistry::RunStarts() {
    if (pendingStart_.empty()) return;
    // Components made during this stage start next frame. A Start may enable
    // (and so queue) others: those after it in creation order start in this
    // pass, those before it next frame.
    const std::size_t madeBefore = nextOrder_;
    // Indexed, with the size read each turn, because a Start may insert. With orders 4 and 8
    // queued, if 8 enables 6 the list becomes 4, 6, 8: the next turn meets 8 again and skips it as
    // started, and 6 waits for the next frame.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->order_ >= madeBefore || c->started_ || !c->enableCalled_ || !c->IsAlive()) continue;
        c->started_ = true;
        Guard(c, "Start", &Component::Start);
        RefreshUpdating(c);
    }
    // Disabled before their start, they queue again when enabled.
    std::erase_if(pendingStart_, [](Component* c) {
        // Keeps those still due a start; the rest lose their queued mark, without which QueueStart
        // would refuse them later.
        if (!c->started_ && c->enableCalled_ && c->IsAlive()) return false;
        c->startQueued_ = false;
        return true;
    });
}

void ObjectRegistry::RunUpdates(bool late) {
    const std::vector<Component*>& list = late ? lateUpdaters_ : updaters_;
    // Fixed before the loop, so components attached during the pass are not visited in it. Access
    // is by index because attaching may reallocate the list.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Read at each component's turn, so one disabled or destroyed earlier in the pass is
        // skipped.
        if (!c->updating_) continue;
        if (late)
            Guard(c, "LateUpdate", &Component::LateUpdate);
        else
            Guard(c, "Update", &Component::Update);
    }
}

void ObjectRegistry::FreeDead() {
    if (!anyDead_) return;
    anyDead_ = false;
    const auto dead = [](const Component* c) { return !c->IsAlive(); };
    // The pointer lists are thinned before any owner lets go, as the tests read the objects
    // pointed to. For the same reason owned_ comes last, after the children lists.
    std::erase_if(components_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingAwake_, dead);
    std::erase_if(gameObjects_, [](GameObject* g) { return !g->IsAlive(); });
    for (auto& go : owned_) {
        if (!go->IsAlive()) continue;
        std::erase_if(go->children_, [](GameObject* c) { return !c->IsAlive(); });
        std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
    std::erase_if(owned_, [](const std::unique_ptr<GameObject>& g) { return !g->IsAlive(); });
}

void ObjectRegistry::SetScenes(SceneData* active, SceneData* kept) {
    active_ = active;
    kept_ = kept;
}

void ObjectRegistry::DestroyAllBut(const SceneData* kept) {
    // Over a copy: destroying an object changes the list.
    const std::vector<GameObject*> objects = gameObjects_;
    for (GameObject* go : objects)
        if (go->IsAlive() && !go->parent() && go->scene_ != kept) DestroyGameObject(go);
}

void ObjectRegistry::DestroyAll() {
    for (GameObject* go : gameObjects_)
        if (go->IsAlive() && !go->parent()) DestroyGameObject(go);
}

void ObjectRegistry::EndBuilding() {
    // Cleared first, so that components attached by the Awake calls below awaken at once and are
    // not queued for a scene already built.
    building_ = nullptr;
    std::vector<Component*> awaken = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (Component* c : awaken) {
        // Those on inactive objects are dropped from the queue; ActiveChanged awakens them when
        // their object becomes active.
        if (!c->IsAlive() || !c->gameObject()->activeInHierarchy()) continue;
        Awaken(c);
        if (c->IsAlive() && c->enabled() && c->gameObject()->activeInHierarchy()) Enable(c);
    }
}

// Makes no lifecycle calls itself; OnDisable and OnDestroy come from DestroyAll. The owners go
// last, after the lists that point into them.
void ObjectRegistry::Clear() {
    updaters_.clear();
    lateUpdaters_.clear();
    pendingStart_.clear();
    components_.clear();
    gameObjects_.clear();
    owned_.clear();
}

}  // namespace engine::internal
