#pragma once
// A state machine of named states, each playing one clip of a known length,
// with float, int, bool and trigger parameters and animation events. Headless:
// it keeps the state the game set (current state, time through it, parameter
// values) for tests to read and a front end to draw; the events call the
// object's operations by name (engine/Operations.h).

#include <optional>
#include <string>
#include <vector>

#include "engine/ClipClock.h"
#include "engine/GameObject.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test on a parameter: If / IfNot on a bool or trigger, Greater / Less on a
// float or int, Equals / NotEqual on an int.
struct AnimatorCondition {
    AnimatorConditionMode mode;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (never into the state it is in)
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // When set, the transition also waits until the state's normalised time
    // reaches exitTime (1: the clip's end).
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

class Animator : public Behaviour {
public:
    // Playback rate of every state; 0 holds the state, negative is treated as 0.
    float speed = 1.0f;

    // ---- Set up by the scene builder.
    // Parameters are declared, as in an animator controller: using a name that
    // was not declared with that type is a warning and changes nothing.
    void AddFloat(const std::string& name, float value = 0.0f);
    void AddInteger(const std::string& name, int value = 0);
    void AddBool(const std::string& name, bool value = false);
    void AddTrigger(const std::string& name);
    // The first state added is the default one: it is current from then on,
    // as if played, until something else plays.
    void AddState(const std::string& name, float lengthSeconds, bool loop = false);
    // An event at 0..length seconds of the state's clip; outside that range, or
    // on an unknown state, a warning and nothing is added.
    void AddEvent(const std::string& stateName, float timeSeconds, const std::string& operationName,
                  std::optional<std::string> argument = std::nullopt);
    // The state's rate is further multiplied by this float parameter.
    void SetStateSpeedParameter(const std::string& stateName, const std::string& floatParameter);
    // Checked once per frame after the clip moved on, in the order added, the
    // any-state ones first; the first that holds is taken and consumes the
    // triggers it tested. A transition with neither a condition nor an exit
    // time is refused with a warning.
    void AddTransition(AnimatorTransition transition);

    // ---- Parameters.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // ---- Playback.
    // Enters the state at normalizedTime (clamped to 0..1), even when it is
    // the current one. An unknown state is a warning and nothing changes. The
    // clip's clock starts with the next frame's update: its time is the engine
    // time passed since the call, times the speed.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    // The same on a layer of the controller. The animator has one layer, the
    // base layer 0; -1 means the state's own layer, which is that one. Any
    // other layer is a warning and nothing changes.
    void Play(const std::string& stateName, int layer, float normalizedTime = 0.0f);
    static constexpr int layerCount = 1;
    // Empty before any state was added.
    const std::string& CurrentStateName() const;
    // Passes through the current state's clip: 0 at its start, 1 at the end
    // of a clip that does not loop (and there it stays); a looping clip keeps
    // counting (1.5 is half-way through the second loop).
    float NormalizedTime() const;
    // The current state has not reached the end of its clip; a looping state
    // is always playing.
    bool IsPlaying() const;
    bool IsFinished() const { return !CurrentStateName().empty() && !IsPlaying(); }
    bool HasState(const std::string& name) const;
    // 0 with a warning for an unknown state.
    float StateLength(const std::string& name) const;

    void Update() override;

private:
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct State {
        std::string name;
        float length;
        bool loop;
        std::string speedParameter;
        std::vector<detail::ClipEvent> events;
    };

    Parameter* Find(const std::string& name, AnimatorControllerParameterType type, bool warn);
    const Parameter* Find(const std::string& name, AnimatorControllerParameterType type, bool warn) const;
    void Declare(const std::string& name, AnimatorControllerParameterType type, float f, int i, bool b);
    int StateIndex(const std::string& name) const;
    void Enter(int state, float normalizedTime);
    int ConditionParameter(std::size_t transition, std::size_t condition) const;
    bool Holds(std::size_t transition) const;
    void TakeTransitions();

    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<AnimatorTransition> transitions_;
    // Beside each transition: its states by index (from -1: any state), and the
    // parameter each condition tests, once found (-1 until then).
    struct Resolved {
        int from;
        int to;
        std::vector<int> parameters;
    };
    mutable std::vector<Resolved> resolved_;
    int current_ = -1;
    detail::ClipClock clock_;
    int enteredFrame_ = -1;
    unsigned generation_ = 0;  // bumped by every Enter, so a pass can tell it was cut short
};

}  // namespace engine
