// The ammo crate's marker. See AmmoBase.h.
#include "AmmoBase.h"

void AmmoBase::start() {}
