#pragma once
// The engine's own: the routines the frame loop resumes. Not for game code,
// which starts and stops routines through Behaviour.

#include "engine/internal/EngineOnly.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Behaviour;
class Component;
struct ObjectControl;
enum class FrameStage;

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

namespace internal {

// Waits of a number of seconds end once their time has passed; the tolerance
// only absorbs the rounding of summing 1/fps steps.
inline constexpr double kTimeTolerance = 1e-9;

class RoutineScheduler {
public:
    // Reads the loop's stage: a wait for the frame's end asked at or after
    // that point of a frame is for the next one.
    explicit RoutineScheduler(const FrameStage& stage) : stage_(stage) {}

    Coroutine Start(Behaviour* owner, Routine routine);
    void Stop(Behaviour* owner, const Coroutine& routine);
    void StopAll(const Component* owner);
    // Resumes those whose wait is over: at the routine stage, or at the end
    // of the frame those waiting for it.
    void Run(bool endOfFrame);
    // Frees the routines that have ended and returned.
    void FreeFinished();
    void Clear() { routines_.clear(); }
    std::size_t Count() const;

private:
    void Drive(RoutineEntry& entry);
    bool WaitOver(RoutineEntry& entry) const;
    void End(RoutineEntry& entry);

    const FrameStage& stage_;
    std::vector<std::shared_ptr<RoutineEntry>> routines_;
    bool anyEndOfFrameWait_ = false;  // set when a routine may wait for the frame's end
    bool anyEnded_ = false;           // set when a routine may wait to be freed
};

}  // namespace internal
}  // namespace engine
