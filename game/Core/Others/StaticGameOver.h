#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class RawImage;
class Sprite;
class Text;
class VideoPlayer;
}  // namespace engine

// The game-over screen of a level: a burst of static over the level, then the
// cause of death, a hint with its picture, and retry or exit.
class StaticGameOver : public engine::Behaviour {
public:
    struct GameOverBackgrounds {
        std::string id;
        std::shared_ptr<const engine::Sprite> sprite;
    };

    // The screen of the level scene that is loaded now.
    static engine::Ref<StaticGameOver> Instance() { return instance_; }

    engine::Ref<engine::VideoPlayer> video;
    engine::Ref<engine::RawImage> render;
    engine::Ref<engine::GameObject> GameOverMenu;
    engine::Ref<engine::GameObject> NoClick;
    engine::Ref<engine::Text> DiedByTXT;
    engine::Ref<engine::Text> HowToTXT;
    engine::Ref<engine::Image> Backgound;
    std::vector<GameOverBackgrounds> backgrounImages;
    std::string levelToRestart;

    // How long the static may take to get ready before the menu comes without it.
    static constexpr float kPrepareTimeout = 5.0f;

    static void RegisterOperations();
    void Awake() override;

    void Play(const std::string& levelName, const std::string& diedByID, const std::string& howToID,
              std::vector<engine::Ref<engine::GameObject>> toDisable = {});
    void RestartLevel();
    void ExitToMainMenu();

private:
    std::shared_ptr<const engine::Sprite> GetImage(const std::string& id) const;
    engine::Routine Secuencial(std::vector<engine::Ref<engine::GameObject>> toDisable);

    static inline engine::Ref<StaticGameOver> instance_;
    bool videoFailed_ = false;
    int errorToken_ = 0;
};
