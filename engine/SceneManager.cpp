/*
 * Keeps scene builders by name and switches between scenes. The static functions hand requests to
 * the current engine's loader, which only notes them; Apply carries them out later, a plain
 * request ahead of the background loads. Both kinds end in LoadNow, which clears everything but
 * the kept scene and then runs the builder. The registry and the background load time are shared
 * by the whole process, while scenes and pending requests belong to one loader.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/internal/EngineParts.h"

namespace engine {
namespace {

std::map<std::string, SceneManager::Builder>& SceneRegistry() {
    // Created on first use, so a scene can be registered during static initialisation, whatever
    // order the files initialise in.
    static std::map<std::string, SceneManager::Builder> registry;
    return registry;
}

double g_backgroundLoadSeconds = 0.5;

bool Known(const std::string& name) {
    if (SceneManager::HasScene(name)) return true;
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    // Registering a name again replaces its builder.
    SceneRegistry()[name] = std::move(builder);
}
bool SceneManager::HasScene(const std::string& name) { return SceneRegistry().contains(name); }
std::vector<std::string> SceneManager::RegisteredScenes() {
    std::vector<std::string> names;
    // The map is sorted, so names come out in alphabetical order, not in order of registration.
    for (const auto& [name, builder] : SceneRegistry()) names.push_back(name);
    return names;
}
void SceneManager::LoadScene(const std::string& name) {
    if (internal::EngineParts* parts = internal::CurrentParts()) parts->scenes.Request(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    internal::EngineParts* parts = internal::CurrentParts();
    return parts ? parts->scenes.RequestAsync(name) : nullptr;
}
std::string SceneManager::GetActiveSceneName() {
    internal::EngineParts* parts = internal::CurrentParts();
    return parts ? parts->scenes.ActiveName() : std::string();
}
// Zero is the floor, and AdvanceAsyncLoads takes it to mean loaded at once.
void SceneManager::SetBackgroundLoadSeconds(double seconds) { g_backgroundLoadSeconds = std::max(0.0, seconds); }
double SceneManager::BackgroundLoadSeconds() { return g_backgroundLoadSeconds; }

namespace internal {

SceneLoader::SceneLoader(ObjectRegistry& objects, RoutineScheduler& routines, FrameStage& stage)
    : objects_(objects), routines_(routines), stage_(stage) {
    // LoadNow spares this scene, so kept_ stays valid for as long as the loader lives.
    auto kept = std::make_unique<SceneData>();
    kept->name = "DontDestroyOnLoad";
    kept->handle = nextHandle_++;
    kept->kept = true;
    kept_ = kept.get();
    scenes_.push_back(std::move(kept));
    objects_.SetScenes(active_, kept_);
}

SceneLoader::~SceneLoader() = default;

const std::string& SceneLoader::ActiveName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return active_ ? active_->name : none;
}

void SceneLoader::Request(const std::string& name) {
    // An unknown name leaves an earlier valid request of the same frame in place.
    if (Known(name)) pendingLoad_ = name;
}

std::shared_ptr<AsyncOperation> SceneLoader::RequestAsync(const std::string& name) {
    if (!Known(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->startedAt = Time::timeAsDouble();
    // The caller and the loader share this object: the caller can hold back activation through it
    // while the loader updates its progress.
    asyncLoads_.push_back(op);
    return op;
}

void SceneLoader::LoadFirst(const std::string& name) {
    if (Known(name)) LoadNow(name);
}

void SceneLoader::AdvanceAsyncLoads() {
    std::string activate;
    for (auto& op : asyncLoads_) {
        const double duration = SceneManager::BackgroundLoadSeconds();
        const double elapsed = Time::timeAsDouble() - op->startedAt;
        const bool loaded = duration <= 0.0 || elapsed + kTimeTolerance >= duration;
        // With a duration of 0.5 and 0.2 seconds elapsed this gives 0.9 * 0.2 / 0.5 = 0.36. A zero
        // duration counts as loaded above and never reaches the division.
        op->progress = loaded ? 0.9f : static_cast<float>(0.9 * elapsed / duration);
        if (loaded && op->allowSceneActivation && activate.empty()) activate = op->sceneName;
    }
    if (activate.empty()) return;
    // Only the first ready load activates this frame; the others wait for theirs.
    auto it = std::find_if(asyncLoads_.begin(), asyncLoads_.end(), [&](const auto& op) {
        // The name alone is not enough: the same scene may be requested twice with the earlier
        // request still held back. These tests match the loop's, so a load is always found.
        return op->sceneName == activate && op->progress >= 0.9f && op->allowSceneActivation;
    });
    std::shared_ptr<AsyncOperation> op = *it;
    // Erased before the build, because a builder may start another background load and so
    // invalidate the iterator. The local pointer keeps the operation alive.
    asyncLoads_.erase(it);
    LoadNow(activate);
    op->progress = 1.0f;
    op->isDone = true;
}

void SceneLoader::Apply() {
    // Moved out first, so a hook added by a running hook waits for the next Apply instead of
    // changing the list being walked.
    auto hooks = std::move(beforeLoad_);
    beforeLoad_.clear();
    for (auto& hook : hooks) hook();
    // Checked after the hooks, so a scene that a hook requests is loaded in this same pass.
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        // Cleared before loading, so a request made by the builder itself survives until the next
        // Apply.
        pendingLoad_.clear();
        LoadNow(name);
        // Background loads lose no time by being skipped here, as their progress is worked out
        // from their start time.
        return;
    }
    AdvanceAsyncLoads();
}

void SceneLoader::LoadNow(const std::string& name) {
    // A copy, so the builder stays intact if its name is registered again while it runs. The
    // lookup throws for an unknown name, hence the Known checks in the callers.
    const auto builder = SceneRegistry().at(name);
    const FrameStage before = stage_;
    stage_ = FrameStage::SceneLoad;
    // The old scene goes first, whole, before anything of the new one exists.
    objects_.DestroyAllBut(kept_);
    routines_.FreeFinished();
    objects_.FreeDead();
    // Until active_ is set again below it may point at an erased scene, so nothing in between may
    // read it.
    std::erase_if(scenes_, [&](const std::unique_ptr<SceneData>& s) { return s.get() != kept_; });

    auto scene = std::make_unique<SceneData>();
    scene->name = name;
    scene->handle = nextHandle_++;
    SceneData* raw = scene.get();
    scenes_.push_back(std::move(scene));
    active_ = raw;
    objects_.SetScenes(active_, kept_);

    objects_.BeginBuilding(raw);
    try {
        builder();
    } catch (const std::exception& e) {
        // The scene stays active with whatever was built before the exception, and EndBuilding
        // still runs.
        Debug::LogError("Scene '" + name + "' could not be built: " + e.what());
    }
    objects_.EndBuilding();
    Debug::Trace("scene loaded: " + name);
    stage_ = before;
}

}  // namespace internal
}  // namespace engine
