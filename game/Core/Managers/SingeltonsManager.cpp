#include "Core/Managers/SingeltonsManager.h"

#include "Core/Singeltons/ErrorHandlePopUp.h"
#include "engine/GameObject.h"

void SingeltonsManager::Awake() {
    isInitialized_ = false;
    // A reloaded first scene brings a second holder; the first one already
    // runs the services, so the newcomer removes itself with its copies.
    if (engine::FindObjectsOfType<SingeltonsManager>().size() >= 2) {
        Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
    // Nothing is caught here on purpose: a failing or missing service leaves
    // isInitialized false, so start-up waits instead of running half set up.
    for (const auto& singelton : singeltons) singelton->Initialize();
    for (const auto& manager : managers) manager->Initialize();
    // The records are loaded: the player hears now of any damage they met.
    if (const auto popUp = ErrorHandlePopUp::Instance()) popUp->ShowStoreNotice();
    isInitialized_ = true;
}
