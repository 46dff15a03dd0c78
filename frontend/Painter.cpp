#include "frontend/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"
#include "frontend/views/Views.h"

namespace frontend {
namespace {

constexpr int kNoiseWidth = 160;
constexpr int kNoiseHeight = 90;

SDL_Color ToSdl(engine::Color32 c) { return {c.r, c.g, c.b, c.a}; }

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
    const std::filesystem::path path =
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    error = "the font " + path.string() + " is missing (install Debian's fonts-dejavu-core)";
    return {};
}

Painter::Painter(SDL_Renderer* renderer, const AssetIndex& assets, const std::filesystem::path& font,
                 const std::filesystem::path& boldFont)
    : renderer_(renderer), assets_(assets), text_(renderer, font, boldFont) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() {
    for (auto& [name, texture] : sprites_)
        if (texture) SDL_DestroyTexture(texture);
    if (noise_) SDL_DestroyTexture(noise_);
    for (auto& [key, texture] : cached_) SDL_DestroyTexture(texture);
}

void Painter::Cached(const std::string& key, const std::function<void()>& draw) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != cachedWidth_ || h != cachedHeight_ || cached_.size() > 16) {
        for (auto& [k, texture] : cached_) SDL_DestroyTexture(texture);
        cached_.clear();
        cachedWidth_ = w;
        cachedHeight_ = h;
    }
    auto it = cached_.find(key);
    if (it == cached_.end()) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture || SDL_SetRenderTarget(renderer_, texture) != 0) {
            if (texture) SDL_DestroyTexture(texture);
            draw();  // no picture to keep: drawn the slow way each time
            return;
        }
        // The backgrounds cover the whole view: copied, not blended.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        draw();
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, clip.w > 0 ? &clip : nullptr);
        it = cached_.emplace(key, texture).first;
    }
    // The picture covers the letterbox too, so it is copied unclipped.
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, it->second, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer_, clip.w > 0 ? &clip : nullptr);
}

SDL_FPoint Painter::ToScreen(glm::vec2 canvas) const {
    canvas = insetOffset_ + canvas * insetScale_;
    return {offset_.x + canvas.x * scale_, offset_.y + (engine::Input::kCanvasHeight - canvas.y) * scale_};
}

void Painter::Paint() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    scale_ = std::min(static_cast<float>(w) / engine::Input::kCanvasWidth,
                      static_cast<float>(h) / engine::Input::kCanvasHeight);
    offset_ = {(static_cast<float>(w) - engine::Input::kCanvasWidth * scale_) * 0.5f,
               (static_cast<float>(h) - engine::Input::kCanvasHeight * scale_) * 0.5f};
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!SpaceCoversOutput()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    const SDL_Rect canvas{static_cast<int>(std::lround(offset_.x)), static_cast<int>(std::lround(offset_.y)),
                          static_cast<int>(std::lround(engine::Input::kCanvasWidth * scale_)),
                          static_cast<int>(std::lround(engine::Input::kCanvasHeight * scale_))};
    SDL_RenderSetClipRect(renderer_, &canvas);

    inWorld_.clear();
    insets_.clear();
    DrawSpace(*this);
    // As the event system walks them: the objects kept across scene loads
    // (the start-up services' pop-ups) lie over every scene.
    if (engine::Engine* engine = engine::Engine::Current())
        for (const bool kept : {false, true})
            for (engine::GameObject* g : engine->GameObjects())
                if (!g->parent() && (g->scene() && g->scene()->kept) == kept) Visit(g, {0.0f, 0.0f});
    text_.EndFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The same walk as the event system's raycast, so what is drawn last is what
// a touch finds first.
void Painter::Visit(engine::GameObject* object, glm::vec2 parentPivot) {
    if (!object->IsAlive() || !object->activeSelf()) return;
    if (!insetPass_ && std::find(inWorld_.begin(), inWorld_.end(), object) != inWorld_.end()) return;
    glm::vec2 pivot = parentPivot;
    if (const auto* rt = object->GetComponent<engine::RectTransform>()) pivot += rt->anchoredPosition();
    for (engine::Graphic* g : object->GetComponents<engine::Graphic>())
        if (g->enabled()) DrawGraphic(g, pivot);
    for (engine::GameObject* child : object->children()) Visit(child, pivot);
}

void Painter::MarkInWorld(const engine::GameObject* root) {
    if (root) inWorld_.push_back(root);
}

void Painter::DrawInset(engine::GameObject* root, glm::vec2 min, glm::vec2 max) {
    if (!root || !root->activeInHierarchy()) return;
    MarkInWorld(root);
    const float s = std::min((max.x - min.x) / engine::Input::kCanvasWidth, (max.y - min.y) / engine::Input::kCanvasHeight);
    insetScale_ = s;
    insetOffset_ = min;
    insets_.push_back({root, min, s});
    insetPass_ = true;
    glm::vec2 pivot{0.0f};
    if (root->parent()) pivot = engine::RectTransform::WorldPivotOf(root->parent());
    Visit(root, pivot);
    insetPass_ = false;
    insetScale_ = 1.0f;
    insetOffset_ = {0.0f, 0.0f};
}

