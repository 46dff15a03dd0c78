#pragma once
// Draws into an SDL renderer what it is asked to, letterboxed to the output:
// the views' shapes in canvas coordinates, and the UI canvas of 1920 by 1080
// reference pixels in hierarchy order. What a frame holds and in which order
// is FrameDrawing's to say.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/UI/Color.h"
#include "frontend/AssetIndex.h"
#include "frontend/BackdropCache.h"
#include "frontend/DrawItem.h"
#include "frontend/FillPictures.h"
#include "frontend/PictureCache.h"
#include "frontend/PosePictures.h"
#include "frontend/ScaledPictures.h"
#include "frontend/TextRenderer.h"

namespace engine {
class GameObject;
class Graphic;
class RawImage;
class Selectable;
class Sprite;
class VideoPlayer;
}  // namespace engine

namespace frontend {

// The DejaVu font of Debian's fonts-dejavu-core; empty, with `error` set,
// when it is not installed.
std::filesystem::path FindFont(bool bold, std::string& error);

class Painter {
public:
    Painter(SDL_Renderer* renderer, const AssetIndex& assets, const std::filesystem::path& font,
            const std::filesystem::path& boldFont);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts a frame at the output's size: the canvas fitted to it and
    // clipped to, the output cleared first unless `clear` is false (a view
    // that paints every pixel).
    void BeginFrame(bool clear);
    // The UI canvas in drawing order, the subtrees marked in the world left
    // out. With `keepBackdrop` (nothing drawn under the UI) everything up to
    // a window's veil comes from a kept picture while none of it changes.
    void DrawCanvas(bool keepBackdrop);
    // Ends a frame: the caches drop what was not asked for in a while; does
    // not present.
    void EndFrame();
    // Draws a raw image that shows a video's picture (its clip at its time
    // over the image's rectangle); without one, such an image is not drawn.
    using VideoDrawer = std::function<void(const engine::RawImage&, const engine::VideoPlayer&, glm::vec2 pivot)>;
    void SetVideoDrawer(VideoDrawer draw) { drawVideo_ = std::move(draw); }

    // ---- For the views: canvas coordinates (origin bottom-left).
    SDL_FPoint ToScreen(glm::vec2 canvas) const;
    // Window pixels per canvas pixel, insets included.
    float scale() const { return scale_ * insetScale_; }
    // A UI subtree that lives in the space (a screen on a desk): the canvas
    // pass leaves it out, and a view draws it where it stands with DrawInset.
    void MarkInWorld(const engine::GameObject* root);
    // Draws the subtree's full canvas squeezed into [min, max].
    void DrawInset(engine::GameObject* root, glm::vec2 min, glm::vec2 max);
    // The subtrees drawn squeezed this frame, and where: a canvas point p of
    // one shows at min + p * scale.
    struct Inset {
        const engine::GameObject* root;
        glm::vec2 min;
        float scale;
    };
    const std::vector<Inset>& insets() const { return insets_; }
    // The subtrees the canvas pass left out this frame.
    const std::vector<const engine::GameObject*>& inWorld() const { return inWorld_; }
    const AssetIndex& assets() const { return assets_; }
    SDL_Renderer* renderer() const { return renderer_; }
    TextRenderer& text() { return text_; }
    // A convex polygon with a colour per corner.
    void Polygon(const std::vector<glm::vec2>& corners, const std::vector<engine::Color32>& colors);
    void Polygon(const std::vector<glm::vec2>& corners, engine::Color32 color);
    void Rect(glm::vec2 min, glm::vec2 max, engine::Color32 color) {
        Polygon({min, {min.x, max.y}, max, {max.x, min.y}}, color);
    }
    // Draws what `draw` draws, from a picture made the first time: for the
    // views' still backgrounds, which cost the software renderer dearly.
    void Cached(const std::string& key, const std::function<void()>& draw);
    // Makes the picture `Cached` will copy under `key` now, ahead of the frame
    // that first needs it.
    void Prepare(const std::string& key, const std::function<void()>& draw);
    const PictureCache& pictures() const { return pictures_; }
    // Draws what `draw` draws within [min, max] on the canvas, from a kept
    // picture of the pose `key` names wholly (PosePictures' rule): for the
    // close-ups of the characters. Only for opaque drawings: the picture is
    // blended over what lies under it.
    void Pose(const std::string& key, glm::vec2 min, glm::vec2 max, const std::function<void()>& draw);
    const PosePictures& poses() const { return poses_; }
    const FillPictures& fills() const { return fills_; }
    // The kept picture under a window's veil (for the tests).
    const BackdropCache& backdrop() const { return backdrop_; }

    // A label in canvas coordinates, `at` its top (centre when centred).
    void Label(const std::string& text, glm::vec2 at, float size, engine::Color32 color, bool centred = true);

private:
    struct UiPass;  // the canvas's walk in drawing order
    void DrawGraphic(engine::Graphic* graphic, glm::vec2 pivot, const engine::Selectable* control);
    void DrawMesh(const engine::Graphic& graphic, glm::vec2 pivot, SDL_Texture* texture, const engine::Color* replace,
                  float sliceBorder = 0.0f);
    bool DrawAsRect(SDL_Texture* texture, float sliceBorder);
    bool DrawGradient();
    void DrawSliced(SDL_Texture* texture, const SDL_FRect& dst, float border);
    void DrawNeutralPlate(const engine::Graphic& graphic, glm::vec2 pivot);
    void DrawVideo(const engine::RawImage& image, const engine::VideoPlayer& video, glm::vec2 pivot);
    bool IsVeil(const DrawItem& item);
    SDL_Texture* SpriteTexture(const std::string& name);

    SDL_Renderer* renderer_;
    const AssetIndex& assets_;
    TextRenderer text_;
    float scale_ = 1.0f;
    glm::vec2 offset_{0.0f};
    float insetScale_ = 1.0f;
    glm::vec2 insetOffset_{0.0f};
    std::vector<const engine::GameObject*> inWorld_;
    std::vector<Inset> insets_;
    bool insetPass_ = false;
    // What the control being drawn lays over the graphics on it: its state's
    // tint (docs/style.md's button states).
    engine::Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<engine::Color> outerTints_;  // the tints to go back to, one a level
    std::map<std::string, SDL_Texture*, std::less<>> sprites_;
    VideoDrawer drawVideo_;
    SDL_Rect canvas_{0, 0, 0, 0};  // the letterboxed canvas in output pixels
    PictureCache pictures_;
    BackdropCache backdrop_;
    ScaledPictures scaledPictures_;
    PosePictures poses_;
    FillPictures fills_;
    std::vector<DrawItem>* collect_ = nullptr;  // the UI pass gathers, then draws
    std::vector<DrawItem> items_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<int> indices_;
};

}  // namespace frontend
