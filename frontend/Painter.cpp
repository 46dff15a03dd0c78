#include "frontend/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UI/DrawOrder.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"
#include "frontend/AssetFiles.h"
#include "frontend/Palette.h"
#include "frontend/RichText.h"

namespace frontend {
namespace {

SDL_Color ToSdl(engine::Color32 c) { return {c.r, c.g, c.b, c.a}; }

engine::Color32 Tinted(engine::Color32 c, const engine::Color& tint) {
    return engine::ToColor32(engine::ToColor(c) * tint);
}

// The player whose picture a raw image shows: one on the same object, else
// the one whose target texture carries the image's texture name.
const engine::VideoPlayer* VideoOf(const engine::RawImage& image) {
    if (auto* own = image.gameObject()->GetComponent<engine::VideoPlayer>()) return own;
    if (!image.hasTexture()) return nullptr;
    for (auto* v : engine::FindObjectsOfType<engine::VideoPlayer>())
        if (v->targetTexture && v->targetTexture->name() == image.texture()) return v;
    return nullptr;
}

bool ShowsPicture(const engine::VideoPlayer& v) {
    return v.clip && (v.isPlaying() || v.isPaused() || (v.isPrepared() && v.time() > 0.0));
}

}  // namespace

std::filesystem::path FindFont(bool bold, std::string& error) {
    const std::filesystem::path path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                            : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    error = "the font " + engine::Printable(path.string()) + " is missing (install Debian's fonts-dejavu-core)";
    return {};
}

Painter::Painter(SDL_Renderer* renderer, const AssetIndex& assets, const std::filesystem::path& font,
                 const std::filesystem::path& boldFont)
    : renderer_(renderer),
      assets_(assets),
      text_(renderer, font, boldFont),
      pictures_(renderer),
      backdrop_(renderer),
      scaledPictures_(renderer),
      poses_(renderer),
      fills_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() {
    for (auto& [name, texture] : sprites_)
        if (texture) SDL_DestroyTexture(texture);
}

void Painter::Cached(const std::string& key, const std::function<void()>& draw) { pictures_.Copy(key, draw); }

void Painter::Prepare(const std::string& key, const std::function<void()>& draw) { pictures_.Prepare(key, draw); }

void Painter::Pose(const std::string& key, glm::vec2 min, glm::vec2 max, const std::function<void()>& draw) {
    // An inset is squeezed: its poses are not the view's.
    if (insetPass_) return draw();
    const SDL_FPoint a = ToScreen({min.x, max.y});
    const SDL_FPoint b = ToScreen({max.x, min.y});
    // A pixel's room either way for edges that round outwards.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))) - 1;
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y))) - 1;
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))) + 1;
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y))) + 1;
    SDL_Rect canvas;
    SDL_RenderGetClipRect(renderer_, &canvas);
    if (canvas.w <= 0 || canvas.h <= 0) SDL_GetRendererOutputSize(renderer_, &canvas.w, &canvas.h);
    poses_.Draw(key, {x0, y0, x1 - x0, y1 - y0}, canvas, draw);
}

SDL_FPoint Painter::ToScreen(glm::vec2 canvas) const {
    canvas = insetOffset_ + canvas * insetScale_;
    return {offset_.x + canvas.x * scale_, offset_.y + (engine::Input::kCanvasHeight - canvas.y) * scale_};
}

// One walk with the event system's raycast, so what is drawn last is what a
// touch finds first.
struct Painter::UiPass {
    Painter& painter;

    bool Enter(engine::GameObject* object, glm::vec2 pivot) {
        Painter& p = painter;
        if (!p.insetPass_ && std::find(p.inWorld_.begin(), p.inWorld_.end(), object) != p.inWorld_.end()) return false;
        const engine::Selectable* control = object->GetComponent<engine::Selectable>();
        for (engine::Graphic* g : object->GetComponents<engine::Graphic>()) {
            if (!g->enabled()) continue;
            p.collect_ ? p.collect_->push_back({g, pivot, control, p.tint_}) : p.DrawGraphic(g, pivot, control);
        }
        // A control shows its state on what lies on it: its caption, its icon.
        p.outerTints_.push_back(p.tint_);
        if (control) p.tint_ = p.tint_ * control->CurrentTint();
        return true;
    }
    void Leave(engine::GameObject*) {
        painter.tint_ = painter.outerTints_.back();
        painter.outerTints_.pop_back();
    }
};

