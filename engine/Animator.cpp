/*
 * Runs a state machine in which each state plays one clip on a shared clock and transitions
 * between states are chosen by parameter values. Builder calls fill lists of parameters, states
 * and transitions; entries are never removed, so the rest of the code refers to them by index.
 * Each frame Update advances the clock, which fires the clip's events, and then tests the
 * transitions, so a parameter set by an event can already cause a transition in that frame. Every
 * change of state goes through Enter, which restarts the clock and changes the generation count
 * that tells Update its pass was cut short.
 */
#include "engine/Animator.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Operations.h"
#include "engine/Time.h"

namespace engine {
namespace {

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

// CurrentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoState;

}  // namespace

// ---------------------------------------------------------------- set-up

void Animator::Declare(const std::string& name, AnimatorControllerParameterType type, float f, int i, bool b) {
    // Names are unique across all types, not within one type; ConditionParameter relies on this
    // when it searches by name alone. Redeclaring overwrites the value in place, so indices
    // already stored for conditions stay right, but the current value is lost along with the old
    // default.
    for (Parameter& p : parameters_)
        if (p.name == name) {
            // Redeclaring is how a builder changes a default; a second type
            // under one name would make every later call ambiguous.
            if (p.type != type) {
                Debug::LogWarning("Animator parameter '" + name + "' is already a " + TypeName(p.type));
                return;
            }
            p.f = f;
            p.i = i;
            p.b = b;
            return;
        }
    parameters_.push_back({name, type, f, i, b});
}

void Animator::AddFloat(const std::string& name, float value) {
    Declare(name, AnimatorControllerParameterType::Float, value, 0, false);
}
void Animator::AddInteger(const std::string& name, int value) {
    Declare(name, AnimatorControllerParameterType::Int, 0.0f, value, false);
}
void Animator::AddBool(const std::string& name, bool value) {
    Declare(name, AnimatorControllerParameterType::Bool, 0.0f, 0, value);
}
void Animator::AddTrigger(const std::string& name) {
    // A trigger keeps its set or unset state in the same b field as a bool and starts unset.
    Declare(name, AnimatorControllerParameterType::Trigger, 0.0f, 0, false);
}

void Animator::AddState(const std::string& name, float lengthSeconds, bool loop) {
    if (StateIndex(name) >= 0) {
        Debug::LogWarning("Animator state '" + name + "' already exists");
        return;
    }
    // A negative length is stored as 0. The two empty braces are the speed parameter, where empty
    // means none, and the events.
    states_.push_back({name, std::max(0.0f, lengthSeconds), loop, {}, {}});
    // Nothing is current only while the list was empty, so index 0 is the state just added.
    if (current_ < 0) Enter(0, 0.0f);
}

void Animator::AddEvent(const std::string& stateName, float timeSeconds, const std::string& operationName,
                        std::optional<std::string> argument) {
    const int s = StateIndex(stateName);
    if (s < 0) {
        Debug::LogWarning("Animator event " + operationName + ": state '" + stateName + "' could not be found");
        return;
    }
    State& state = states_[static_cast<std::size_t>(s)];
    // The negated form also refuses a NaN time, for which both comparisons are false.
    if (!(timeSeconds >= 0.0f && timeSeconds <= state.length)) {
        Debug::LogWarning("Animator event " + operationName + " at " + std::to_string(timeSeconds) +
                          " s lies outside the clip of state '" + stateName + "'");
        return;
    }
    state.events.push_back({timeSeconds, operationName, std::move(argument)});
}

void Animator::SetStateSpeedParameter(const std::string& stateName, const std::string& floatParameter) {
    const int s = StateIndex(stateName);
    if (s < 0) {
        Debug::LogWarning("Animator state '" + stateName + "' could not be found");
        return;
    }
    // The parameter name is not checked here, so it may be declared later; Update looks it up each
    // frame.
    states_[static_cast<std::size_t>(s)].speedParameter = floatParameter;
}

void Animator::AddTransition(AnimatorTransition transition) {
    // With nothing to wait for, Holds would be true on every frame and the state would be left as
    // soon as it was tested.
    if (transition.conditions.empty() && !transition.hasExitTime) {
        Debug::LogWarning("Animator transition to '" + transition.to + "' has neither a condition nor an exit time");
        return;
    }
    // Both states must have been added already, because their indices are fixed here. An empty
    // from is accepted and means any state.
    if (StateIndex(transition.to) < 0 || (!transition.from.empty() && StateIndex(transition.from) < 0)) {
        Debug::LogWarning("Animator transition '" + transition.from + "' -> '" + transition.to +
                          "' names a state that could not be found");
        return;
    }
    const int from = transition.from.empty() ? -1 : StateIndex(transition.from);
    const int to = StateIndex(transition.to);
    // resolved_ and transitions_ grow together, so the same index reads both. Each condition
    // starts at -1, which lets its parameter be declared after the transition. This entry is built
    // before the move below empties the transition.
    resolved_.push_back({from, to, std::vector<int>(transition.conditions.size(), -1)});
    transitions_.push_back(std::move(transition));
}

// ---------------------------------------------------------------- parameters

const Animator::Parameter* Animator::Find(const std::string& name, AnimatorControllerParameterType type,
                                          bool warn) const {
    // Name and type must both match, so SetFloat on an int parameter warns and leaves it
    // unchanged.
    for (const Parameter& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    // The wording players of this kind of game know from the editor's console.
    if (warn) Debug::LogWarning("Parameter '" + name + "' does not exist.");
    return nullptr;
}

Animator::Parameter* Animator::Find(const std::string& name, AnimatorControllerParameterType type, bool warn) {
    // Casting const away is allowed because this overload runs only on a non-const animator; the
    // search itself is written once.
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(name, type, warn));
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Parameter* p = Find(name, AnimatorControllerParameterType::Float, true)) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = Find(name, AnimatorControllerParameterType::Float, true);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Parameter* p = Find(name, AnimatorControllerParameterType::Int, true)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = Find(name, AnimatorControllerParameterType::Int, true);
    return p ? p->i : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = Find(name, AnimatorControllerParameterType::Bool, true)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = Find(name, AnimatorControllerParameterType::Bool, true);
    return p && p->b;
}
void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = Find(name, AnimatorControllerParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = Find(name, AnimatorControllerParameterType::Trigger, true)) p->b = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Parameter* p = Find(name, AnimatorControllerParameterType::Trigger, true);
    return p && p->b;
}
bool Animator::HasParameter(const std::string& name) const {
    // Matches a parameter of any type and, unlike the getters, does not warn when there is none.
    return std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; });
}

