/*
 * Registers the canvas with its world's interface on attach and asks for a re-sort when its order
 * changes.
 */
#include "Canvas.h"

#include "Object.h"
#include "Ui.h"
#include "World.h"

namespace eng {

void Canvas::onUiAttach() {
    world().ui().addCanvas(*this);
}

void Canvas::setSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    // world() throws while unattached, so until then the order is only stored.
    if (attached()) world().ui().sortCanvases();
}

} // namespace eng