void Painter::BeginFrame(bool clear) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    scale_ = std::min(static_cast<float>(w) / engine::Input::kCanvasWidth,
                      static_cast<float>(h) / engine::Input::kCanvasHeight);
    offset_ = {(static_cast<float>(w) - engine::Input::kCanvasWidth * scale_) * 0.5f,
               (static_cast<float>(h) - engine::Input::kCanvasHeight * scale_) * 0.5f};
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (clear) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    canvas_ = {static_cast<int>(std::lround(offset_.x)), static_cast<int>(std::lround(offset_.y)),
               static_cast<int>(std::lround(engine::Input::kCanvasWidth * scale_)),
               static_cast<int>(std::lround(engine::Input::kCanvasHeight * scale_))};
    SDL_RenderSetClipRect(renderer_, &canvas_);
    inWorld_.clear();
    insets_.clear();
}

void Painter::DrawCanvas(bool keepBackdrop) {
    items_.clear();
    collect_ = keepBackdrop ? &items_ : nullptr;
    UiPass pass{*this};
    engine::WalkCanvasInDrawOrder(pass);
    collect_ = nullptr;
    if (keepBackdrop)
        backdrop_.Draw(items_, {[this](const DrawItem& item) {
                                    tint_ = item.tint;
                                    DrawGraphic(item.graphic, item.pivot, item.control);
                                    tint_ = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
                                },
                                [this](const DrawItem& item) { return IsVeil(item); },
                                [](const DrawItem& item) {
                                    const auto* raw = dynamic_cast<const engine::RawImage*>(item.graphic);
                                    const engine::VideoPlayer* video = raw ? VideoOf(*raw) : nullptr;
                                    return video && ShowsPicture(*video);
                                },
                                canvas_});
}

