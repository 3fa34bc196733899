// Base of the interface controls (button, slider, toggle): whether the control takes input,
// and the look of its target graphic as a color tint for normal, pressed and disabled.
// A control is disabled by its own flag or by any canvas group above it; a disabled control
// still covers what lies beneath it, it just does nothing.
#pragma once

#include "Graphic.h"
#include "Handle.h"
#include "PointerHandler.h"
#include "UiComponent.h"

#include <vector>

namespace eng {

struct ControlTints {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Control : public UiComponent, public PointerHandler {
public:
    Role uiRole() const override { return Role::Control; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Own flag and every canvas group from this object up.
    bool isInteractable() const;

    // The graphic that shows the control's state; by default the one on the same object.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) { target_ = Handle<Graphic>(g); }
    const ControlTints& tints() const { return tints_; }
    void setTints(const ControlTints& t) { tints_ = t; }

    // Held down by a pointer that is still over it.
    bool pressedLook() const;
    // Puts the tint for the current state on the target graphic. The interface calls it each
    // frame while drawing, with whether the canvas groups above allow input.
    virtual void refreshLook(bool groupsInteractable);

    PointerKinds pointerKinds() const override { return Down | Up | Enter | Exit; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;

protected:
    Control() = default;
    void onUiAttach() override { refreshLook(true); }

private:
    bool groupsAllow() const;

    struct Press {
        int pointerId;
        bool over;
    };
    std::vector<Press> presses_;
    Handle<Graphic> target_;
    ControlTints tints_;
    bool interactable_ = true;
};

} // namespace eng
