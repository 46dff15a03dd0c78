#pragma once
// An argument-less event whose calls are set by the scene builder: a target
// component and the name of one of its public operations, with the value the
// operation takes when it takes one, in order; or an object to show or hide.
// Code may also listen with a plain callback (those are not part of the scene
// data).

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {

class SceneEvent {
public:
    struct StoredCall {
        Ref<Component> target;
        std::string operation;
        // The value passed to an operation that takes one; empty otherwise.
        std::any argument;
        // Set, instead of `target`, for a call of this object's SetActive.
        Ref<GameObject> object;
    };

    // The operation must be one the target's class registered; a binding to a
    // name it does not have is refused when the scene is built, not later.
    void AddCall(Component* target, const std::string& operation);
    // The same for an operation that takes a value: its type must be exactly
    // the one the operation was registered with.
    template <class A>
    void AddCall(Component* target, const std::string& operation, A argument) {
        AddCallWith(target, operation, std::any(std::move(argument)));
    }
    // Shows or hides the object, as a screen's own Back button does.
    void AddSetActive(GameObject* object, bool active);
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();

    // Calls in order; a destroyed target is skipped, as the phone did.
    void Invoke();

    const std::vector<StoredCall>& StoredCalls() const { return calls_; }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    void AddCallWith(Component* target, const std::string& operation, std::any argument);

    std::vector<StoredCall> calls_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
