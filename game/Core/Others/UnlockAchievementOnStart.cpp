/*
 * Hands the listed ids, in list order, to the shared GPGSManager.
 */
#include "Core/Others/UnlockAchievementOnStart.h"

#include "Core/Managers/GPGSManager.h"

void UnlockAchievementOnStart::Start() {
    for (const auto& id : ids) GPGSManager::Instance()->UnlockAchievement(id);
}
