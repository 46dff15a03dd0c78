#pragma once
// The engine's text measure with the window's own font, so that a layout
// which follows a text's size (a list entry as tall as its wrapped lines)
// agrees with what the window draws.

#include <filesystem>
#include <memory>

namespace frontend {

class FontMetrics {
public:
    // Registered with the engine until destroyed. Null when the font cannot be
    // read; the engine keeps its grid then.
    static std::unique_ptr<FontMetrics> Register(const std::filesystem::path& regular,
                                                 const std::filesystem::path& bold);
    // The same with the window's own font.
    static std::unique_ptr<FontMetrics> RegisterWindowFont();
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    struct Fonts;

private:
    explicit FontMetrics(std::unique_ptr<Fonts> fonts);
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace frontend
