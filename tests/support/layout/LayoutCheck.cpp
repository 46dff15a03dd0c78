#include "support/layout/LayoutCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UI/DrawOrder.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/Video/VideoPlayer.h"
#include "frontend/AssetIndex.h"
#include "frontend/FrameDrawing.h"
#include "frontend/Offscreen.h"
#include "frontend/Painter.h"
#include "frontend/TextMeasure.h"

namespace frontend {
namespace {

// A text's pixel differs from the frame without texts by more than this in
// some channel: it is the text's ink (or its shadow).
constexpr int kInkDifference = 24;
// Letters may reach this many pixels past their box (antialiasing).
constexpr float kInkSlack = 2.0f;
// Below this a pixel is not near white.
constexpr int kNearWhite = 235;
// An image's own colour this light, over a part of the canvas drawn white,
// is a white rectangle; a darker image there lies under a white one.
constexpr float kWhiteColour = 0.92f;
// A graphic covering a text hides it from the player when at least this opaque.
constexpr float kCoveringAlpha = 0.5f;

struct Rgb {
    float r, g, b;
};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Rgb c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(Rgb a, Rgb b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Rgb FromPixel(std::uint32_t p) {
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
            static_cast<float>(p & 0xff) / 255.0f};
}

// A drawn graphic: where it is in window pixels and in canvas units.
struct Drawn {
    engine::Graphic* graphic;
    SDL_FRect screen;  // top-left origin
    engine::Rect canvas;
    float scale;
    bool inset;
};

bool IsAncestor(const engine::GameObject* ancestor, const engine::GameObject* object) {
    for (const engine::GameObject* g = object; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

bool Intersect(const SDL_FRect& a, const SDL_FRect& b, SDL_FRect& out) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, x1 - x0, y1 - y0};
    return out.w > 0.0f && out.h > 0.0f;
}

bool ShowsVideo(const engine::RawImage& image) {
    if (image.gameObject()->GetComponent<engine::VideoPlayer>()) return true;
    if (!image.hasTexture()) return false;
    for (auto* v : engine::FindObjectsOfType<engine::VideoPlayer>())
        if (v->targetTexture && v->targetTexture->name() == image.texture()) return true;
    return false;
}

// printf's own checks apply to every caller's format.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

const char* KindName(LayoutFault::Kind kind) {
    switch (kind) {
        case LayoutFault::Kind::Overflow: return "text overflows its box";
        case LayoutFault::Kind::TooSmall: return "text below the smallest size";
        case LayoutFault::Kind::LowContrast: return "text contrast too low";
        case LayoutFault::Kind::Overlap: return "controls overlap";
        case LayoutFault::Kind::OverlayShort: return "overlay does not cover the canvas";
        case LayoutFault::Kind::WhiteImage: return "image drawn as a bare white rectangle";
        case LayoutFault::Kind::DimPicture: return "full-screen picture drawn nearly black";
    }
    return "?";
}

std::string ObjectPath(const engine::GameObject* object) {
    std::string path;
    for (const engine::GameObject* g = object; g; g = g->parent()) path = g->name() + (path.empty() ? "" : "/") + path;
    return path;
}

std::string Describe(const std::string& scene, const std::string& state, const std::vector<LayoutFault>& faults) {
    std::ostringstream out;
    for (const LayoutFault& f : faults)
        out << scene << " / " << state << ": " << KindName(f.kind) << " at " << f.path << " (" << f.detail << ")\n";
    return out.str();
}

struct LayoutCheck::Impl {
    int width = 0;  // the window's pixels
    int height = 0;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<AssetIndex> assets;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<FrameDrawing> drawing;
    std::unique_ptr<FontMetrics> metrics;
    std::vector<std::uint32_t> frame;     // everything
    std::vector<std::uint32_t> untexted;  // the same without the texts
    std::vector<Drawn> drawn;             // in drawing order
    std::vector<LayoutFault> faults;

