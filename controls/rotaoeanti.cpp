// The backward spinner: see rotaoeanti.h.
#include "rotaoeanti.h"

#include "SpinOrShrink.h"

void rotaoeanti::start() {
    spinOrShrink(object(), ChangeSize, -1.f);
}
