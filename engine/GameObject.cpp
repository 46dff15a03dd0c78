/*
 * Keeps the object tree and each object's components, and passes every change that matters to the
 * frame loop on to the current engine's parts. Objects are created by the registry, while
 * activation, parenting, attaching and enabling change the local state first and then notify it.
 * Coroutine calls go to the routine runner with the behaviour as owner. Without an engine, queries
 * come back empty and notifications are skipped, but Create throws.
 */
#include "engine/GameObject.h"

#include <stdexcept>

#include "engine/internal/EngineParts.h"

namespace engine {
namespace {

internal::ObjectRegistry* Objects() {
    internal::EngineParts* parts = internal::CurrentParts();
    return parts ? &parts->objects : nullptr;
}

}  // namespace

const std::vector<GameObject*>& SceneObjects() {
    // A static empty list, so the returned reference stays valid when there is no engine.
    static const std::vector<GameObject*> none;
    internal::ObjectRegistry* objects = Objects();
    return objects ? objects->GameObjects() : none;
}

const std::vector<Component*>& SceneComponents() {
    static const std::vector<Component*> none;
    internal::ObjectRegistry* objects = Objects();
    return objects ? objects->Components() : none;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) { SetName(std::move(name)); }
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    internal::ObjectRegistry* objects = Objects();
    if (!objects) throw std::logic_error("GameObject::Create needs a running engine");
    return objects->CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(const std::string& name) {
    for (GameObject* go : SceneObjects())
        if (go->IsAlive() && go->name() == name && go->activeInHierarchy()) return go;
    return nullptr;
}

// One inactive ancestor is enough: an object whose own flag is set still counts as inactive under
// a parent that is switched off.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    // Taken before the flag changes, since the registry is told the old state and can find the new
    // one only from the object. Under an inactive parent both are false.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    if (internal::ObjectRegistry* objects = Objects()) objects->ActiveChanged(this, was);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so making an object its own parent throws too. It
    // runs before any change, which leaves the tree intact on a throw.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("GameObject::SetParent would make a cycle");
    const bool was = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    // A null parent makes this a root object, which keeps the scene it was in.
    if (parent_) {
        parent_->children_.push_back(this);
        scene_ = parent_->scene_;
    }
    if (internal::ObjectRegistry* objects = Objects()) objects->ActiveChanged(this, was);
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (GameObject* child : children_)
        if (child->IsAlive() && child->name() == name) return child;
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasLateUpdate) {
    // Kept because the move below empties the unique_ptr; components_ owns the component from then
    // on.
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hasUpdate_ = hasUpdate;
    raw->hasLateUpdate_ = hasLateUpdate;
    raw->SetName(name());
    components_.push_back(std::move(component));
    // Told last, when the owner, the update flags and the name are set and GetComponent can
    // already find the component.
    if (internal::ObjectRegistry* objects = Objects()) objects->OnComponentAttached(raw);
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

// The order matters: a destroyed or disabled component answers false without touching gameObject_.
bool Component::isActiveAndEnabled() const { return IsAlive() && enabled() && gameObject_->activeInHierarchy(); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the registry is told, so that enabled() already gives the new value there.
    enabled_ = value;
    if (internal::ObjectRegistry* objects = Objects()) objects->EnabledChanged(this);
}

// Without an engine the routine is dropped unregistered and the caller gets a default Coroutine.
Coroutine Behaviour::StartCoroutine(Routine routine) {
    internal::EngineParts* parts = internal::CurrentParts();
    return parts ? parts->routines.Start(this, std::move(routine)) : Coroutine();
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    if (internal::EngineParts* parts = internal::CurrentParts()) parts->routines.Stop(this, routine);
}

void Behaviour::StopAllCoroutines() {
    if (internal::EngineParts* parts = internal::CurrentParts()) parts->routines.StopAll(this);
}

}  // namespace engine
