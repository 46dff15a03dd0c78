#pragma once
// A particle effect. Headless no particle is simulated; the system keeps
// whether it plays and for how long, for tests to read and a front end to
// draw.

#include "engine/GameObject.h"

namespace engine {

class ParticleSystem : public Component {
public:
    // Seconds one run of the effect lasts; a looping effect starts over.
    float duration = 5.0f;
    bool loop = true;

    // Starts the effect from its beginning, also when it is playing (a
    // restart). With children, every particle system below the object starts
    // too.
    void Play(bool withChildren = true);
    // Stops emitting at once; with children, those below too.
    void Stop(bool withChildren = true);
    // True from Play until Stop, or until a run that does not loop is over.
    bool isPlaying() const { return playing_; }
    // Seconds into the current run (0 after a Play).
    float time() const { return time_; }
    // How many times Play started it: tells a restart from a run going on.
    int playCount() const { return playCount_; }

    void Update() override;

private:
    template <class Call>
    void ForEach(bool withChildren, Call call);

    bool playing_ = false;
    float time_ = 0.0f;
    int playCount_ = 0;
};

}  // namespace engine
