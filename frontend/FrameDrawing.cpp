#include "frontend/FrameDrawing.h"

#include "frontend/Painter.h"
#include "frontend/views/Views.h"

namespace frontend {

FrameDrawing::FrameDrawing(Painter& painter) : painter_(painter), videos_(painter.renderer()) {
    painter_.SetVideoDrawer([this](const engine::RawImage& image, const engine::VideoPlayer& video, glm::vec2 pivot) {
        videos_.Draw(painter_, image, video, pivot);
    });
}

// The painter may outlive this frame's stand-ins.
FrameDrawing::~FrameDrawing() { painter_.SetVideoDrawer(nullptr); }

void FrameDrawing::Draw() {
    painter_.BeginFrame(!SpaceCoversOutput());
    const bool space = DrawsSpace();
    DrawSpace(painter_);
    // Without a space under it the UI is gathered first, so that what lies
    // under a window's veil can come from a kept picture.
    painter_.DrawCanvas(!space);
    painter_.EndFrame();
    videos_.EndFrame();
}

}  // namespace frontend
