#pragma once
// The engine instance and its frame loop.
//
// One frame (Step), in order: time advances; components not yet started get
// Start; input is sampled; Update; routines waiting a frame, seconds, a
// condition or another routine resume; LateUpdate; UI meshes rebuild; the front
// end draws; routines waiting for the end of the frame resume; destroyed
// objects are freed; a requested scene load happens.
//
// Objects and components are in engine/GameObject.h, routines in
// engine/Routine.h, scenes in engine/SceneManager.h.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PreferenceStore;
namespace internal {
struct EngineParts;
EngineParts* CurrentParts();
}  // namespace internal

enum class FrameStage {
    Idle,
    Start,
    Input,
    Update,
    Routines,
    LateUpdate,
    UiRebuild,
    Draw,
    EndOfFrame,
    Free,
    SceneLoad
};

class Engine {
public:
    struct Options {
        std::filesystem::path dataFolder;
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Loads a scene at once, outside any frame (the first scene of a run).
    void LoadFirstScene(const std::string& name);
    void Step(double dt);

    // Saves the preference store; the normal way out of a run.
    void Shutdown();

    PreferenceStore& Prefs();
    FrameStage stage() const { return stage_; }

    // Front-end and driver hooks.
    std::function<void()> sampleInput;
    std::function<void()> rebuildUi;
    std::function<void()> draw;
    // Called once, at the scene-load stage of the next frame, before the
    // request of that frame is applied (the command line's --scene).
    void BeforeNextSceneLoad(std::function<void()> hook);

    // Runs `callback` on the main thread at a later frame (at the routine
    // stage of the frame `framesLater` after this one), never inside the call
    // that asked: how outside services hand their answers back.
    void Post(std::function<void()> callback, int framesLater = 1);

    // Routines still to be resumed.
    std::size_t RoutineCount() const;

private:
    friend internal::EngineParts* internal::CurrentParts();
    void RunPosted();

    Options options_;
    FrameStage stage_ = FrameStage::Idle;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<internal::EngineParts> parts_;
    struct Posted {
        int frame;
        std::function<void()> callback;
    };
    std::vector<Posted> posted_;
};

}  // namespace engine
