/*
 * Memory is modelled as a flag: Create sets it, and Release clears and counts it only when set, so
 * repeats add nothing.
 */
#include "engine/Video/RenderTexture.h"

#include <algorithm>
#include <utility>

namespace engine {

RenderTexture::RenderTexture(int width, int height, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(std::move(name)) {}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    if (!created_) return;
    created_ = false;
    ++releaseCount_;
}

}  // namespace engine
