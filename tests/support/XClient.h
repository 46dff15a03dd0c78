#pragma once
// engine::testing: an X client of the test's own on the game's display, doing
// to the game's window what a window manager or the player would, and reading
// back what the window really shows.
//
// Include it last: Xlib's macros (None, Status, ...) would rename the
// engine's words.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/Frontend.h"

namespace engine::testing {

class XClient {
public:
    explicit XClient(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
        // Xlib's own handler ends the process at the first error, leaving the
        // game it was looking at running; a failed request fails its call.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XClient() {
        if (x_) XCloseDisplay(x_);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;
    bool open() const { return x_ != nullptr; }

    // A top-level window by its title; 0 when there is none.
    Window Find(const std::string& title) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (!XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) return 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(x_, children[i], &name) && name) {
                if (title == name) found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
        return found;
    }
    void Unmap(Window w) {
        XUnmapWindow(x_, w);
        XFlush(x_);
    }
    void Map(Window w) {
        XMapWindow(x_, w);
        XFlush(x_);
    }
    // At the screen's corner, so that the whole window stays on the screen.
    void Resize(Window w, int width, int height) {
        XMoveResizeWindow(x_, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFlush(x_);
    }

    struct Size {
        int width = 0;
        int height = 0;
    };
    // The size the X server gives the window.
    Size SizeOf(Window w) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(x_, w, &a)) return {};
        return {a.width, a.height};
    }
    // The smallest size the window asks a window manager to keep it at.
    std::optional<Size> MinimumSize(Window w) {
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(x_, w, &hints, &supplied) || !(hints.flags & PMinSize)) return std::nullopt;
        return Size{hints.min_width, hints.min_height};
    }

    // What the window shows now, as the X server has it; nullopt when the
    // window is not wholly on the screen.
    std::optional<frontend::Picture> Capture(Window w) {
        const Size size = SizeOf(w);
        if (size.width <= 0 || size.height <= 0) return std::nullopt;
        XImage* image = XGetImage(x_, w, 0, 0, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height),
                                  AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        frontend::Picture p;
        p.width = size.width;
        p.height = size.height;
        p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
        const auto channel = [](unsigned long pixel, unsigned long mask) {
            if (mask == 0) return std::uint8_t{0};
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
        };
        std::uint8_t* out = p.rgba.data();
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                *out++ = channel(pixel, image->red_mask);
                *out++ = channel(pixel, image->green_mask);
                *out++ = channel(pixel, image->blue_mask);
                *out++ = 255;
            }
        XDestroyImage(image);
        return p;
    }

private:
    Display* x_;
};

}  // namespace engine::testing