    ~Impl() {
        drawing.reset();
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    void Paint(std::vector<std::uint32_t>& into) {
        drawing->Draw();
        SDL_RenderFlush(renderer);
        SDL_LockSurface(surface);
        into.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     y * surface->pitch);
            std::copy(row, row + width, into.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
        SDL_UnlockSurface(surface);
    }

    std::uint32_t At(const std::vector<std::uint32_t>& picture, int x, int y) const {
        return picture[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }

    // What the painter drew, in its order: insets first, as the views draw
    // them before the canvas.
    struct Gather {
        Impl& check;
        const Painter::Inset* inset;

        bool Enter(engine::GameObject* object, glm::vec2 pivot) {
            if (!inset) {
                const auto& out = check.painter->inWorld();
                if (std::find(out.begin(), out.end(), object) != out.end()) return false;
            }
            for (engine::Graphic* g : object->GetComponents<engine::Graphic>()) {
                if (!g->enabled()) continue;
                const engine::Rect r = g->rect();
                const engine::Rect canvas{pivot.x + r.x, pivot.y + r.y, r.width, r.height};
                const glm::vec2 min = inset ? inset->min : glm::vec2{0.0f};
                // Canvas units to window pixels, as the painter maps them.
                const float s = (inset ? inset->scale : 1.0f) * check.painter->scale();
                const SDL_FPoint topLeft = check.painter->ToScreen(min + glm::vec2{canvas.x, canvas.y + canvas.height} *
                                                                             (inset ? inset->scale : 1.0f));
                const SDL_FRect screen{topLeft.x, topLeft.y, canvas.width * s, canvas.height * s};
                check.drawn.push_back({g, screen, canvas, s, inset != nullptr});
            }
            return true;
        }
    };

    void Collect() {
        drawn.clear();
        for (const Painter::Inset& inset : painter->insets()) {
            Gather gather{*this, &inset};
            engine::WalkSubtreeInDrawOrder(const_cast<engine::GameObject*>(inset.root), gather);
        }
        Gather gather{*this, nullptr};
        engine::WalkCanvasInDrawOrder(gather);
    }

    void Fault(LayoutFault::Kind kind, const engine::GameObject* object, std::string detail) {
        faults.push_back({kind, ObjectPath(object), std::move(detail)});
    }

    // A later graphic, not the text's own, lies over the text's middle.
    bool Covered(std::size_t index) const {
        const Drawn& text = drawn[index];
        const float cx = text.screen.x + text.screen.w * 0.5f;
        const float cy = text.screen.y + text.screen.h * 0.5f;
        for (std::size_t k = index + 1; k < drawn.size(); ++k) {
            const Drawn& d = drawn[k];
            if (dynamic_cast<engine::Text*>(d.graphic)) continue;
            if (IsAncestor(text.graphic->gameObject(), d.graphic->gameObject())) continue;
            if (d.graphic->color().a < kCoveringAlpha) continue;
            if (cx >= d.screen.x && cx < d.screen.x + d.screen.w && cy >= d.screen.y && cy < d.screen.y + d.screen.h)
                return true;
        }
        return false;
    }

    static bool InDisabledControl(const engine::GameObject* object) {
        for (const engine::GameObject* g = object; g; g = g->parent())
            if (const auto* s = g->GetComponent<engine::Selectable>(); s && !s->interactable) return true;
        return false;
    }

    void CheckText(std::size_t index) {
        const Drawn& d = drawn[index];
        auto* text = static_cast<engine::Text*>(d.graphic);
        if (text->text().find_first_not_of(" \t\n\r") == std::string::npos) return;
        const auto words = painter->text().Measure(*text, d.screen.w, d.screen.h, d.scale);
        // The text's ink: where the frame differs from the frame without texts.
        Rgb ink{0, 0, 0};
        Rgb under{0, 0, 0};
        int inked = 0;
        int smallest = 0;
        bool outside = false;
        std::string outsideDetail;
        for (const auto& w : words) {
            // A word in a fully transparent colour lays no letters: whatever
            // changed under it is another text's ink.
            if (w.color.a == 0) continue;
            const SDL_FRect at{d.screen.x + w.rect.x, d.screen.y + w.rect.y, w.rect.w, w.rect.h};
            int seen = 0;
            int inkX0 = width;
            int inkY0 = height;
            int inkX1 = -1;
            int inkY1 = -1;
            const int x0 = std::max(0, static_cast<int>(std::floor(at.x)));
            const int y0 = std::max(0, static_cast<int>(std::floor(at.y)));
            const int x1 = std::min(width, static_cast<int>(std::ceil(at.x + at.w)));
            const int y1 = std::min(height, static_cast<int>(std::ceil(at.y + at.h)));
            const Rgb colour{w.color.r / 255.0f, w.color.g / 255.0f, w.color.b / 255.0f};
            const float alpha = w.color.a / 255.0f;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint32_t a = At(frame, x, y);
                    const std::uint32_t b = At(untexted, x, y);
                    int diff = 0;
                    for (int shift : {0, 8, 16})
                        diff = std::max(diff, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                                       static_cast<int>((b >> shift) & 0xff)));
                    if (diff < kInkDifference) continue;
                    ++seen;
                    inkX0 = std::min(inkX0, x);
                    inkY0 = std::min(inkY0, y);
                    inkX1 = std::max(inkX1, x);
                    inkY1 = std::max(inkY1, y);
                    const Rgb bg = FromPixel(b);
                    // The text's own colour over what is under it: its shadow
                    // must not pass for its letters.
                    ink.r += alpha * colour.r + (1.0f - alpha) * bg.r;
                    ink.g += alpha * colour.g + (1.0f - alpha) * bg.g;
                    ink.b += alpha * colour.b + (1.0f - alpha) * bg.b;
                    under.r += bg.r;
                    under.g += bg.g;
                    under.b += bg.b;
                }
            if (seen == 0) continue;
            inked += seen;
            smallest = smallest == 0 ? w.pixelSize : std::min(smallest, w.pixelSize);
            // Measured on the ink, not on the word's picture: a line's
            // trailing space and the font's line box are not letters. The
            // letters' soft shadow falls a few pixels right and down.
            float slack = std::max(kInkSlack, static_cast<float>(w.pixelSize) / 16.0f + 1.0f);
            // In a window smaller than the canvas the font is scaled and
            // rounded to whole pixels: a line laid out to fill its box at the
            // canvas's size comes out that share wider.
            const float exact = static_cast<float>(text->fontSize()) * d.scale;
            if (d.scale < 1.0f && exact > 0.0f)
                slack += std::max(0.0f, static_cast<float>(w.pixelSize) / exact - 1.0f) * d.screen.w;
            const float boxLeft = d.screen.x;
            const float boxTop = d.screen.y;
            const float boxRight = d.screen.x + d.screen.w;
            const float boxBottom = d.screen.y + d.screen.h;
            const float past =
                std::max({boxLeft - static_cast<float>(inkX0), static_cast<float>(inkX1 + 1) - boxRight,
                          boxTop - static_cast<float>(inkY0), static_cast<float>(inkY1 + 1) - boxBottom});
            if (!outside && past > slack) {
                outside = true;
                outsideDetail = Format("letters reach %.0f px past its box of %.0f", past, d.canvas.width) +
                                Format(" by %.0f", d.canvas.height) + ": \"" + text->text().substr(0, 60) + "\"";
            }
        }
        // Not a pixel of it shows: nothing a player reads.
        if (inked == 0) return;
        if (outside) Fault(LayoutFault::Kind::Overflow, text->gameObject(), outsideDetail);
        if (Covered(index)) return;
        const float canvasSize = static_cast<float>(smallest) / d.scale;
        if (std::lround(canvasSize) < kSmallestTextSize)
            Fault(LayoutFault::Kind::TooSmall, text->gameObject(),
                  Format("%.0f px on the canvas, the smallest is %d", canvasSize, kSmallestTextSize) + ": \"" +
                      text->text().substr(0, 60) + "\"");
        if (InDisabledControl(text->gameObject())) return;
        const float n = static_cast<float>(inked);
        const Rgb meanInk{ink.r / n, ink.g / n, ink.b / n};
        const Rgb meanUnder{under.r / n, under.g / n, under.b / n};
        const float ratio = Contrast(meanInk, meanUnder);
        if (ratio < kMinimumContrast)
            Fault(LayoutFault::Kind::LowContrast, text->gameObject(),
                  Format("%.2f:1 against what is under it, at least %.1f", ratio, kMinimumContrast) + ": \"" +
                      text->text().substr(0, 60) + "\"");
    }

