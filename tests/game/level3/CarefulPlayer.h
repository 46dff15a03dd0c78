#pragma once
// A scripted player for the last night, shared by the tests and the benchmark
// of a whole night: it pushes the door whenever Drossa is away, and when she
// comes out turns to her side and holds the light on her head until she is
// driven back. With `collectCupcakes` it first lights every cupcake once.

#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Levels/Level3/EasterEggs/Cupcake.h"
#include "Levels/Level3/Enemies/Drossa.h"
#include "Levels/Level3/Gameplay/GameController.h"
#include "Levels/Level3/Gameplay/Player.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Space/Camera.h"
#include "engine/Space/Transform.h"
#include "engine/Time.h"
#include "support/Pointer.h"
#include "support/TestEngine.h"

namespace level3test {

class CarefulPlayer {
public:
    CarefulPlayer(engine::testing::TestEngine& t, Level3::GameController& game, Level3::Player& player,
                  Level3::Drossa& drossa)
        : t_(t), game_(game), player_(player), drossa_(drossa) {}

    bool collectCupcakes = false;
    // Every touch as a line of the executable's input script.
    std::string script;

    // One decision, which takes a frame or two; false once the night is over.
    bool Act() {
        using View = Level3::Player::State;
        if (game_.gameOver) return false;
        if (player_.busy) return Wait();
        const bool out = drossa_.state != Level3::Drossa::State::None;
        if (pushing_ && (out || WantsCupcakes())) return Let();

        if (out) {
            const View side = drossa_.state == Level3::Drossa::State::Center ? View::Center
                              : drossa_.state == Level3::Drossa::State::Left ? View::Left
                                                                             : View::Right;
            if (player_.state != side) {
                if (lighting_) return Dark();
                return Toward(side);
            }
            if (lighting_) return Wait();
            if (player_.emptyBattery) return Wait();
            const glm::vec3 head = drossa_.drossa->FindChild("Drossa Head")->transform()->position();
            return Light(OnScreen(head));
        }
        if (lighting_) return Dark();

        if (WantsCupcakes()) {
            Level3::Cupcake* next = lit_.size() < 5 ? NextCupcakeInView() : nullptr;
            if (next) {
                // One lit frame marks it; the mark alone collects it.
                lit_.push_back(next->gameObject()->name());
                return Light(OnScreen(next->gameObject()->transform()->position()));
            }
            // A press on a view button lights a frame that would clear the
            // marks: the lit ones are left to be collected first.
            if (Waiting()) return Wait();
            if (player_.state != View::Front && static_cast<int>(player_.state) > visited_)
                visited_ = static_cast<int>(player_.state);
            if (WantsCupcakes()) return Toward(static_cast<View>(visited_ + 1));
        }
        if (player_.state != View::Front) return Toward(View::Front);
        if (!pushing_) {
            pushing_ = true;
            Record("down Push");
            engine::testing::Press(t_, "Push");
            return true;
        }
        return Wait();
    }

private:
    bool Wait() {
        t_.Step();
        return true;
    }
    bool Click(const std::string& control) {
        Record("click " + control);
        // The view buttons share names between views: the shown one is meant.
        engine::testing::Click(t_, engine::GameObject::Find(control));
        return true;
    }
    bool Toward(Level3::Player::State view) {
        using View = Level3::Player::State;
        const View at = player_.state;
        if (at != View::Center) return Click("To Center");
        return Click(view == View::Front ? "To Front" : view == View::Left ? "To Left" : "To Right");
    }
    bool Let() {
        pushing_ = false;
        Record("up Push");
        engine::testing::Release(t_, "Push");
        return true;
    }
    bool Light(glm::vec2 at) {
        lighting_ = true;
        Record(Pointer(at, "down"));
        engine::testing::PressAt(t_, at);
        return true;
    }
    bool Dark() {
        lighting_ = false;
        const glm::vec2 at = engine::Input::pointerPosition();
        Record(Pointer(at, "up"));
        engine::testing::ReleaseAt(t_, at);
        return true;
    }

    static glm::vec2 OnScreen(glm::vec3 world) { return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world)); }
    static std::string Pointer(glm::vec2 at, const char* state) {
        char line[96];
        std::snprintf(line, sizeof line, "pointer %.3f %.3f %s", at.x, at.y, state);
        return line;
    }

    bool Tried(const std::string& name) const {
        for (const auto& n : lit_)
            if (n == name) return true;
        return false;
    }
    // In front of the camera and not yet lit.
    Level3::Cupcake* NextCupcakeInView() const {
        if (player_.state == Level3::Player::State::Front) return nullptr;
        for (Level3::Cupcake* c : engine::FindObjectsOfType<Level3::Cupcake>()) {
            if (Tried(c->gameObject()->name())) continue;
            const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(c->gameObject()->transform()->position());
            if (p.z > 0.0f && p.x > 0.0f && p.x < engine::Input::kCanvasWidth && p.y > 0.0f &&
                p.y < engine::Input::kCanvasHeight)
                return c;
        }
        return nullptr;
    }
    bool Waiting() const {
        for (Level3::Cupcake* c : engine::FindObjectsOfType<Level3::Cupcake>())
            if (Tried(c->gameObject()->name())) return true;
        return false;
    }
    // Center, Left, then Right: each view is looked round once.
    bool WantsCupcakes() const { return collectCupcakes && ((lit_.size() < 5 && visited_ < 3) || Waiting()); }

    // At the time the touch is fed, before the frame that samples it, as the
    // executable feeds a due line.
    void Record(const std::string& action) {
        char at[64];
        std::snprintf(at, sizeof at, "%.17g", engine::Time::timeAsDouble());
        script += std::string(at) + " " + action + "\n";
    }

    engine::testing::TestEngine& t_;
    Level3::GameController& game_;
    Level3::Player& player_;
    Level3::Drossa& drossa_;
    bool pushing_ = false;
    bool lighting_ = false;
    int visited_ = 0;
    std::vector<std::string> lit_;
};

}  // namespace level3test