void Painter::DrawGraphic(engine::Graphic* graphic, glm::vec2 pivot) {
    if (auto* text = dynamic_cast<engine::Text*>(graphic)) {
        const engine::Rect r = text->rect();
        const SDL_FPoint topLeft = ToScreen(pivot + glm::vec2{r.xMin(), r.yMax()});
        const SDL_FRect box{topLeft.x, topLeft.y, r.width * scale(), r.height * scale()};
        // Nothing to see: a faded-out text, or one parked off the screen.
        if (text->color().a <= 0.0f && text->text().find("<color") == std::string::npos) return;
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const float reach = static_cast<float>(text->fontSize()) * scale() * 2.0f;  // wrapped or overhanging lines
        if (box.x > static_cast<float>(w) + reach || box.y > static_cast<float>(h) + reach || box.x + box.w < -reach ||
            box.y + box.h < -reach)
            return;
        text_.Draw(*text, box, scale(), engine::Color::white);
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
    SDL_Texture* texture = nullptr;
    if (auto* image = dynamic_cast<engine::Image*>(graphic); image && image->sprite())
        texture = SpriteTexture(image->sprite()->name());
    DrawMesh(*graphic, pivot, texture, nullptr);
}

// The graphic's own mesh (fill amount, gradients and all), one quad per four
// vertices.
void Painter::DrawMesh(const engine::Graphic& graphic, glm::vec2 pivot, SDL_Texture* texture,
                       const engine::Color* replace) {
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
            out.color = ToSdl(replace ? replaced : v.color);
            out.tex_coord = {v.uv0.x, 1.0f - v.uv0.y};
            anyVisible = anyVisible || out.color.a > 0;
            scratch_.push_back(out);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    // Invisible overlays and blockers cost nothing.
    if (!anyVisible) return;
    if (scratch_.size() == 4 && DrawAsRect(texture)) return;
    SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

// One axis-aligned quad of one colour, filled or showing a whole texture: the
// renderers' rectangle paths are many times faster than their triangles.
bool Painter::DrawAsRect(SDL_Texture* texture) {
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
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // An opaque fill is a plain write, much cheaper than a blend.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &dst);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return true;
}

// Until real video files exist a clip shows as moving static with its name
// and how far it has played.
void Painter::DrawVideo(const engine::RawImage& image, const engine::VideoPlayer& video, glm::vec2 pivot) {
    const float alpha = image.color().a;
    const engine::Color base{0.08f, 0.09f, 0.11f, alpha};
    DrawMesh(image, pivot, nullptr, &base);
    if (!noise_) {
        noise_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kNoiseWidth,
                                   kNoiseHeight);
        if (noise_) SDL_SetTextureBlendMode(noise_, SDL_BLENDMODE_BLEND);
    }
    if (noise_ && video.frame() != noiseFrame_) {
        noiseFrame_ = video.frame();
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(noise_, nullptr, &pixels, &pitch) == 0) {
            std::uint32_t seed = static_cast<std::uint32_t>(noiseFrame_) * 2654435761u + 12345u;
            for (int y = 0; y < kNoiseHeight; ++y) {
                auto* row = static_cast<std::uint8_t*>(pixels) + y * pitch;
                for (int x = 0; x < kNoiseWidth; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    const auto v = static_cast<std::uint8_t>(seed >> 24);
                    row[4 * x + 0] = v;
                    row[4 * x + 1] = v;
                    row[4 * x + 2] = v;
                    row[4 * x + 3] = 255;
                }
            }
            SDL_UnlockTexture(noise_);
        }
    }
    if (noise_) {
        const engine::Color grain{0.6f, 0.6f, 0.65f, 0.35f * alpha};
        DrawMesh(image, pivot, noise_, &grain);
    }
    const engine::Rect r = image.rect();
    const glm::vec2 centre = pivot + r.center();
    const auto a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 230.0f);
    const float labelSize = std::clamp(r.height * 0.08f, 16.0f, 64.0f);
    Label(video.clip->name(), centre + glm::vec2{0.0f, labelSize * 0.5f}, labelSize, {235, 235, 225, a});
    const double length = video.length();
    const float done = length > 0.0 ? static_cast<float>(std::clamp(video.time() / length, 0.0, 1.0)) : 1.0f;
    const glm::vec2 barMin = pivot + glm::vec2{r.xMin() + r.width * 0.1f, r.yMin() + r.height * 0.08f};
    const float barWidth = r.width * 0.8f;
    const float barHeight = std::max(4.0f, r.height * 0.012f);
    Rect(barMin, barMin + glm::vec2{barWidth, barHeight}, {80, 80, 80, a});
    Rect(barMin, barMin + glm::vec2{barWidth * done, barHeight}, {220, 220, 210, a});
}

SDL_Texture* Painter::SpriteTexture(const std::string& name) {
    if (const auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (const auto file = assets_.Picture(name)) {
        texture = IMG_LoadTexture(renderer_, file->c_str());
        if (!texture)
            engine::Debug::LogWarning("Front end: cannot read the picture " + file->string() + ": " + IMG_GetError());
    }
    // Remembered either way: a sprite without a picture is a flat shape of
    // its colour, and its file is not looked for again every frame.
    sprites_[name] = texture;
    return texture;
}

void Painter::Polygon(const std::vector<glm::vec2>& corners, const std::vector<engine::Color32>& colors) {
    if (corners.size() < 3 || colors.size() != corners.size()) return;
    scratch_.clear();
    indices_.clear();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        SDL_Vertex v;
        v.position = ToScreen(corners[i]);
        v.color = ToSdl(colors[i]);
        v.tex_coord = {0.0f, 0.0f};
        scratch_.push_back(v);
    }
    if (scratch_.size() == 4 && DrawAsRect(nullptr)) return;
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
