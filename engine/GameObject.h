#pragma once
// Scene objects and the components attached to them.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Component;
class Transform;
struct SceneData;

namespace detail {
struct TransformDeleter {
    void operator()(Transform* transform) const;
};

// Whether T has an Update or LateUpdate of its own (declared by it or by a base
// below Component), known when the component is added: only those are visited
// by the frame loop. One it cannot see (private, or overloaded) counts as one.
template <class T>
inline constexpr bool kHasOwnUpdate = !requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
inline constexpr bool kHasOwnLateUpdate = !requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};

// The component as a T, or null: dynamic_cast's answer, remembered per class,
// as component lookups run every frame and a dynamic_cast that fails compares
// class names all the way up.
template <class T>
T* ComponentCast(Component* component);
}  // namespace detail

class GameObject final : public Object {
public:
    // Created in the scene being built, or in the active scene at run time.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // First active object with this name, in creation order.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    int layer = 0;

    // Where the object is in space (engine/Space/Transform.h); made on first use.
    Transform* transform() const;

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent);
    GameObject* FindChild(const std::string& name) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), detail::kHasOwnUpdate<T>, detail::kHasOwnLateUpdate<T>);
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = detail::ComponentCast<T>(c.get()); t && static_cast<const Object*>(t)->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same into `results` (emptied first), whose storage a caller that
    // asks every frame keeps from one call to the next.
    template <class T>
    void GetComponents(std::vector<T*>& results) const {
        results.clear();
        for (const auto& c : components_)
            if (T* t = detail::ComponentCast<T>(c.get()); t && static_cast<const Object*>(t)->IsAlive())
                results.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (GameObject* child : children_)
            if (child->IsAlive())
                if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    SceneData* scene() const { return scene_; }

private:
    friend class internal::ObjectRegistry;
    friend class Component;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasLateUpdate);

    bool activeSelf_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    SceneData* scene_ = nullptr;
    mutable std::unique_ptr<Transform, detail::TransformDeleter> transform_;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }

    // Lifecycle calls; each is guarded by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Plain components are always enabled; behaviours can be switched.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const;

protected:
    Component() = default;

private:
    friend class internal::ObjectRegistry;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and no OnDisable since
    // Cleared while the component is disabled, inactive or not yet started,
    // so the frame loop skips it without asking each time.
    bool updating_ = false;
    bool startQueued_ = false;  // in the engine's list of components waiting for Start
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    std::size_t order_ = 0;
};

class Behaviour : public Component {
public:
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool value);

    // The first steps run here, up to the first wait. Refused (logged) on an
    // inactive object, as a routine there could never resume.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

private:
    bool enabled_ = true;
};

namespace detail {

template <class T>
T* ComponentCast(Component* component) {
    struct Known {
        const std::type_info* type;
        bool isA;
    };
    static std::vector<Known> known;
    const std::type_info* type = &typeid(*component);
    bool isA = false;
    bool found = false;
    for (const Known& k : known)
        if (k.type == type) {
            isA = k.isA;
            found = true;
            break;
        }
    if (!found) {
        isA = dynamic_cast<T*>(component) != nullptr;
        known.push_back({type, isA});
    }
    if (!isA) return nullptr;
    // A class below Component converts without a search; an interface beside
    // it (a pointer handler) still needs one.
    if constexpr (requires { static_cast<T*>(component); })
        return static_cast<T*>(component);
    else
        return dynamic_cast<T*>(component);
}

}  // namespace detail

// Every object and component of the loaded scenes (the kept one included),
// in creation order; a destroyed one stays listed, dead, until the frame's
// end. Empty without an engine.
const std::vector<GameObject*>& SceneObjects();
const std::vector<Component*>& SceneComponents();

// Scene queries over every loaded scene, active objects only, in creation
// order. ForEachObjectOfType builds no list, for callers that ask every frame;
// `f` may make objects, which it then does not see.
template <class T, class F>
void ForEachObjectOfType(F&& f) {
    const std::vector<Component*>& all = SceneComponents();
    const std::size_t count = all.size();
    for (std::size_t i = 0; i < count && i < all.size(); ++i)
        if (T* t = detail::ComponentCast<T>(all[i]);
            t && all[i]->IsAlive() && all[i]->gameObject()->activeInHierarchy())
            f(*t);
}

template <class T>
T* FindObjectOfType() {
    for (Component* c : SceneComponents())
        if (T* t = detail::ComponentCast<T>(c); t && c->IsAlive() && c->gameObject()->activeInHierarchy()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    ForEachObjectOfType<T>([&](T& t) { out.push_back(&t); });
    return out;
}

}  // namespace engine
