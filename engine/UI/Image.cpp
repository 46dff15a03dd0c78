/*
 * Setters bring values into range and mark the mesh dirty only on a real change; the UI rebuild
 * then calls OnPopulateMesh, which emits the full quad or its filled left part.
 */
#include "engine/UI/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Type type) {
    if (type_ == type) return;
    type_ = type;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // NaN is caught first: its comparisons are all false, so the clamp would let it through and
    // the equality test below would never match.
    const float clamped = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (fillAmount_ == clamped) return;
    fillAmount_ = clamped;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    const float kept = std::isnan(multiplier) ? 0.01f : std::max(0.01f, multiplier);
    if (pixelsPerUnitMultiplier_ == kept) return;
    pixelsPerUnitMultiplier_ = kept;
    SetVerticesDirty();
}

void Image::OnPopulateMesh(std::vector<UIVertex>& vertices) {
    if (type_ == Type::Simple) {
        Graphic::OnPopulateMesh(vertices);
        return;
    }
    // An empty fill draws nothing rather than a sliver of zero width.
    if (fillAmount_ <= 0.0f) return;
    const Rect r = rect();
    // Width 200 at fill 0.25 gives a quad 50 wide whose uvs stop at 0.25, so the picture is cut
    // off, not squeezed.
    const float right = r.xMin() + r.width * fillAmount_;
    const glm::vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {right, r.yMax()}, {right, r.yMin()}};
    const glm::vec2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {fillAmount_, 1.0f}, {fillAmount_, 0.0f}};
    AddQuad(vertices, corners, uvs, ToColor32(color()));
}

}  // namespace engine
