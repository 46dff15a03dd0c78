#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
class FadeSystem;

namespace Gloamwick::OtherLevels {

// The loading scene: frees memory, shows a random picture, loads the scene the
// hand-off stored in the background and lets it appear only once the screen
// is black, after a minimum stay.
class LoadingScreenInstance : public engine::Behaviour {
public:
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> percentageTxT;
    std::vector<std::shared_ptr<const engine::Sprite>> loadingScreens;
    engine::Ref<FadeSystem> fadeSystem;
    std::string sceneName;

    bool loaded() const { return loaded_; }

    void Start() override;

    static constexpr const char* kDefaultScene = "Pre Main Menu";
    static constexpr const char* kFallbackScene = "Main Menu";

private:
    engine::Routine LoadSceneAsync();

    bool loaded_ = false;
};

}  // namespace Gloamwick::OtherLevels
