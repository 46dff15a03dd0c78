#pragma once
// The picture the window would show now, drawn offscreen at `width` by
// `height` and read back from the PNG written to `file`.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/Frontend.h"

namespace frontendtest {

inline frontend::Picture OffscreenShot(const std::filesystem::path& file, int width, int height) {
    frontend::Frontend::Options options;
    options.window = false;
    options.width = width;
    options.height = height;
    std::string error;
    auto screen = frontend::Frontend::Open(options, error);
    EXPECT_TRUE(screen) << error;
    if (!screen) return {};
    screen->AddScreenshot(file, 0.0);
    screen->Draw();
    auto picture = frontend::LoadPng(file, error);
    EXPECT_TRUE(picture) << error;
    return picture ? *picture : frontend::Picture{};
}

}  // namespace frontendtest