// ---------------------------------------------------------------- playback

int Animator::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(const std::string& name) const { return StateIndex(name) >= 0; }

float Animator::StateLength(const std::string& name) const {
    const int s = StateIndex(name);
    if (s < 0) {
        Debug::LogWarning("Animator state '" + name + "' could not be found");
        return 0.0f;
    }
    return states_[static_cast<std::size_t>(s)].length;
}

void Animator::Enter(int state, float normalizedTime) {
    const State& s = states_[static_cast<std::size_t>(state)];
    current_ = state;
    // The start offset is a share of the clip: 0.25 into a 2 s clip starts the clock at 0.5 s, and
    // 1.5 is clamped to 1, the clip's end.
    clock_.Start(s.length, s.loop, static_cast<double>(std::clamp(normalizedTime, 0.0f, 1.0f)) * s.length);
    // Entered during this frame, the clip has had none of its time yet.
    enteredFrame_ = Time::frameCount();
    // Changes even when the same state is entered again, so an event that replays its own state
    // still ends the pass that fired it.
    ++generation_;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const int s = StateIndex(stateName);
    if (s < 0) {
        Debug::LogWarning("Animator on \"" + (gameObject() ? gameObject()->name() : std::string()) + "\": state '" +
                          stateName + "' could not be found");
        return;
    }
    Enter(s, normalizedTime);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    // With one layer, only -1 and 0 get through. An int second argument selects this overload, so
    // Play(name, 1) asks for layer 1 and is refused, while Play(name, 1.0f) starts at the clip's
    // end.
    if (layer != -1 && (layer < 0 || layer >= layerCount)) {
        Debug::LogWarning("Animator on \"" + (gameObject() ? gameObject()->name() : std::string()) + "\": layer " +
                          std::to_string(layer) + " does not exist");
        return;
    }
    Play(stateName, normalizedTime);
}

const std::string& Animator::CurrentStateName() const {
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNoState;
}

float Animator::NormalizedTime() const { return current_ >= 0 ? static_cast<float>(clock_.normalized()) : 0.0f; }

bool Animator::IsPlaying() const { return current_ >= 0 && clock_.playing(); }

// The parameter a condition tests, found once: parameters are never removed
// and their names are unique, so its place in the list stays.
int Animator::ConditionParameter(std::size_t transition, std::size_t condition) const {
    // resolved_ is mutable so that this const lookup can store its answer. A parameter not
    // declared yet leaves -1 in place, and the search is repeated on the next call.
    int& index = resolved_[transition].parameters[condition];
    if (index < 0) {
        const std::string& name = transitions_[transition].conditions[condition].parameter;
        for (std::size_t i = 0; i < parameters_.size(); ++i)
            if (parameters_[i].name == name) {
                index = static_cast<int>(i);
                break;
            }
    }
    return index;
}

