#pragma once
// The desktop front end: a window (or an offscreen picture of one) showing
// the engine's state and the mouse as the player's finger (the sound is
// SoundOutput's). The engine and the game never see SDL; this header does
// not either.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/UI/Color.h"

namespace frontend {

// A display server to open a window on (X11 or Wayland, or a video
// driver SDL is told to use).
bool HasDisplay();

class Frontend {
public:
    struct Options {
        // Off: an offscreen picture of the window's size, no display needed.
        bool window = true;
        bool fullscreen = false;
        int width = 1280;
        int height = 720;
        // Off for a virtual clock, which steps as fast as frames are drawn.
        bool vsync = true;
    };

    // Null, with `error` set, when the window or its font cannot be had.
    static std::unique_ptr<Frontend> Open(const Options& options, std::string& error);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // The window's events into the engine's input, through the same pointer
    // path the scripted input takes: the mouse's first button (and touches,
    // which SDL hands on as that button) is the finger, Return the key the
    // game reads. Closing the window asks the game to quit. A window that
    // loses the focus lets go of a held finger; a minimised one pauses the
    // game, its sound included, until it is shown again.
    void HandleEvents();
    // The window is minimised: the loop takes no steps.
    bool paused() const;
    // Sleeps until the window has an event, or `milliseconds` have passed.
    void WaitForEvents(int milliseconds);

    // Draws the engine's state and shows it; writes the screenshots that
    // are due by now.
    void Draw();

    // Writes the picture as PNG at the first drawn frame whose game time has
    // reached `at` seconds.
    void AddScreenshot(std::filesystem::path file, double at);
    // A screenshot is due by now (an offscreen run draws only then).
    bool ScreenshotDue() const;
    // The screenshots (file, game time) whose time has not come.
    std::vector<std::pair<std::filesystem::path, double>> PendingScreenshots() const;
    // True when every screenshot so far was written.
    bool ScreenshotsOk() const { return screenshotsOk_; }

private:
    struct Impl;
    explicit Frontend(std::unique_ptr<Impl> impl);
    void WriteDueScreenshots();

    std::unique_ptr<Impl> impl_;
    struct Shot {
        std::filesystem::path file;
        double at;
        bool done = false;
    };
    std::vector<Shot> shots_;
    bool screenshotsOk_ = true;
};

// A decoded picture, for tests and tools that check what was drawn.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    engine::Color32 At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};
std::optional<Picture> LoadPng(const std::filesystem::path& file, std::string& error);

}  // namespace frontend
