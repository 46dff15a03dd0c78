#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"

// Works around a fault of some phones' graphics processors (PowerVR GE8320
// and GE8322) by flushing the graphics queue at the end of every frame; on
// any other device it removes itself.
class TryFixA12 : public engine::Behaviour {
public:
    static void RegisterOperations();
    void Start() override;

private:
    engine::Routine StartRoutine();
    engine::Routine CallGLFlushAtEndOfFrames();
};
