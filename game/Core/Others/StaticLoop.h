#pragma once

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"

// A flip-book on the object's image: each of `frames` stays `speed` seconds,
// in order, round and round.
class StaticLoop : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<const engine::Sprite>> frames;
    float speed = 0.1f;
    // The object's own image, taken when the component starts.
    engine::Ref<engine::Image> image;
    float _time = 0.0f;
    int currentFrame = 0;

    void Start() override;
    void Update() override;

private:
    void Show();
};
