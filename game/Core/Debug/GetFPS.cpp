/*
 * Averages the frame rate in a coroutine that Start launches only for the one counter that stays.
 */
#include "Core/Debug/GetFPS.h"

#include <string>

#include "Core/Managers/SettingsManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/UI/Text.h"

void GetFPS::Start() {
    // The search finds this counter too, so one result means it is alone.
    const bool alone = engine::FindObjectsOfType<GetFPS>().size() <= 1;
    if (alone && SettingsManager::Instance()->isDevVersion()) {
        engine::Object::DontDestroyOnLoad(gameObject());
        gb_ui->SetActive(true);
    } else {
        // Not a developer build, or a scene loaded again while the first
        // counter lives on.
        engine::Object::Destroy(gameObject());
        return;
    }
    StartCoroutine(CustomUpdate());
}

engine::Routine GetFPS::CustomUpdate() {
    const engine::EndOfFrame wait;
    for (;;) {
        if (m_timeCounter < m_refreshTime) {
            m_timeCounter += engine::Time::deltaTime();
            ++m_frameCounter;
        } else {
            // 30 frames in 0.5 seconds give 60. The frame that writes the text adds neither its
            // time nor itself, so the average stays even.
            m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
            m_frameCounter = 0;
            m_timeCounter = 0.0f;
            ui->SetText("FPS: " + std::to_string(static_cast<int>(m_lastFramerate)));
        }
        co_await wait;
    }
}
