#pragma once
// The engine's own: the parts the frame loop drives, reached by the public
// classes (GameObject, Behaviour, SceneManager, ...) that stand in front of
// them. Not included by game code.

#include "engine/internal/ObjectRegistry.h"
#include "engine/internal/RoutineScheduler.h"
#include "engine/internal/SceneLoader.h"

namespace engine {

enum class FrameStage;

namespace internal {

struct EngineParts {
    explicit EngineParts(FrameStage& stage) : routines(stage), objects(routines), scenes(objects, routines, stage) {}

    RoutineScheduler routines;
    ObjectRegistry objects;
    SceneLoader scenes;
};

// The running engine's parts; null with no engine.
EngineParts* CurrentParts();

}  // namespace internal
}  // namespace engine
