#include "Tweens.h"

namespace eng {

void Tweens::advance(float) {}
void Tweens::dropDead() {}

} // namespace eng
