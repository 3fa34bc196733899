// The interface system: maps the canvas (at least the reference 1280x720 units, scaled to fit
// the screen's safe area: by height on screens wider than 16:9, by width on narrower ones such
// as a 4:3 tablet, so the reference layout is never cut off) to screen pixels, keeps elements at
// their anchors when the screen changes, finds the element under a pointer, delivers pointer events
// to the widgets and behaviours that take them, and lists what the renderer draws.
//
// Pointer events are delivered at once, whatever the time scale. Each pointer (the mouse, or
// every finger) is followed on its own, so several fingers can hold different controls.
// Hit test: the topmost element (drawn last: later siblings and deeper children are drawn over
// earlier ones; higher canvas sort orders over lower) whose graphic is a raycast target; the
// event then goes to the nearest object from there upwards with a handler for its kind.
// Inactive objects and objects marked for destruction take nothing.
#pragma once

#include "Handle.h"
#include "Math.h"
#include "PointerEvent.h"
#include "PointerHandler.h"
#include "Rect.h"
#include "UiDrawItem.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace eng {

class World;
class Object;
class Canvas;
class Component;
class Graphic;
class RectTransform;
class CanvasGroup;
class Shadow;
class Control;
class UiComponent;

class Ui {
public:
    static constexpr float kReferenceWidth = 1280.f;
    static constexpr float kReferenceHeight = 720.f;

    explicit Ui(World& world);
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // --- the screen ---
    // Pixels at each edge that the interface keeps clear of: a display cut-out, rounded
    // corners, the system's bars. The 3-D view still fills the screen.
    struct SafeInsets {
        float left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const SafeInsets&) const = default;
    };
    void setSafeInsets(SafeInsets insets);
    const SafeInsets& safeInsets() const { return insets_; }
    // Pixels per inch of the display; 0 when unknown.
    void setDpi(float dpi);
    float dpi() const { return dpi_; }
    // Millimetres one canvas unit takes on the display; 0 when its density is unknown.
    float millimetresPerUnit() const;

    // --- canvas space ---
    // Pixels per canvas unit: the reference fitted into the safe area.
    float canvasScale() const;
    // The canvas in units: the reference size, longer on the side the safe area's shape leaves.
    Vec2 canvasSize() const;
    // The canvas's bottom-left corner in screen pixels: the safe area's.
    Vec2 canvasOrigin() const { return {insets_.left, insets_.bottom}; }
    Vec2 screenToCanvas(Vec2 screenPx) const { return (screenPx - canvasOrigin()) / canvasScale(); }
    Vec2 canvasToScreen(Vec2 canvasUnits) const {
        return canvasUnits * canvasScale() + canvasOrigin();
    }
    // A distance or movement, which no origin shifts.
    Vec2 screenToCanvasDelta(Vec2 screenPx) const { return screenPx / canvasScale(); }

    // --- pointers (screen pixels, origin bottom-left) ---
    void pointerDown(int pointerId, Vec2 screenPx);
    void pointerMove(int pointerId, Vec2 screenPx); // also a hover, for a pointer that is up
    void pointerUp(int pointerId, Vec2 screenPx);
    void pointerCancel(int pointerId); // the press ends without a click
    void cancelAllPointers();          // focus lost: nothing stays held
    bool pointerIsDown(int pointerId) const;
    // Canvas units a press must travel before a drag begins (for handlers that want one).
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float units) { dragThreshold_ = units > 0.f ? units : 0.f; }

    // --- queries ---
    // The element a pointer at this pixel would hit, or nullptr.
    Object* hitTest(Vec2 screenPx);
    // Centre of the element's rect in pixels (an object without a rect: its origin); nullopt
    // when the object is not under a canvas.
    std::optional<Vec2> screenCenterOf(const Object& o);

    // --- drawing ---
    // Clears `out` and fills it, in draw order, with every visible graphic. Keeps the vector's
    // storage, so a renderer that reuses it allocates nothing in a steady frame.
    void collectDrawList(std::vector<UiDrawItem>& out);

    // --- layout ---
    // Brings every element in line with the current canvas size; cheap when nothing changed.
    void layout();
    void markLayoutDirty() { layoutDirty_ = true; }

    // The element's rect and graphic, as the interface knows them (no search).
    RectTransform* rectOf(const Object& o) const;
    Graphic* graphicOf(const Object& o) const;

    // --- used by the interface's components ---
    void addCanvas(Canvas& c);
    void sortCanvases();
    void addPart(UiComponent& c);
    void removePart(UiComponent& c);

private:
    SafeInsets insets_;
    float dpi_ = 0;
    struct Pointer {
        int id = 0;
        bool down = false;
        bool dragging = false;
        bool clickEligible = false;
        bool remove = false;
        Vec2 position{0};
        Vec2 pressPosition{0};
        Handle<Object> pressed; // element hit at the press
        Handle<Object> hovered;
        Handle<Object> downTarget, upTarget, clickTarget, dragTarget;
    };
    // What the walk knows about an element.
    struct Frame {
        Mat4 matrix{1};  // element space to canvas space
        Rect rect;       // the rect it offers its children
        float alpha = 1; // product of the canvas groups above and on it
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    struct Parts {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        Shadow* shadow = nullptr;
        Control* control = nullptr;
        bool canvas = false;
    };
    struct DispatchScope;
    // What each element is made of, kept as its parts attach and detach. The first part of
    // each kind counts, as Object::get would find it.
    struct PartSet {
        Handle<RectTransform> rect;
        Handle<Graphic> graphic;
        Handle<CanvasGroup> group;
        Handle<Shadow> shadow;
        Handle<Control> control;
        Handle<Canvas> canvas;
    };

    template <class Visit>
    void walk(Visit&& visit);
    template <class Visit>
    void walkObject(Object& o, const Frame& parent, Visit& visit);
    Parts partsOf(const Object& o) const;
    void rootCanvases(); // fills rootScratch_ with the canvases to draw, in order

    Pointer& pointerState(int id);
    Pointer* findPointer(int id);
    void movePointer(Pointer& p, Vec2 screenPx);
    void endPress(Pointer& p, Vec2 screenPx, bool canceled);
    void beginDrag(Pointer& p, PointerEvent& e);
    void updateHover(Pointer& p, Object* hit, PointerEvent& e);
    PointerEvent eventFor(const Pointer& p, Vec2 screenPx, Vec2 delta) const;

    // Nearest object from `o` upwards with a handler of this kind; nullptr if none.
    Object* handlerFor(Object* o, PointerHandler::PointerKinds kinds) const;
    // Delivers to every handler of this kind on the object, each call guarded.
    void send(Object* o, PointerHandler::PointerKind kind, const PointerEvent& e);
    static bool takesNothing(const Object& o);
    static bool wantsThreshold(const Object& o);

    World& world_;
    std::vector<Handle<Canvas>> canvases_;
    std::unordered_map<const Object*, PartSet> parts_;
    std::vector<Canvas*> rootScratch_;
    std::map<int, Pointer> pointers_;
    std::vector<int> removed_; // ids marked for removal in the current dispatch
    int dispatchDepth_ = 0;
    bool walking_ = false;
    bool layoutDirty_ = true;
    Vec2 laidOutSize_{0};
    float dragThreshold_ = 8.f;
};

} // namespace eng
