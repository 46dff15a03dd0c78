#pragma once
// One frame of the engine's state, in the order it is seen: the loaded
// level's space through its view, then the UI canvas over it. This is what
// asks the painter, and the one place that knows both the views and the
// frame's order; the painter draws what it is asked and the views draw
// through it.

#include "frontend/views/VideoStandIn.h"

namespace frontend {

class Painter;

class FrameDrawing {
public:
    explicit FrameDrawing(Painter& painter);
    ~FrameDrawing();
    FrameDrawing(const FrameDrawing&) = delete;
    FrameDrawing& operator=(const FrameDrawing&) = delete;

    // Draws the frame at the output's size; does not present.
    void Draw();
    // The stand-ins for the clips that have no video file, which the UI
    // pass asks for wherever a video's picture shows.
    const VideoStandIn& videos() const { return videos_; }

private:
    Painter& painter_;
    VideoStandIn videos_;
};

}  // namespace frontend
