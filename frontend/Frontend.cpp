#include "frontend/Frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/OutputFile.h"
#include "engine/Time.h"
#include "frontend/AssetIndex.h"
#include "frontend/FrameDrawing.h"
#include "frontend/Offscreen.h"
#include "frontend/Painter.h"
#include "frontend/QuietStderr.h"
#include "frontend/RichText.h"
#include "frontend/TextMeasure.h"

// Last: Xlib's macros (None, Status, ...) would rename the engine's words.
#include <SDL_syswm.h>

namespace frontend {
namespace {

// As the engine's waits: a screenshot for 2.0 s is due at the frame whose
// clock reads 2.0 however the sum of the steps rounded.
constexpr double kTimeTolerance = 1e-9;

// Both Enter keys count as Return. A key without a match gives nullopt, and HandleEvents then
// feeds nothing.
std::optional<engine::KeyCode> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::KeyCode::Return;
        case SDLK_ESCAPE: return engine::KeyCode::Escape;
        case SDLK_SPACE: return engine::KeyCode::Space;
        case SDLK_BACKSPACE: return engine::KeyCode::Backspace;
        default: return std::nullopt;
    }
}

// The smallest text on the type scale stays this large on the screen: a
// window the player sees is never smaller than that allows.
constexpr int kSmallestReadablePixels = 12;
constexpr int Fewest(int canvas) {
    return (canvas * kSmallestReadablePixels + kSmallestTextSize - 1) / kSmallestTextSize;
}
constexpr int kMinimumWidth = Fewest(static_cast<int>(engine::Input::kCanvasWidth));
constexpr int kMinimumHeight = Fewest(static_cast<int>(engine::Input::kCanvasHeight));

// The size the window really has on an X display. SDL sets its own idea of
// the size at a full-screen request and keeps it when no window manager
// carries the request out; the X server knows better.
std::optional<SDL_Point> XWindowSize(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
    return SDL_Point{attributes.width, attributes.height};
#else
    (void)window;
    return std::nullopt;
#endif
}

// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

// Looks at the environment only and starts nothing, so Open can still fail after this returns
// true.
bool HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

struct Frontend::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<AssetIndex> assets;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<FrameDrawing> frame;
    std::unique_ptr<FontMetrics> metrics;
    // The button state last fed; mouse motion feeds it again, so a drag stays a drag.
    bool held = false;
    glm::vec2 pointer{0.0f, 0.0f};  // where the finger was last fed
    bool minimised = false;
    bool videoStarted = false;

    // Pointer input goes through here so that `held` and `pointer` match what the engine was last
    // told; the release on lost focus relies on both.
    void FeedPointer(glm::vec2 at, bool down) {
        held = down;
        pointer = at;
        engine::Input::FeedPointer(at.x, at.y, down);
    }

    void WindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The button may come up over another window, where this one
                // never hears of it; the finger would stay down for good.
                if (held) FeedPointer(pointer, false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: SetMinimised(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: SetMinimised(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: FitRealSize(); break;
            default: break;
        }
    }

    // Lays out for the size the window really has when SDL believes another
    // one: a full-screen request that nothing carried out is let go, so the
    // picture fits the window it is drawn in.
    void FitRealSize() {
        const std::optional<SDL_Point> real = XWindowSize(window);
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (!real || (real->x == w && real->y == h)) return;
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
            engine::Debug::LogWarning("Front end: the display did not make the window fill the screen; it stays " +
                                      std::to_string(real->x) + "x" + std::to_string(real->y));
            SDL_SetWindowFullscreen(window, 0);
        }
        SDL_GetWindowSize(window, &w, &h);
        if (real->x != w || real->y != h) SDL_SetWindowSize(window, real->x, real->y);
    }

    // Several window events can report the same change, so only a real change is noted and traced.
    void SetMinimised(bool now) {
        if (minimised == now) return;
        minimised = now;
        // The sound is mixed on the game clock: with no steps it falls silent
        // where it was, and goes on from there.
        engine::Debug::Trace(now ? "window minimised: the game pauses" : "window shown: the game goes on");
    }

    ~Impl() {
        metrics.reset();
        frame.reset();
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        // All of SDL, not just its video: it also closes its session-bus
        // connection, which would otherwise outlive the window.
        if (TTF_WasInit()) TTF_Quit();
        if (videoStarted) SDL_Quit();
    }

    // Window pixels to canvas coordinates, through the same letterbox the
    // picture is drawn with.
    glm::vec2 ToCanvas(int x, int y) const {
        int ww = 1;
        int wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        int ow = ww;
        int oh = wh;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        // Mouse events count in window units, while the output may have more pixels on a
        // high-density screen: with a window 800 wide and an output of 1600, x = 100 becomes 200.
        const float px = static_cast<float>(x) * static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
        const float py = static_cast<float>(y) * static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
        // The smaller ratio lets the whole canvas fit; the space left on the other axis is split
        // into two equal bars.
        const float scale = std::min(static_cast<float>(ow) / engine::Input::kCanvasWidth,
                                     static_cast<float>(oh) / engine::Input::kCanvasHeight);
        const float ox = (static_cast<float>(ow) - engine::Input::kCanvasWidth * scale) * 0.5f;
        const float oy = (static_cast<float>(oh) - engine::Input::kCanvasHeight * scale) * 0.5f;
        // SDL counts y down from the top, the canvas up from the bottom: the picture's top edge
        // gives the full canvas height, its bottom edge 0. Points on the bars are not clamped and
        // fall outside the canvas.
        return {(px - ox) / scale, engine::Input::kCanvasHeight - (py - oy) / scale};
    }
};

