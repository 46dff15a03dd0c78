#pragma once
// Scenes are code: a builder function registered under the scene's name
// creates its objects, sets their values and wires their references.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SceneData {
    std::string name;
    int handle = 0;
    bool kept = false;  // the DontDestroyOnLoad scene
};

// A background load. `progress` stops at exactly 0.9 while activation is held
// back; `isDone` turns true only once the scene has been activated.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    double startedAt = 0.0;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    static std::vector<std::string> RegisteredScenes();

    // Takes effect at the end of the frame; the last request of a frame wins.
    // An unknown name is logged and changes nothing.
    static void LoadScene(const std::string& name);
    // Unknown name: logged, returns null.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Name of the scene last activated ("" before any).
    static std::string GetActiveSceneName();

    // How long a background load takes before it reaches 0.9, in game seconds.
    static void SetBackgroundLoadSeconds(double seconds);
    static double BackgroundLoadSeconds();
};

}  // namespace engine