    void CheckOverlay(const Drawn& d) {
        if (d.inset) return;
        const engine::Rect& r = d.canvas;
        if (r.width + 1.0f < engine::Input::kCanvasWidth || r.height + 1.0f < engine::Input::kCanvasHeight) return;
        const bool covers = r.x <= 1.0f && r.y <= 1.0f && r.x + r.width + 1.0f >= engine::Input::kCanvasWidth &&
                            r.y + r.height + 1.0f >= engine::Input::kCanvasHeight;
        if (!covers)
            Fault(LayoutFault::Kind::OverlayShort, d.graphic->gameObject(),
                  Format("spans x %.0f to %.0f", r.x, r.x + r.width) +
                      Format(", y %.0f to %.0f of the canvas", r.y, r.y + r.height));
    }

    bool HasPicture(engine::Graphic* g) const {
        if (auto* image = dynamic_cast<engine::Image*>(g))
            return image->sprite() && painter->assets().Picture(image->sprite()->name()).has_value();
        if (auto* raw = dynamic_cast<engine::RawImage*>(g)) return ShowsVideo(*raw);
        return true;
    }

    // A picture (a loading screen's, a hint's, a tile's padlock) tinted so
    // dark the player sees black where it should be.
    void CheckDim(const Drawn& d) {
        if (d.inset) return;
        auto* image = dynamic_cast<engine::Image*>(d.graphic);
        if (!image || !image->sprite() || !painter->assets().Picture(image->sprite()->name())) return;
        // A sliced plate is the screen's ground, dark on purpose, not a picture.
        if (image->sprite()->border() > 0.0f) return;
        const engine::Color& own = image->color();
        // Not drawn at all: a picture faded out is no picture shown.
        if (own.a <= 0.0f) return;
        const float brightness = (0.2126f * own.r + 0.7152f * own.g + 0.0722f * own.b) * own.a;
        if (brightness < kMinimumPictureBrightness)
            Fault(LayoutFault::Kind::DimPicture, image->gameObject(),
                  Format("drawn at %.0f %% of its brightness, at least %.0f %%", brightness * 100.0,
                         kMinimumPictureBrightness * 100.0) +
                      ": " + image->sprite()->name());
    }