// On success the caller owns both. If the renderer fails, the surface is freed and nulled, so that
// Impl's destructor does not free it again.
bool MakeOffscreen(int width, int height, SDL_Surface*& surface, SDL_Renderer*& renderer, std::string& error) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("the offscreen picture could not be made: ") + SDL_GetError();
        return false;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        surface = nullptr;
        return false;
    }
    return true;
}

std::unique_ptr<Frontend> Frontend::Open(const Options& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    const std::filesystem::path font = FindFont(false, error);
    if (font.empty()) return nullptr;
    std::string noBold;
    const std::filesystem::path bold = FindFont(true, noBold);
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    // An offscreen picture is a file at the size asked for; a window is
    // something a player reads.
    if (options.window && (width < kMinimumWidth || height < kMinimumHeight)) {
        const std::string asked = std::to_string(width) + "x" + std::to_string(height);
        width = std::max(width, kMinimumWidth);
        height = std::max(height, kMinimumHeight);
        engine::Debug::LogWarning("Front end: a " + asked + " window would draw text under " +
                                  std::to_string(kSmallestReadablePixels) + " px; it opens at " +
                                  std::to_string(width) + "x" + std::to_string(height) +
                                  ", the smallest that keeps every text readable");
    }

    if (options.window) {
        int started = -1;
        {
            // A display library that is not there says so on stderr; the
            // error below says it once, in the game's words.
            const QuietStderr quiet;
            started = SDL_InitSubSystem(SDL_INIT_VIDEO);
        }
        if (started != 0) {
            error = std::string("no window can be opened: ") + SDL_GetError();
            return nullptr;
        }
        impl->videoStarted = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        impl->window =
            SDL_CreateWindow("Gloamwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!impl->window) {
            error = std::string("the window could not be created: ") + SDL_GetError();
            return nullptr;
        }
        // The software renderer draws into the window's surface, which SDL
        // would otherwise hand to OpenGL each frame: where no accelerated
        // renderer exists that is a software rasteriser too, a core's worth
        // more than writing the frame to the window straight. At the
        // default priority, so that SDL_FRAMEBUFFER_ACCELERATION still rules.
        const auto straight = [] { SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT); };
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (driver && SDL_strcasecmp(driver, "software") == 0) straight();
        impl->renderer = SDL_CreateRenderer(impl->window, -1,
                                            SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!impl->renderer) {
            straight();
            impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        }
        // After the renderer: an OpenGL one makes the X window anew, without
        // the hints given to the first.
        SDL_SetWindowMinimumSize(impl->window, kMinimumWidth, kMinimumHeight);
        impl->FitRealSize();
        SDL_RendererInfo info;
        if (impl->renderer && SDL_GetRendererInfo(impl->renderer, &info) == 0) {
            const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            const char* present = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
            const bool direct = present && (*present == '0' || SDL_strcasecmp(present, "false") == 0 ||
                                            SDL_strcasecmp(present, "software") == 0);
            engine::Debug::Trace(std::string("renderer: ") + info.name +
                                 (!software ? " (accelerated)"
                                  : direct  ? " (software), the frame written straight to the window"
                                            : " (software), the frame shown through an accelerated window texture"));
        }
    } else {
        if (!MakeOffscreen(width, height, impl->surface, impl->renderer, error)) return nullptr;
    }
    if (!impl->renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    impl->assets = std::make_unique<AssetIndex>(engine::AssetsDir());
    impl->painter = std::make_unique<Painter>(impl->renderer, *impl->assets, font, bold);
    impl->frame = std::make_unique<FrameDrawing>(*impl->painter);
    // Before any scene is built: lists that grow with their text read it.
    impl->metrics = FontMetrics::Register(font, bold);
    return std::unique_ptr<Frontend>(new Frontend(std::move(impl)));
}

Frontend::Frontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the Impl needs its full type.
Frontend::~Frontend() = default;

