#pragma once

#include <exception>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"

// Base of the data managers that the start-up holder brings up.
class BaseManager : public engine::Behaviour {
public:
    virtual void Initialize() {}

protected:
    // Runs `body`; a failure is logged as one error line made of its message,
    // a line break and the operations it passed through, and goes no further.
    template <class F>
    static void RunGuarded(const char* where, F&& body) {
        try {
            engine::CallFrame frame(where);
            body();
        } catch (const std::exception& e) {
            std::string stack;
            for (const auto& line : engine::CallFrame::TakeUnwound()) stack += (stack.empty() ? "" : "\n") + line;
            engine::Debug::LogError(std::string(e.what()) + "\n" + stack);
        }
    }
};