void Painter::EndFrame() {
    text_.EndFrame();
    scaledPictures_.EndFrame();
    poses_.EndFrame();
    fills_.EndFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::MarkInWorld(const engine::GameObject* root) {
    if (root) inWorld_.push_back(root);
}

void Painter::DrawInset(engine::GameObject* root, glm::vec2 min, glm::vec2 max) {
    if (!root || !root->activeInHierarchy()) return;
    MarkInWorld(root);
    const float s =
        std::min((max.x - min.x) / engine::Input::kCanvasWidth, (max.y - min.y) / engine::Input::kCanvasHeight);
    insetScale_ = s;
    insetOffset_ = min;
    insets_.push_back({root, min, s});
    insetPass_ = true;
    UiPass pass{*this};
    engine::WalkSubtreeInDrawOrder(root, pass);
    insetPass_ = false;
    insetScale_ = 1.0f;
    insetOffset_ = {0.0f, 0.0f};
}

void Painter::DrawGraphic(engine::Graphic* graphic, glm::vec2 pivot, const engine::Selectable* control) {
    if (auto* text = dynamic_cast<engine::Text*>(graphic)) {
        const engine::Rect r = text->rect();
        const SDL_FPoint topLeft = ToScreen(pivot + glm::vec2{r.xMin(), r.yMax()});
        const SDL_FRect box{topLeft.x, topLeft.y, r.width * scale(), r.height * scale()};
        // Nothing to see: a faded-out text, or one parked off the screen.
        if (text->color().a <= 0.0f && text->text().find("<color") == std::string::npos) return;
        // Squeezed into a miniature (the computer's screen seen across the
        // desk) below the smallest type: a smudge nobody could read, so the
        // miniature shows its bars and pictures alone.
        if (insetPass_ && insetScale_ < 1.0f &&
            static_cast<float>(text->fontSize()) * insetScale_ < static_cast<float>(kSmallestTextSize))
            return;
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const float reach = static_cast<float>(text->fontSize()) * scale() * 2.0f;  // wrapped or overhanging lines
        if (box.x > static_cast<float>(w) + reach || box.y > static_cast<float>(h) + reach || box.x + box.w < -reach ||
            box.y + box.h < -reach)
            return;
        text_.Draw(*text, box, scale(), tint_);
        return;
    }
    if (auto* raw = dynamic_cast<engine::RawImage*>(graphic)) {
        const engine::VideoPlayer* video = VideoOf(*raw);
        if (video && ShowsPicture(*video)) {
            DrawVideo(*raw, *video, pivot);
        } else if (video) {
            // A render texture nothing has drawn into yet is black.
            const engine::Color black{0.0f, 0.0f, 0.0f, raw->color().a};
            DrawMesh(*raw, pivot, nullptr, &black);
        } else {
            DrawMesh(*raw, pivot, nullptr, nullptr);
        }
        return;
    }
    auto* image = dynamic_cast<engine::Image*>(graphic);
    // A control's own image shows the picture of its state.
    const std::shared_ptr<const engine::Sprite> sprite =
        image ? (control ? control->CurrentSprite(image->sprite()) : image->sprite()) : nullptr;
    if (!sprite) {
        DrawMesh(*graphic, pivot, nullptr, nullptr);
        return;
    }
    SDL_Texture* texture = SpriteTexture(sprite->name());
    if (!texture) {
        DrawNeutralPlate(*graphic, pivot);
        return;
    }
    DrawMesh(*graphic, pivot, texture, nullptr, sprite->border() / image->pixelsPerUnitMultiplier());
}

// A sprite without a picture still reads as a thing on the screen, never as
// a white hole: docs/style.md's neutral plate, in the image's own alpha.
void Painter::DrawNeutralPlate(const engine::Graphic& graphic, glm::vec2 pivot) {
    const float alpha = graphic.color().a;
    const engine::Color fill{engine::ToColor(palette::kNeutral).r, engine::ToColor(palette::kNeutral).g,
                             engine::ToColor(palette::kNeutral).b, alpha};
    DrawMesh(graphic, pivot, nullptr, &fill);
    const engine::Rect r = graphic.rect();
    if (r.width <= 2.0f * palette::kBorderWidth || r.height <= 2.0f * palette::kBorderWidth) return;
    engine::Color32 edge = palette::kBorder;
    edge.a = engine::ChannelToByte(alpha);
    const glm::vec2 lo = pivot + glm::vec2{r.xMin(), r.yMin()};
    const glm::vec2 hi = pivot + glm::vec2{r.xMax(), r.yMax()};
    const float b = palette::kBorderWidth;
    Rect(lo, {hi.x, lo.y + b}, edge);
    Rect({lo.x, hi.y - b}, hi, edge);
    Rect({lo.x, lo.y + b}, {lo.x + b, hi.y - b}, edge);
    Rect({hi.x - b, lo.y + b}, {hi.x, hi.y - b}, edge);
}

// The graphic's own mesh (fill amount, gradients and all), one quad per four
// vertices.
void Painter::DrawMesh(const engine::Graphic& graphic, glm::vec2 pivot, SDL_Texture* texture,
                       const engine::Color* replace, float sliceBorder) {
    const auto& vertices = graphic.vertices();
    if (vertices.size() < 4) return;
    scratch_.clear();
    indices_.clear();
    const engine::Color32 replaced = replace ? engine::ToColor32(*replace) : engine::Color32{};
    bool anyVisible = false;
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
        const int base = static_cast<int>(scratch_.size());
        for (std::size_t k = 0; k < 4; ++k) {
            const engine::UIVertex& v = vertices[q + k];
            SDL_Vertex out;
            out.position = ToScreen(pivot + glm::vec2{v.position.x, v.position.y});
            out.color = ToSdl(Tinted(replace ? replaced : v.color, tint_));
            out.tex_coord = {v.uv0.x, 1.0f - v.uv0.y};
            anyVisible = anyVisible || out.color.a > 0;
            scratch_.push_back(out);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    // Invisible overlays and blockers cost nothing.
    if (!anyVisible) return;
    if (scratch_.size() == 4 && DrawAsRect(texture, sliceBorder)) return;
    if (scratch_.size() == 4 && !texture && DrawGradient()) return;
    SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

// One axis-aligned quad of one colour, filled or showing a whole texture: the
// renderers' rectangle paths are many times faster than their triangles.
bool Painter::DrawAsRect(SDL_Texture* texture, float sliceBorder) {
    const SDL_Vertex* v = scratch_.data();
    for (int k = 1; k < 4; ++k)
        if (std::memcmp(&v[k].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, v[k].position.x);
        maxX = std::max(maxX, v[k].position.x);
        minY = std::min(minY, v[k].position.y);
        maxY = std::max(maxY, v[k].position.y);
    }
    for (int k = 0; k < 4; ++k) {
        const bool onX = v[k].position.x == minX || v[k].position.x == maxX;
        const bool onY = v[k].position.y == minY || v[k].position.y == maxY;
        if (!onX || !onY) return false;
    }
    const SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
    const SDL_Color c = v[0].color;
    if (!texture) {
        // A veil or a fade: copied from a picture of its colour.
        if (fills_.Fill(dst, c)) return true;
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // An opaque fill is a plain write, much cheaper than a blend.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &dst);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // A plate keeps its outline's width however far it is stretched; a bar's
    // partial fill is a shorter plate with the same outline.
    if (sliceBorder > 0.0f) {
        DrawSliced(texture, dst, sliceBorder);
        return true;
    }
    // Only a texture shown whole and upright; a partial fill goes the long way.
    for (int k = 0; k < 4; ++k) {
        const bool u = v[k].tex_coord.x == 0.0f || v[k].tex_coord.x == 1.0f;
        const bool w = v[k].tex_coord.y == 0.0f || v[k].tex_coord.y == 1.0f;
        if (!u || !w) return false;
        if ((v[k].tex_coord.x == 0.0f) != (v[k].position.x == minX)) return false;
        if ((v[k].tex_coord.y == 0.0f) != (v[k].position.y == minY)) return false;
    }
    SDL_RenderCopyF(renderer_, scaledPictures_.Fit(texture, dst), nullptr, &dst);
    return true;
}

// An opaque upright quad whose corners differ in colour (a panel's
// gradient): the software renderer shades it pixel by pixel, so while it
// stays where it is it comes from a kept picture.
bool Painter::DrawGradient() {
    const SDL_Vertex* v = scratch_.data();
    std::vector<float> pose;
    for (int k = 0; k < 4; ++k) {
        if (v[k].color.a != 255) return false;
        const bool onX = v[k].position.x == v[0].position.x || v[k].position.x == v[2].position.x;
        const bool onY = v[k].position.y == v[0].position.y || v[k].position.y == v[2].position.y;
        if (!onX || !onY) return false;
        pose.insert(pose.end(), {v[k].position.x, v[k].position.y, static_cast<float>(v[k].color.r),
                                 static_cast<float>(v[k].color.g), static_cast<float>(v[k].color.b)});
    }
    std::string key = "gradient";
    for (float f : pose) key.append(reinterpret_cast<const char*>(&f), sizeof f);
    const int x0 = static_cast<int>(std::floor(std::min(v[0].position.x, v[2].position.x))) - 1;
    const int y0 = static_cast<int>(std::floor(std::min(v[0].position.y, v[2].position.y))) - 1;
    const int x1 = static_cast<int>(std::ceil(std::max(v[0].position.x, v[2].position.x))) + 1;
    const int y1 = static_cast<int>(std::ceil(std::max(v[0].position.y, v[2].position.y))) + 1;
    SDL_Rect canvas{0, 0, 0, 0};
    SDL_RenderGetClipRect(renderer_, &canvas);
    if (canvas.w <= 0 || canvas.h <= 0) SDL_GetRendererOutputSize(renderer_, &canvas.w, &canvas.h);
    // Drawn from the copy taken now: the scratch buffers serve the next mesh.
    const std::vector<SDL_Vertex> corners(scratch_.begin(), scratch_.end());
    const std::vector<int> order(indices_.begin(), indices_.end());
    poses_.Draw(key, {x0, y0, x1 - x0, y1 - y0}, canvas, [&] {
        SDL_RenderGeometry(renderer_, nullptr, corners.data(), 4, order.data(), static_cast<int>(order.size()));
    });
    return true;
}

// Nine pieces: the corners as they are, the edges stretched along their
// length only, the middle both ways. `border` is in canvas pixels, the same
// count of the picture's pixels at each edge.
void Painter::DrawSliced(SDL_Texture* texture, const SDL_FRect& dst, float border) {
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const int src = std::min(static_cast<int>(std::lround(border)), std::min(tw, th) / 2);
    // A plate smaller than its two borders shares its size between them.
    const float out = std::min(border * scale(), std::min(dst.w, dst.h) * 0.5f);
    const int srcX[4] = {0, src, tw - src, tw};
    const int srcY[4] = {0, src, th - src, th};
    // Laid out once at each size, and copied whole from then on.
    const int variant = static_cast<int>(std::lround(out * 64.0f)) * 4096 + src;
    scaledPictures_.Draw(texture, dst, variant, [&](const SDL_FRect& at) {
        const float dstX[4] = {at.x, at.x + out, at.x + at.w - out, at.x + at.w};
        const float dstY[4] = {at.y, at.y + out, at.y + at.h - out, at.y + at.h};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const SDL_Rect from{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
                const SDL_FRect to{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
                if (from.w <= 0 || from.h <= 0 || to.w <= 0.0f || to.h <= 0.0f) continue;
                SDL_RenderCopyF(renderer_, texture, &from, &to);
            }
        }
    });
}

void Painter::DrawVideo(const engine::RawImage& image, const engine::VideoPlayer& video, glm::vec2 pivot) {
    if (drawVideo_) drawVideo_(image, video, pivot);
}

// One quad over the whole canvas that costs a full-screen pass: an
// untextured one see-through but not invisible (a window's veil), or a
// picture stretched over it (a loading screen's).
bool Painter::IsVeil(const DrawItem& item) {
    engine::Graphic* g = item.graphic;
    if (dynamic_cast<engine::Text*>(g) || dynamic_cast<engine::RawImage*>(g)) return false;
    bool picture = false;
    if (auto* image = dynamic_cast<engine::Image*>(g); image && image->sprite()) {
        if (!SpriteTexture(image->sprite()->name())) return false;
        picture = true;
    }
    const auto& v = g->vertices();
    if (v.size() != 4) return false;
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    for (const engine::UIVertex& corner : v) {
        if (corner.color.a != v[0].color.a || corner.color.a == 0 || (!picture && corner.color.a == 255)) return false;
        const glm::vec2 at = item.pivot + glm::vec2{corner.position.x, corner.position.y};
        min = glm::min(min, at);
        max = glm::max(max, at);
    }
    return min.x <= 0.0f && min.y <= 0.0f && max.x >= engine::Input::kCanvasWidth &&
           max.y >= engine::Input::kCanvasHeight;
}

SDL_Texture* Painter::SpriteTexture(const std::string& name) {
    if (const auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (const auto file = assets_.Picture(name)) texture = LoadPicture(renderer_, *file);
    // Remembered either way: a sprite without a picture is drawn as the
    // neutral plate, and its file is not looked for again every frame.
    sprites_[name] = texture;
    return texture;
}

void Painter::Polygon(const std::vector<glm::vec2>& corners, const std::vector<engine::Color32>& colors) {
    if (corners.size() < 3 || colors.size() != corners.size()) return;
    // A faded-out veil still costs the software renderer a whole pass.
    if (std::all_of(colors.begin(), colors.end(), [](engine::Color32 c) { return c.a == 0; })) return;
    scratch_.clear();
    indices_.clear();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        SDL_Vertex v;
        v.position = ToScreen(corners[i]);
        v.color = ToSdl(colors[i]);
        v.tex_coord = {0.0f, 0.0f};
        scratch_.push_back(v);
    }
    if (scratch_.size() == 4 && DrawAsRect(nullptr, 0.0f)) return;
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Painter::Polygon(const std::vector<glm::vec2>& corners, engine::Color32 color) {
    Polygon(corners, std::vector<engine::Color32>(corners.size(), color));
}

void Painter::Label(const std::string& text, glm::vec2 at, float size, engine::Color32 color, bool centred) {
    const SDL_FPoint p = ToScreen(at);
    text_.DrawLabel(text, p.x, p.y, std::max(1, static_cast<int>(std::lround(size * scale()))), color, centred);
}

}  // namespace frontend