void Frontend::HandleEvents() {
    if (!impl_->window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine::Application::Quit(); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    impl_->FeedPointer(impl_->ToCanvas(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                // A hovering mouse moves the pointer too, so the control
                // under it shows it is highlighted.
                impl_->FeedPointer(impl_->ToCanvas(e.motion.x, e.motion.y), impl_->held);
                break;
            case SDL_WINDOWEVENT:
                // A mouse gone from the window is over no control.
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && !impl_->held) impl_->FeedPointer({-1.0f, -1.0f}, false);
                impl_->WindowEvent(e.window);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A key held down counts as one press.
                if (e.key.repeat) break;
                if (const auto key = KeyOf(e.key.keysym.sym)) engine::Input::FeedKey(*key, e.type == SDL_KEYDOWN);
                break;
            default: break;
        }
    }
}

bool Frontend::paused() const { return impl_->minimised; }

// The null pointer leaves the event in the queue for HandleEvents. Offscreen this returns at once.
void Frontend::WaitForEvents(int milliseconds) {
    if (impl_->window) SDL_WaitEventTimeout(nullptr, milliseconds);
}

void Frontend::Draw() {
    impl_->frame->Draw();
    WriteDueScreenshots();
    if (impl_->window) SDL_RenderPresent(impl_->renderer);
}

void Frontend::AddScreenshot(std::filesystem::path file, double at) { shots_.push_back({std::move(file), at}); }

bool Frontend::ScreenshotDue() const {
    const double now = engine::Time::timeAsDouble();
    for (const Shot& s : shots_)
        if (!s.done && now + kTimeTolerance >= s.at) return true;
    return false;
}

std::vector<std::pair<std::filesystem::path, double>> Frontend::PendingScreenshots() const {
    std::vector<std::pair<std::filesystem::path, double>> pending;
    for (const Shot& s : shots_)
        if (!s.done) pending.emplace_back(s.file, s.at);
    return pending;
}

namespace {

// SDL_image writes the PNG here, so that the file itself is written through
// OutputFile, whose every write is checked: SDL's own file writer reports
// neither a failed flush nor a failed close.
struct PngBytes {
    std::vector<unsigned char> bytes;

    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
    static Sint64 Seek(SDL_RWops* rw, Sint64, int) { return Size(rw); }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        const auto* from = static_cast<const unsigned char*>(data);
        Of(rw).bytes.insert(Of(rw).bytes.end(), from, from + size * count);
        return count;
    }
    static int Close(SDL_RWops*) { return 0; }
    static PngBytes& Of(SDL_RWops* rw) { return *static_cast<PngBytes*>(rw->hidden.unknown.data1); }
};

// The picture as PNG; empty, with `error` set, when it cannot be had.
std::vector<unsigned char> EncodePng(SDL_Renderer* renderer, std::string& error) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    PngBytes png;
    SDL_RWops* rw = shot ? SDL_AllocRW() : nullptr;
    bool ok = rw && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) {
        rw->size = PngBytes::Size;
        rw->seek = PngBytes::Seek;
        rw->read = PngBytes::Read;
        rw->write = PngBytes::Write;
        rw->close = PngBytes::Close;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &png;
        ok = IMG_SavePNG_RW(shot, rw, 0) == 0 && !png.bytes.empty();
    }
    if (!ok) error = SDL_GetError();
    if (rw) SDL_FreeRW(rw);
    if (shot) SDL_FreeSurface(shot);
    return ok ? std::move(png.bytes) : std::vector<unsigned char>();
}

}  // namespace

void Frontend::WriteDueScreenshots() {
    const double now = engine::Time::timeAsDouble();
    for (Shot& s : shots_) {
        if (s.done || now + kTimeTolerance < s.at) continue;
        s.done = true;
        const std::string name = engine::Printable(s.file.string());
        std::string why;
        const std::vector<unsigned char> png = EncodePng(impl_->renderer, why);
        if (png.empty()) {
            why = "could not be made (" + why + ")";
        } else if (auto file = engine::OutputFile::Create(s.file, why)) {
            if (!file->Write(png.data(), png.size()) || !file->Close()) why = file->error();
        }
        if (why.empty()) {
            engine::Debug::Log("Screenshot at " + std::to_string(now) + " s: " + name);
        } else {
            screenshotsOk_ = false;
            engine::Debug::LogError("Screenshot " + name + " not written: it " + why);
        }
    }
}

// SDL_image goes by the file's contents, not its name. The result is tightly packed, four bytes a
// pixel in the order red, green, blue, alpha, top row first.
std::optional<Picture> LoadPng(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Picture p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's rows may be padded, while the result's are not: at 3
    // pixels wide, row 2 starts at byte 24 there, but at twice the pitch in the surface.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(p.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return p;
}

}  // namespace frontend
