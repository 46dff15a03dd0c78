/*
 * Keeps each started routine as an entry with a stack of coroutine frames, the innermost at the
 * back, and moves it from one wait to the next. Start lists the entry and drives it to its first
 * wait; Run later drives on those whose wait is over. Stopping marks an entry finished, and
 * FreeFinished takes it off the list, which must not happen while Run is walking it.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/internal/ObjectRegistry.h"
#include "engine/internal/RoutineScheduler.h"

namespace engine {
namespace {

// Innermost first, since a nested frame may hold references into the frame that awaits it. An
// emptied stack makes a second call do nothing.
void DestroyHandles(RoutineEntry& entry) {
    while (!entry.stack.empty()) {
        entry.stack.back().destroy();
        entry.stack.pop_back();
    }
}

}  // namespace

// A finished entry can still be locked until FreeFinished drops it, so both tests are needed.
bool Coroutine::IsRunning() const {
    auto entry = entry_.lock();
    return entry && !entry->finished;
}

RoutineEntry::~RoutineEntry() { DestroyHandles(*this); }

// The parameter list goes first, so that a "::" or a space in it is not found. "engine::Routine
// Blink(int)" becomes "engine::Routine Blink", then "Routine Blink", then "Blink".
std::string RoutineOperationName(const std::source_location& origin) {
    std::string f = origin.function_name();
    const auto paren = f.find('(');
    if (paren != std::string::npos) f.resize(paren);
    const auto colon = f.rfind("::");
    if (colon != std::string::npos) f = f.substr(colon + 2);
    const auto space = f.rfind(' ');
    if (space != std::string::npos) f = f.substr(space + 1);
    return f.empty() ? std::string("Routine") : f;
}

namespace internal {

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->finished; }));
}

// The routine runs to its first wait before this returns, so the Coroutine handed back may already
// be finished. A refused routine's frame is destroyed with the parameter.
Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner->IsAlive() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner->name() + "' is inactive!");
        return {};
    }
    auto entry = std::make_shared<RoutineEntry>();
    entry->owner = owner;
    entry->ownerControl = owner->Control();
    entry->stack.push_back(routine.Release());
    // Listed before it is driven, so that a StopAll made by its first step finds it.
    routines_.push_back(entry);
    Drive(*entry);
    return Coroutine(entry);
}

void RoutineScheduler::Stop(Behaviour* owner, const Coroutine& routine) {
    auto entry = routine.entry().lock();
    if (entry && entry->owner == owner) End(*entry);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& entry : routines_)
        if (entry->owner == owner) End(*entry);
}

// Only marks: a routine may stop itself, and a coroutine that is executing must not be destroyed.
// Drive or FreeFinished destroys the frames later.
void RoutineScheduler::End(RoutineEntry& entry) {
    entry.finished = true;
    anyEnded_ = true;
}

void RoutineScheduler::Drive(RoutineEntry& e) {
    e.running = true;
    while (!e.finished && !e.stack.empty()) {
        if (!e.ownerControl->alive) {
            e.finished = true;
            break;
        }
        Routine::Handle h = e.stack.back();
        auto& p = h.promise();
        p.request = RoutineRequest::None;
        h.resume();
        // An error in a nested routine ends the whole stack; the routines awaiting it get no
        // chance to catch it.
        if (p.error) {
            const std::string where = Where(e.owner, RoutineOperationName(p.origin).c_str());
            try {
                std::rethrow_exception(p.error);
            } catch (...) {
                LogCurrentException(where);
            }
            e.finished = true;
            break;
        }
        if (h.done()) {
            h.destroy();
            e.stack.pop_back();
            if (e.stack.empty()) e.finished = true;
            continue;  // the awaiting routine goes on in the same step
        }
        e.wait = p.request;
        e.waitBegan = Time::timeAsDouble();
        e.waitFrame = Time::frameCount();
        switch (p.request) {
            case RoutineRequest::Nested:
                if (p.nested) e.stack.push_back(std::exchange(p.nested, {}));
                continue;
            case RoutineRequest::Started: {
                auto other = p.awaited.lock();
                // Awaiting a routine that is already over, or itself, goes straight on; waiting
                // for itself would never end.
                if (!other || other->finished || other.get() == &e) continue;
                e.awaited = p.awaited;
                e.awaitedEntry = other.get();
                break;
            }
            case RoutineRequest::Seconds: e.seconds = p.seconds; break;
            case RoutineRequest::Until: e.predicate = std::move(p.predicate); break;
            // Awaited in frame 10 before that point the target is 10, at or after it 11.
            case RoutineRequest::EndOfFrame:
                // Awaited at or after this frame's end-of-frame point: the next one.
                e.endOfFrameTarget = Time::frameCount() + (stage_ >= FrameStage::EndOfFrame ? 1 : 0);
                anyEndOfFrameWait_ = true;
                break;
            default: break;
        }
        break;
    }
    e.running = false;
    if (e.finished) {
        DestroyHandles(e);
        anyEnded_ = true;
    }
}

// WaitForSeconds(0.5) begun at 2.0 ends in the first later frame whose time reaches 2.5, less the
// tolerance; 0 seconds still waits a frame. Started has no frame test, so a waiter can go on in
// the very frame its routine ends.
bool RoutineScheduler::WaitOver(RoutineEntry& e) const {
    const int frame = Time::frameCount();
    switch (e.wait) {
        case RoutineRequest::NextFrame: return frame > e.waitFrame;
        case RoutineRequest::Seconds:
            return frame > e.waitFrame &&
                   Time::timeAsDouble() - e.waitBegan + kTimeTolerance >= static_cast<double>(e.seconds);
        case RoutineRequest::Until:
            if (frame <= e.waitFrame) return false;
            return !e.predicate || e.predicate();
        case RoutineRequest::Started: return e.awaited.expired() || e.awaitedEntry->finished;
        default: return false;
    }
}

void RoutineScheduler::Run(bool endOfFrame) {
    if (endOfFrame) {
        if (!anyEndOfFrameWait_) return;
        anyEndOfFrameWait_ = false;  // set again by every wait still to come
    }
    // Routines started during the pass lie past count and are left out; Start has already driven
    // them.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // Kept alive by routines_ until the free stage, however the list grows meanwhile.
        RoutineEntry* entry = routines_[i].get();
        if (entry->finished || entry->running) continue;
        // An owner's routines end when it is destroyed or deactivated, so
        // only a condition, which runs the owner's code, needs to look; a
        // routine resumed finds out for itself.
        if (entry->wait == RoutineRequest::Until && !entry->ownerControl->alive) {
            End(*entry);
            continue;
        }
        bool ready = false;
        if (entry->wait == RoutineRequest::EndOfFrame) {
            if (endOfFrame) ready = entry->endOfFrameTarget <= Time::frameCount();
            if (!ready) anyEndOfFrameWait_ = true;
        } else if (!endOfFrame) {
            try {
                ready = WaitOver(*entry);
            } catch (...) {
                LogCurrentException(Where(entry->owner, "WaitUntil"));
                End(*entry);
            }
        }
        if (ready) Drive(*entry);
    }
}

void RoutineScheduler::FreeFinished() {
    if (!anyEnded_) return;
    // Cleared before the sweep, so that an entry still running can set it again for the next one.
    anyEnded_ = false;
    std::erase_if(routines_, [this](const std::shared_ptr<RoutineEntry>& r) {
        if (!r->finished) return false;
        if (r->running) {
            anyEnded_ = true;  // freed once it has returned
            return false;
        }
        DestroyHandles(*r);
        return true;
    });
}

}  // namespace internal
}  // namespace engine
