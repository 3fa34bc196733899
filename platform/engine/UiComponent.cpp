/*
 * Registers each part with the interface before its own onUiAttach set-up runs, and removes it on
 * detach.
 */
#include "UiComponent.h"

#include "Object.h"
#include "Ui.h"
#include "World.h"

namespace eng {

void UiComponent::onAttach() {
    world().ui().addPart(*this);
    onUiAttach();
}

void UiComponent::onDetach() {
    world().ui().removePart(*this);
}

void UiComponent::onHierarchyActiveChanged(bool active) {
    if (active) world().ui().markLayoutDirty();
}

} // namespace eng
