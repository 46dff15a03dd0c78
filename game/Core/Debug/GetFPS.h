#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

// The developers' frame-rate counter: in a developer build the first one
// stays across scene loads and shows "FPS: " and the rate about twice a
// second; anywhere else it removes itself.
class GetFPS : public engine::Behaviour {
public:
    int m_frameCounter = 0;
    float m_timeCounter = 0.0f;
    float m_lastFramerate = 0.0f;
    float m_refreshTime = 0.5f;
    engine::Ref<engine::Text> ui;
    engine::Ref<engine::GameObject> gb_ui;

    void Start() override;

private:
    engine::Routine CustomUpdate();
};
