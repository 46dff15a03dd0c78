/*
 * Turns the stored progress into unlocked entries and paints each entry's title, picture and play
 * button to match. Start raises the unlocked flags and then repaints; OnEnable only repaints, so
 * it picks up a change of language but not newer progress. A press on an entry's button loads its
 * scene through the loading screen.
 */
#include "Levels/MainMenu/SelectLevelMenu.h"

#include <algorithm>

#include "Core/Managers/SaveDataManager.h"
#include "Core/Managers/SettingsManager.h"
#include "Core/Singeltons/LoadingScreen.h"
#include "engine/UI/Button.h"
#include "engine/UI/Color.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"

namespace Gloamwick::OtherLevels {
namespace {

// A locked picture is dimmed to this grey.
constexpr float kLockedGrey = 100.0f / 255.0f;

void PlayScene(const std::string& sceneName) { LoadingScreen::Instance()->Play(sceneName, true); }

}  // namespace

std::string SelectLevelMenu::LevelItem::Title::Get() const {
    return SettingsManager::Instance()->settings().language == SettingsManager::Settings::Language::Spanish ? spanish
                                                                                                            : english;
}

void SelectLevelMenu::LevelItem::Reload() {
    // Only what code attached goes; the scene's own bindings stay.
    playUI->onClick.RemoveAllListeners();
    if (unlocked) {
        titleUI->SetText(levelName.Get());
        imageUI->SetSprite(levelImage);
        imageUI->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        playUI->gameObject()->SetActive(true);
        // The scene name is copied into the listener, so a press does not reach back into this
        // entry. As the listeners were cleared first, repeated reloads still leave one load per
        // press.
        playUI->onClick.AddListener([scene = sceneName] { PlayScene(scene); });
    } else {
        titleUI->SetText("??????");
        imageUI->SetSprite(lockedImage);
        imageUI->SetColor({kLockedGrey, kLockedGrey, kLockedGrey, 1.0f});
        playUI->gameObject()->SetActive(false);
    }
}

void SelectLevelMenu::LevelItem::Play() { PlayScene(sceneName); }

void SelectLevelMenu::ReloadLevels() {
    for (LevelItem& item : levels) item.Reload();
}

void SelectLevelMenu::OnEnable() { ReloadLevels(); }

void SelectLevelMenu::Start() {
    const int saved = SaveDataManager::Instance()->saveData.SavedLevelNormal;
    // However high the stored level, it reaches no further than the list.
    const int reached = std::min(saved, static_cast<int>(levels.size()));
    const bool everything = SettingsManager::Instance()->isDevVersion();
    // With 5 entries, a stored level of 3 unlocks entries 1 to 3, and a stored 9 is cut to 5.
    // Flags are only raised here, never cleared.
    for (int k = 1; k <= static_cast<int>(levels.size()); ++k)
        if (k <= reached || everything) levels[static_cast<std::size_t>(k - 1)].unlocked = true;
    ReloadLevels();
}

}  // namespace Gloamwick::OtherLevels
