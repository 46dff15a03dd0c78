#pragma once
// The engine's own: the loaded scenes and the loads asked for, applied at
// the frame's scene-load stage. Not for game code, which asks through
// SceneManager.

#include "engine/internal/EngineOnly.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AsyncOperation;
struct SceneData;
enum class FrameStage;

namespace internal {

class ObjectRegistry;
class RoutineScheduler;

class SceneLoader {
public:
    SceneLoader(ObjectRegistry& objects, RoutineScheduler& routines, FrameStage& stage);
    ~SceneLoader();

    void Request(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestAsync(const std::string& name);
    void BeforeNextLoad(std::function<void()> hook) { beforeLoad_.push_back(std::move(hook)); }
    // At once, outside any frame (the first scene of a run).
    void LoadFirst(const std::string& name);
    // The frame's scene-load stage.
    void Apply();
    const std::string& ActiveName() const;

private:
    void LoadNow(const std::string& name);
    void AdvanceAsyncLoads();

    ObjectRegistry& objects_;
    RoutineScheduler& routines_;
    FrameStage& stage_;
    std::vector<std::unique_ptr<SceneData>> scenes_;
    SceneData* active_ = nullptr;
    SceneData* kept_ = nullptr;
    int nextHandle_ = 1;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::vector<std::function<void()>> beforeLoad_;
};

}  // namespace internal
}  // namespace engine
