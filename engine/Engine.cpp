/*
 * Builds the running engine, drives its frames and tears it down. The constructor registers the
 * single instance, loads the preferences and creates the parts; Step then takes those parts
 * through one frame in a fixed order, keeping stage_ in step. Other engine code reaches the parts
 * through CurrentParts, which follows g_current. Callbacks given to Post wait in posted_ until
 * RunPosted finds their frame has come.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/StateHolders.h"
#include "engine/Time.h"
#include "engine/UI/Graphic.h"
#include "engine/internal/EngineParts.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

// Null until the constructor has built the parts and again once the destructor resets them, so
// callers must check.
internal::EngineParts* internal::CurrentParts() { return g_current ? g_current->parts_.get() : nullptr; }

Engine::Engine(Options options) : options_(std::move(options)) {
    if (g_current) throw std::logic_error("only one engine may run at a time");
    g_current = this;
    Time::Reset();
    ResetStateHolders();
    prefs_ = std::make_unique<PreferenceStore>(options_.dataFolder);
    prefs_->Load();
    PlayerPrefs::Bind(prefs_.get());
    parts_ = std::make_unique<internal::EngineParts>(stage_);
}

// g_current stays set to the end so that the components' last calls can still reach the parts.
// PlayerPrefs lets go of the store before prefs_ is destroyed, which happens after this body.
// Nothing is saved here; Shutdown does that.
Engine::~Engine() {
    // Everything dies with the engine; components get their last calls.
    parts_->objects.DestroyAll();
    parts_->routines.Clear();
    parts_->objects.Clear();
    parts_.reset();
    PlayerPrefs::Bind(nullptr);
    g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

PreferenceStore& Engine::Prefs() { return *prefs_; }

void Engine::Shutdown() { prefs_->Save(); }

void Engine::LoadFirstScene(const std::string& name) { parts_->scenes.LoadFirst(name); }

void Engine::BeforeNextSceneLoad(std::function<void()> hook) { parts_->scenes.BeforeNextLoad(std::move(hook)); }

std::size_t Engine::RoutineCount() const { return parts_->routines.Count(); }

void Engine::Post(std::function<void()> callback, int framesLater) {
    // At least one frame ahead: at frame 10, framesLater 0 or 1 gives 11, and 3 gives 13.
    posted_.push_back({Time::frameCount() + std::max(1, framesLater), std::move(callback)});
}

void Engine::RunPosted() {
    if (posted_.empty()) return;
    std::vector<Posted> due;
    std::vector<Posted> later;
    // Split before anything runs, because a callback may call Post and grow posted_; what it adds
    // waits for a later frame.
    for (auto& p : posted_) (p.frame <= Time::frameCount() ? due : later).push_back(std::move(p));
    posted_ = std::move(later);
    for (auto& p : due) {
        // Guarded one by one, so a callback that throws does not keep the others from running.
        try {
            p.callback();
        } catch (...) {
            LogCurrentException("Engine.PostedCallback");
        }
    }
}

void Engine::Step(double dt) {
    internal::EngineParts& parts = *parts_;
    Time::Advance(dt);
    stage_ = FrameStage::Start;
    parts.objects.RunStarts();
    stage_ = FrameStage::Input;
    Input::Sample();
    if (sampleInput) sampleInput();
    stage_ = FrameStage::Update;
    parts.objects.RunUpdates(false);
    stage_ = FrameStage::Routines;
    RunPosted();
    parts.routines.Run(false);
    stage_ = FrameStage::LateUpdate;
    parts.objects.RunUpdates(true);
    stage_ = FrameStage::UiRebuild;
    Graphic::RebuildDirtyGraphics();
    if (rebuildUi) rebuildUi();
    stage_ = FrameStage::Draw;
    if (draw) draw();
    stage_ = FrameStage::EndOfFrame;
    parts.routines.Run(true);
    stage_ = FrameStage::Free;
    parts.routines.FreeFinished();
    parts.objects.FreeDead();
    stage_ = FrameStage::SceneLoad;
    parts.scenes.Apply();
    stage_ = FrameStage::Idle;
}

}  // namespace engine
