#include "Levels/PreLoad/SettingsAwake.h"

#include "Core/Managers/SingeltonsManager.h"
#include "engine/GC.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

namespace Gloamwick::OtherLevels {

void SettingsAwake::Start() {
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    StartCoroutine(LoadSceneAsync());
}

engine::Routine SettingsAwake::LoadSceneAsync() {
    const engine::Ref<SingeltonsManager> holder(engine::FindObjectOfType<SingeltonsManager>());
    // Checked in this very frame first: a holder that is already up costs no wait.
    while (holder && !holder->isInitialized()) co_await engine::NextFrame{};
    engine::SceneManager::LoadScene(kIntroScene);
}

}  // namespace Gloamwick::OtherLevels
