// The layout of an interface element: anchors in the parent's rect, a pivot, and a size. The
// object's transform stays the truth for where the element is (tweens move it through the
// object's position); the anchors matter when the parent's rect changes, as when the screen
// gets wider: the element then keeps its offset from its anchor point, and a stretched
// element (anchor min != max) keeps its margins.
//
// The local rect has the pivot at the origin: the object's position is the pivot's position.
#pragma once

#include "Anchors.h"
#include "Handle.h"
#include "Math.h"
#include "Rect.h"
#include "UiComponent.h"

namespace eng {

class Object;

class RectTransform : public UiComponent {
public:
    Role uiRole() const override { return Role::Rect; }
    RectTransform() = default;
    RectTransform(Anchors anchors, Vec2 sizeDelta, Vec2 pivot = {0.5f, 0.5f})
        : anchors_(anchors), pivot_(pivot), sizeDelta_(sizeDelta) {}

    Anchors anchors() const { return anchors_; }
    Vec2 anchorMin() const { return anchors_.min; }
    Vec2 anchorMax() const { return anchors_.max; }
    // The element stays where it is; only what it keeps when the parent changes does not.
    void setAnchors(Anchors a);
    // Fractions of the element's own rect, 0..1 from its bottom-left.
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);
    // The size, less the stretched part: for point anchors this is the size itself.
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 d);

    // Size in canvas units, against the parent's rect as it is now.
    Vec2 size() const { return sizeIn(parentRect()); }
    void setSize(Vec2 s);
    // In the element's own space: the pivot at the origin.
    Rect rect() const { return rectIn(parentRect()); }

    // Offset of the pivot from the anchor point in the parent (for stretched anchors, from
    // the point of the anchor span that matches the pivot).
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // The rect this element's parent offers it: the canvas, the parent element's rect, or an
    // empty rect at the parent's origin when the parent is neither.
    Rect parentRect() const;
    // Bounds of the element on its canvas, after every rotation and scale above it. These
    // bring the layout up to date first (cheap when nothing changed).
    Rect rectInCanvas() const;
    Vec2 centerInCanvas() const;
    void cornersInCanvas(Vec2 out[4]) const;
    // From the element's space to its root canvas's space.
    Mat4 canvasMatrix() const;

    // --- layout pass (the interface calls these with the parent's rect at hand) ---
    Vec2 sizeIn(const Rect& parentRect) const;
    Rect rectIn(const Rect& parentRect) const;
    // Moves the element so that it keeps its offset from its anchors if the parent's rect
    // differs from the one it was last laid out in.
    void layoutIn(const Rect& parentRect);

    // The rect an object offers its children (see parentRect).
    static Rect rectOffered(const Object& o);
    // The topmost object above `o` with a Canvas; nullptr if there is none.
    static Object* rootCanvasOf(const Object& o);
    // `o`'s transform relative to its root canvas (its world transform if it has none).
    static Mat4 canvasMatrixOf(const Object& o);

protected:
    void onUiAttach() override;

private:
    Vec2 anchorPoint(const Rect& parentRect) const;
    void remember(const Rect& parentRect);
    void changed(); // a rect changed: children must be laid out again
    void syncLayout() const;

    Anchors anchors_{};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.f, 100.f};
    // The parent rect the element was last placed in, and under which parent.
    Rect laidOutIn_{};
    Handle<Object> laidOutUnder_;
    bool laidOut_ = false;
};

} // namespace eng
