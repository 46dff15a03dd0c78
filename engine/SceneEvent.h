#pragma once
// An argument-less event whose calls are set by the scene builder: a target
// component and the name of one of its public operations, in order. Code may
// also listen with a plain callback (those are not part of the scene data).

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
    };

    // The operation must be one the target's class registered; a binding to a
    // name it does not have is refused when the scene is built, not later.
    void AddCall(Component* target, const std::string& operation);
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();

    // Calls in order; a destroyed target is skipped, as the phone did.
    void Invoke();

    const std::vector<StoredCall>& StoredCalls() const { return calls_; }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    std::vector<StoredCall> calls_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
