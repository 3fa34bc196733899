// The forward spinner: see rotateNew.h.
#include "rotateNew.h"

#include "SpinOrShrink.h"

void rotateNew::start() {
    spinOrShrink(object(), ChangeSize, 1.f);
}