bool Animator::Holds(std::size_t transition) const {
    const AnimatorTransition& t = transitions_[transition];
    // The test is "at or past", not "just passed": in a looping state with exitTime 0.5 it holds
    // at 0.5 and still holds at 1.2, because normalised time keeps counting across loops.
    if (t.hasExitTime && clock_.normalized() < t.exitTime) return false;
    for (std::size_t i = 0; i < t.conditions.size(); ++i) {
        const AnimatorCondition& c = t.conditions[i];
        // Stays false when the parameter was never declared or the mode does not suit its type, so
        // such a condition blocks the transition, even with IfNot or NotEqual.
        bool ok = false;
        if (const int found = ConditionParameter(transition, i); found >= 0) {
            const Parameter& p = parameters_[static_cast<std::size_t>(found)];
            const bool flag =
                p.type == AnimatorControllerParameterType::Bool || p.type == AnimatorControllerParameterType::Trigger;
            // Ints are compared as floats, since the threshold is a float. For a bool or trigger
            // this value is not used: flag rules out Greater and Less, and the equality modes
            // require an int.
            const float value = p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
            switch (c.mode) {
                case AnimatorConditionMode::If: ok = flag && p.b; break;
                case AnimatorConditionMode::IfNot: ok = flag && !p.b; break;
                case AnimatorConditionMode::Greater: ok = !flag && value > c.threshold; break;
                case AnimatorConditionMode::Less: ok = !flag && value < c.threshold; break;
                case AnimatorConditionMode::Equals:
                    ok = p.type == AnimatorControllerParameterType::Int && value == c.threshold;
                    break;
                case AnimatorConditionMode::NotEqual:
                    ok = p.type == AnimatorControllerParameterType::Int && value != c.threshold;
                    break;
            }
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeTransitions() {
    // The list's size stands for "none taken", as no valid index can equal it.
    std::size_t taken = transitions_.size();
    // The first pass looks at any-state transitions only and the second at those leaving the
    // current state, so an any-state one wins even if it was added last.
    for (const bool anyState : {true, false}) {
        for (std::size_t i = 0; i < transitions_.size(); ++i) {
            const Resolved& ends = resolved_[i];
            if ((ends.from < 0) != anyState) continue;
            // An any-state transition into the current state is skipped, or it could restart that
            // state every frame. One that names the same state as from and to is allowed and
            // restarts the clip.
            if (anyState ? ends.to == current_ : ends.from != current_) continue;
            if (Holds(i)) {
                taken = i;
                break;
            }
        }
        if (taken < transitions_.size()) break;
    }
    if (taken == transitions_.size()) return;
    // Only the triggers tested by the transition taken are cleared. A trigger that belongs to
    // another transition stays set and can fire that one on a later frame.
    for (std::size_t i = 0; i < transitions_[taken].conditions.size(); ++i)
        if (const int p = ConditionParameter(taken, i); p >= 0) {
            Parameter& tested = parameters_[static_cast<std::size_t>(p)];
            if (tested.type == AnimatorControllerParameterType::Trigger) tested.b = false;
        }
    // One transition at most is taken per call; those of the new state wait for a later frame,
    // even if they hold already.
    Enter(resolved_[taken].to, 0.0f);
}

void Animator::Update() {
    // A state entered earlier in this frame is left alone until the next one, so neither its clock
    // nor its transitions run yet.
    if (current_ < 0 || enteredFrame_ == Time::frameCount()) return;
    const State& state = states_[static_cast<std::size_t>(current_)];
    float rate = std::max(0.0f, speed);
    if (!state.speedParameter.empty()) {
        // Looked up without a warning, as this runs every frame. A missing float parameter counts
        // as 1 and a negative one as 0: speed 2 with a parameter of 0.5 gives rate 1. At rate 0
        // the clip stands still but transitions are still tested below.
        const Parameter* p = Find(state.speedParameter, AnimatorControllerParameterType::Float, false);
        rate *= p ? std::max(0.0f, p->f) : 1.0f;
    }
    const unsigned generation = generation_;
    // Operations called by events may destroy this animator, so self is tested before any member
    // is read again.
    const Ref<Animator> self(this);
    clock_.Advance(static_cast<double>(Time::deltaTime()) * rate, state.events, [&](const detail::ClipEvent& event) {
        InvokeOnObject(gameObject(), event.operation, event.argument ? &*event.argument : nullptr);
        return self && generation_ == generation;
    });
    // An event that entered a state has already decided where to go, so transitions are not tested
    // on top of it in this frame. If the animator was destroyed, nothing more of it may be
    // touched.
    if (!self || generation_ != generation) return;
    TakeTransitions();
}

}  // namespace engine
