#pragma once
// Looks at one frame as the window draws it and finds what a player could
// not use: text outside its box, too small or too faint against what lies
// under it, controls that cover each other, full-screen overlays that leave
// part of the canvas bare, images drawn as bare white rectangles, and
// full-screen pictures tinted nearly to black.
//
// It reads the engine's UI tree and the window's own text layout, and draws
// the frame offscreen at a window's size (the canvas's own by default, one
// window pixel per canvas pixel) to see what lies under each text.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/RichText.h"

namespace engine {
class GameObject;
}

namespace frontend {

struct LayoutFault {
    enum class Kind { Overflow, TooSmall, LowContrast, Overlap, OverlayShort, WhiteImage, DimPicture };
    Kind kind;
    // The object's path in the hierarchy, "Canvas/Window/Title".
    std::string path;
    // What was measured, for the reader of a failure.
    std::string detail;
};

const char* KindName(LayoutFault::Kind kind);
std::string ObjectPath(const engine::GameObject* object);

// WCAG's figure for body text.
constexpr float kMinimumContrast = 4.5f;
// A picture over the whole canvas drawn darker than this share of its own
// brightness shows the player a black screen.
constexpr float kMinimumPictureBrightness = 1.0f / 3.0f;

class LayoutCheck {
public:
    // Null, with `error` set, when the font or the offscreen picture cannot
    // be had. The frame is drawn as a window of `width` by `height` pixels
    // draws it: the canvas scaled to fit and centred.
    static std::unique_ptr<LayoutCheck> Open(std::string& error, int width = 1920, int height = 1080);
    ~LayoutCheck();
    LayoutCheck(const LayoutCheck&) = delete;
    LayoutCheck& operator=(const LayoutCheck&) = delete;

    // The engine's current state, as the window would draw it now. The
    // texts are switched off and on again to see what lies under them.
    std::vector<LayoutFault> Run();

    // The last frame Run drew, as PNG.
    bool SavePicture(const std::filesystem::path& file, std::string& error) const;

private:
    struct Impl;
    explicit LayoutCheck(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Faults as lines "scene / state: kind at path (detail)", one a line.
std::string Describe(const std::string& scene, const std::string& state, const std::vector<LayoutFault>& faults);

}  // namespace frontend
