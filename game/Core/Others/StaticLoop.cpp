#include "Core/Others/StaticLoop.h"

#include "engine/Debug.h"
#include "engine/Time.h"

void StaticLoop::Start() {
    image = GetComponent<engine::Image>();
    if (!image) engine::Debug::LogError("StaticLoop: no Image on \"" + gameObject()->name() + "\"");
    if (frames.empty()) engine::Debug::LogWarning("StaticLoop: no frames set on \"" + gameObject()->name() + "\"");
    Show();
}

void StaticLoop::Update() {
    if (frames.empty() || !image) return;
    if (_time < speed) {
        _time += engine::Time::deltaTime();
    } else {
        // The frame that turns the page adds no time, as the phone did: each
        // picture stays a frame or two longer than `speed`.
        _time = 0.0f;
        ++currentFrame;
        Show();
    }
}

void StaticLoop::Show() {
    if (frames.empty() || !image) return;
    // Also catches a list that shrank under the current picture.
    if (currentFrame < 0 || currentFrame >= static_cast<int>(frames.size())) currentFrame = 0;
    image->SetSprite(frames[static_cast<std::size_t>(currentFrame)]);
}
