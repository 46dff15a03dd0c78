#pragma once
// Close-ups of the characters, and the panels shaded from one colour to
// another: polygons the software renderer fills slowly, frame after frame the
// same while a character holds his pose or a panel its place. Each pose is
// drawn once into a see-through picture the size of the output, in the very
// place it is drawn, and the part it covers is copied from then on.

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace frontend {

// Rule: the key names the pose wholly: who, his light, colours, size and his
// exact place on the canvas, as the view computes them; a drawing that could
// differ under the same key must not come here. A key seen for the first
// time is drawn straight and kept only when the next frame asks for it again,
// so a character on the move never costs a picture a frame. A change of
// output size drops every picture; so do poses not asked for in a while.
class PosePictures {
public:
    explicit PosePictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PosePictures();
    PosePictures(const PosePictures&) = delete;
    PosePictures& operator=(const PosePictures&) = delete;

    // Draws what `draw` draws within `area` (output pixels, the canvas's
    // clip `canvas` applied), from the picture kept under `key` if there is one.
    void Draw(const std::string& key, const SDL_Rect& area, const SDL_Rect& canvas, const std::function<void()>& draw);
    // Ends a frame: drops the poses not drawn for a while.
    void EndFrame();

    // How many pictures were made and how many frames copied one (for the tests).
    int made() const { return made_; }
    int copies() const { return copies_; }

private:
    struct Kept {
        SDL_Texture* texture;
        int idle;
    };

    SDL_Renderer* renderer_;
    std::map<std::string, Kept, std::less<>> kept_;
    std::vector<std::string> pending_;  // asked for last frame
    std::vector<std::string> seen_;     // asked for this frame
    int width_ = 0;
    int height_ = 0;
    int made_ = 0;
    int copies_ = 0;
};

}  // namespace frontend
