// The out-of-line ease, for callers off the hot path (platform/ease.h).
#include "platform/ease.h"

namespace eng {

float evaluateEase(Ease ease, float t) { return easeAt(ease, t); }

}  // namespace eng