    void CheckWhite(const Drawn& d) {
        if (dynamic_cast<engine::Text*>(d.graphic) || HasPicture(d.graphic)) return;
        const engine::Color& own = d.graphic->color();
        if (own.r < kWhiteColour || own.g < kWhiteColour || own.b < kWhiteColour || own.a < kWhiteColour) return;
        const int x0 = std::max(0, static_cast<int>(std::ceil(d.screen.x)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(d.screen.y)));
        const int x1 = std::min(width, static_cast<int>(std::floor(d.screen.x + d.screen.w)));
        const int y1 = std::min(height, static_cast<int>(std::floor(d.screen.y + d.screen.h)));
        // A hairline is not a rectangle a player would take for a missing picture.
        if (x1 - x0 < 8 || y1 - y0 < 8) return;
        long white = 0;
        long all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = At(frame, x, y);
                ++all;
                if (((p >> 16) & 0xff) >= kNearWhite && ((p >> 8) & 0xff) >= kNearWhite && (p & 0xff) >= kNearWhite)
                    ++white;
            }
        if (white * 10 >= all * 9)
            Fault(LayoutFault::Kind::WhiteImage, d.graphic->gameObject(),
                  Format("%d by %d px, no picture", x1 - x0, y1 - y0));
    }

    void CheckControls() {
        struct Control {
            engine::GameObject* object;
            SDL_FRect screen;
        };
        std::vector<Control> controls;
        for (const Drawn& d : drawn) {
            engine::GameObject* object = d.graphic->gameObject();
            auto* selectable = object->GetComponent<engine::Selectable>();
            if (!selectable || !selectable->IsInteractable()) continue;
            if (std::any_of(controls.begin(), controls.end(), [&](const Control& c) { return c.object == object; }))
                continue;
            // A control the pointer cannot reach (a window's veil over it)
            // is not one the player can press now.
            bool reachable = false;
            for (const float fx : {0.2f, 0.5f, 0.8f})
                for (const float fy : {0.2f, 0.5f, 0.8f}) {
                    const glm::vec2 at{d.canvas.x + d.canvas.width * fx, d.canvas.y + d.canvas.height * fy};
                    if (engine::GameObject* hit = engine::EventSystem::ObjectUnder(at); hit && IsAncestor(object, hit))
                        reachable = true;
                }
            if (reachable) controls.push_back({object, d.screen});
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t k = i + 1; k < controls.size(); ++k) {
                const Control& a = controls[i];
                const Control& b = controls[k];
                // A control inside another (a dropdown's option, a slider's handle) belongs there.
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                SDL_FRect both;
                if (Intersect(a.screen, b.screen, both) && both.w > 2.0f && both.h > 2.0f)
                    Fault(LayoutFault::Kind::Overlap, b.object,
                          "over " + ObjectPath(a.object) + Format(" by %.0f by %.0f px", both.w, both.h));
            }
    }
};

LayoutCheck::LayoutCheck(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LayoutCheck::~LayoutCheck() = default;

std::unique_ptr<LayoutCheck> LayoutCheck::Open(std::string& error, int width, int height) {
    if (width < 1 || height < 1) {
        error = "a window of " + std::to_string(width) + " by " + std::to_string(height) + " pixels has no picture";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    const std::filesystem::path font = FindFont(false, error);
    if (font.empty()) return nullptr;
    std::string noBold;
    const std::filesystem::path bold = FindFont(true, noBold);
    if (!MakeOffscreen(width, height, impl->surface, impl->renderer, error)) return nullptr;
    // The pictures the window itself would find.
    impl->assets = std::make_unique<AssetIndex>(engine::AssetsDir());
    impl->painter = std::make_unique<Painter>(impl->renderer, *impl->assets, font, bold);
    impl->drawing = std::make_unique<FrameDrawing>(*impl->painter);
    // As the window does, before the scene is built: a list that grows with
    // its wrapped lines must measure them with the font that draws them.
    impl->metrics = FontMetrics::Register(font, bold);
    if (!impl->metrics) {
        error = "the window's font cannot measure text: " + font.string();
        return nullptr;
    }
    return std::unique_ptr<LayoutCheck>(new LayoutCheck(std::move(impl)));
}

std::vector<LayoutFault> LayoutCheck::Run() {
    Impl& m = *impl_;
    m.faults.clear();
    m.Paint(m.frame);
    m.Collect();
    std::vector<engine::Text*> texts;
    for (const Drawn& d : m.drawn)
        if (auto* t = dynamic_cast<engine::Text*>(d.graphic)) texts.push_back(t);
    for (engine::Text* t : texts) t->SetEnabled(false);
    m.Paint(m.untexted);
    for (engine::Text* t : texts) t->SetEnabled(true);
    // Drawn again so the painter's own records are of the frame as it is.
    m.drawing->Draw();
    for (std::size_t i = 0; i < m.drawn.size(); ++i) {
        if (dynamic_cast<engine::Text*>(m.drawn[i].graphic)) m.CheckText(i);
        m.CheckOverlay(m.drawn[i]);
        m.CheckWhite(m.drawn[i]);
        m.CheckDim(m.drawn[i]);
    }
    m.CheckControls();
    return m.faults;
}

bool LayoutCheck::SavePicture(const std::filesystem::path& file, std::string& error) const {
    const Impl& m = *impl_;
    const int width = m.width;
    const int height = m.height;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(shot);
    for (int y = 0; y < height; ++y)
        std::copy(m.frame.begin() + static_cast<std::ptrdiff_t>(y) * width,
                  m.frame.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                  reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(shot->pixels) + y * shot->pitch));
    SDL_UnlockSurface(shot);
    const bool ok = IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace frontend
