// Marks the root object of an interface. Its children are interface elements laid out in
// canvas space: the reference 1280x720 units scaled to the screen by height, origin at the
// bottom-left, y up. The canvas object's own transform is not applied: canvas space is its
// local space. A canvas inside another canvas is drawn as part of the outer one.
#pragma once

#include "UiComponent.h"

namespace eng {

class Canvas : public UiComponent {
public:
    Role uiRole() const override { return Role::Canvas; }
    explicit Canvas(int sortOrder = 0) : sortOrder_(sortOrder) {}

    // Canvases draw in increasing sort order (equal orders: in the order they were made), so
    // a higher order is on top and takes pointers first.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);

protected:
    void onUiAttach() override;

private:
    int sortOrder_;
};

} // namespace eng
