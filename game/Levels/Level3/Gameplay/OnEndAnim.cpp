#include "Levels/Level3/Gameplay/OnEndAnim.h"

#include "engine/Operations.h"

namespace Level3 {

OnEndAnim::OnEndAnim() {
    static const bool registered =
        (engine::RegisterOperation<OnEndAnim>("OnFinishAnim", &OnEndAnim::OnFinishAnim), true);
    (void)registered;
}

void OnEndAnim::OnFinishAnim() { onFinish.Invoke(); }

}  // namespace Level3
