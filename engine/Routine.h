#pragma once
// Resumable routines on C++20 coroutines. A routine is a member function
// returning engine::Routine that co_awaits NextFrame, WaitForSeconds, EndOfFrame,
// WaitUntil, another Routine (runs nested, its first steps at once) or a started
// Coroutine. The engine resumes them during the frame; see Engine.h.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class Routine;
struct RoutineEntry;

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitUntil {
    // g++ 12 releases the captures of a lambda temporary inside a co_await
    // expression one time too many, so a condition that owns something (a
    // shared_ptr, a string captured by value) is refused outright. Capture the
    // routine's locals by reference instead: the frame outlives the wait.
    template <class F>
    requires std::is_invocable_r_v<bool, F&>
    explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "WaitUntil: capture by reference, not by value (see the note above)");
    }
    std::function<bool()> predicate;
};

// Handle of a started routine; does not keep it alive.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineEntry> entry) : entry_(std::move(entry)) {}
    bool IsRunning() const;
    explicit operator bool() const { return !entry_.expired(); }
    const std::weak_ptr<RoutineEntry>& entry() const { return entry_; }

private:
    std::weak_ptr<RoutineEntry> entry_;
};

enum class RoutineRequest { None, NextFrame, Seconds, EndOfFrame, Until, Nested, Started };

class Routine {
public:
    struct promise_type {
        explicit promise_type(std::source_location where = std::source_location::current()) : origin(where) {}

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            request = RoutineRequest::NextFrame;
            return {};
        }
        std::suspend_always await_transform(EndOfFrame) {
            request = RoutineRequest::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) {
            request = RoutineRequest::Seconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            request = RoutineRequest::Until;
            predicate = std::move(w.predicate);
            return {};
        }
        std::suspend_always await_transform(Routine&& nested);
        std::suspend_always await_transform(Coroutine started) {
            request = RoutineRequest::Started;
            awaited = started.entry();
            return {};
        }

        std::source_location origin;
        RoutineRequest request = RoutineRequest::None;
        float seconds = 0.0f;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> nested;
        std::weak_ptr<RoutineEntry> awaited;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

inline std::suspend_always Routine::promise_type::await_transform(Routine&& nested_routine) {
    request = RoutineRequest::Nested;
    nested = nested_routine.Release();
    return {};
}

// "engine::Routine Foo::Bar(int)" -> "Bar": the operation named in stack lines.
std::string RoutineOperationName(const std::source_location& origin);

}  // namespace engine
