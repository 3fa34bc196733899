// Base of the interface's own components (rects, graphics, groups, shadows, controls,
// canvases). Each one tells the interface when it joins or leaves its object, so the walk
// over the interface each frame finds an element's parts without searching its components.
#pragma once

#include "Component.h"

namespace eng {

class UiComponent : public Component {
public:
    enum class Role : unsigned char { Rect, Graphic, Group, Shadow, Control, Canvas };
    virtual Role uiRole() const = 0;

protected:
    UiComponent() = default;
    // For the parts' own set-up once attached (the interface already knows them).
    virtual void onUiAttach() {}

private:
    void onAttach() final;
    void onDetach() final;
    // A subtree that was off missed the layouts made meanwhile.
    void onHierarchyActiveChanged(bool active) override;
};

} // namespace eng
