/*
 * Passes the animation event registered as "OnFinishAnim" straight on to the listeners of
 * onFinish.
 */
#include "Levels/Level3/Gameplay/OnEndAnim.h"

#include "engine/Operations.h"

namespace Level3 {

void OnEndAnim::RegisterOperations() { engine::RegisterOperation<OnEndAnim>("OnFinishAnim", &OnEndAnim::OnFinishAnim); }

void OnEndAnim::OnFinishAnim() { onFinish.Invoke(); }

}  // namespace Level3
