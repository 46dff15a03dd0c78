#pragma once
// Base of everything the engine owns, and the reference type game code holds.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;
class GameObject;
namespace internal {
class ObjectRegistry;
}  // namespace internal

// Shared between an object and every Ref to it; outlives the object so a Ref
// can tell that its object has gone.
struct ObjectControl {
    bool alive = true;
};

// Touching an empty Ref is a fault in the calling code, reported like any other
// exception (logged by the guard around the lifecycle call) rather than a crash.
class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(const std::string& what) : std::runtime_error(what) {}
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t GetInstanceID() const { return id_; }
    bool IsAlive() const { return control_->alive; }
    const std::shared_ptr<ObjectControl>& Control() const { return control_; }

    // Dead at once (no more calls, routines end, Refs read empty); freed at the
    // end of the frame.
    static void Destroy(Object* object);
    static void DontDestroyOnLoad(GameObject* object);

protected:
    Object();

private:
    friend class internal::ObjectRegistry;
    void MarkDead() { control_->alive = false; }

    std::string name_;
    std::shared_ptr<ObjectControl> control_;
    std::uint64_t id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) control_ = object->Control();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : control_(other.control_), ptr_(other.ptr_) {}

    T* get() const { return (control_ && control_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

    void reset() {
        control_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U>
    friend class Ref;

    T& deref() const {
        T* p = get();
        if (!p) throw NullReferenceException("Object reference not set to an instance of an object");
        return *p;
    }

    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

}  // namespace engine
