#pragma once
// Keeps what does not change from frame to frame as pictures, so that the
// software renderer copies it instead of filling and blending it again: the
// views' still backgrounds.

#include <SDL.h>

#include <functional>
#include <map>
#include <string>

namespace frontend {

// Pictures the size of the output, each made once by a drawing call and
// copied whole afterwards. A change of output size drops them all.
// Rule: the key names everything the picture depends on (the view, its
// light, its stage); a caller whose picture could change under the same key
// must not keep it here.
class PictureCache {
public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Copies the picture kept under `key`, made by `draw` the first time
    // (drawn straight to the output when no picture can be made).
    void Copy(const std::string& key, const std::function<void()>& draw);
    // Makes the picture kept under `key` now, if it is not there yet, so
    // that the frame that first shows it copies it like any other.
    void Prepare(const std::string& key, const std::function<void()>& draw);
    bool Has(const std::string& key) const { return pictures_.count(key) != 0; }

private:
    void FitOutput();
    SDL_Texture* Make(const std::function<void()>& draw);

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*, std::less<>> pictures_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace frontend
