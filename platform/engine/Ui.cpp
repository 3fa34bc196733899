/*
 * Turns canvas hierarchies into draw items, hit tests and pointer events. Interface components
 * register by role in a table keyed by object. A single top-down walk lays out rects and hands
 * matrix, opacity and interactivity from parent to child; layout, hit testing and drawing are all
 * visitors on it. A press fixes its target objects once, and later moves and the release send
 * their steps to those targets. Handlers may call back into the pointer functions, so a finished
 * pointer is only marked, and its state is erased when the outermost call ends.
 */
#include "Ui.h"

#include "Behaviour.h"
#include "Canvas.h"
#include "CanvasGroup.h"
#include "Control.h"
#include "Graphic.h"
#include "RectTransform.h"
#include "Shadow.h"
#include "World.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// One bad coordinate rejects the whole point. A NaN let through would never compare equal to a
// stored position and would spread into every delta computed from it.
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

const char* stepName(PointerHandler::PointerKind kind) {
    switch (kind) {
    case PointerHandler::Down:
        return "onPointerDown";
    case PointerHandler::Up:
        return "onPointerUp";
    case PointerHandler::Click:
        return "onPointerClick";
    case PointerHandler::BeginDrag:
        return "onBeginDrag";
    case PointerHandler::Drag:
        return "onDrag";
    case PointerHandler::EndDrag:
        return "onEndDrag";
    case PointerHandler::Enter:
        return "onPointerEnter";
    case PointerHandler::Exit:
        return "onPointerExit";
    }
    return "pointer";
}

void deliver(PointerHandler& h, PointerHandler::PointerKind kind, const PointerEvent& e) {
    switch (kind) {
    case PointerHandler::Down:
        h.onPointerDown(e);
        break;
    case PointerHandler::Up:
        h.onPointerUp(e);
        break;
    case PointerHandler::Click:
        h.onPointerClick(e);
        break;
    case PointerHandler::BeginDrag:
        h.onBeginDrag(e);
        break;
    case PointerHandler::Drag:
        h.onDrag(e);
        break;
    case PointerHandler::EndDrag:
        h.onEndDrag(e);
        break;
    case PointerHandler::Enter:
        h.onPointerEnter(e);
        break;
    case PointerHandler::Exit:
        h.onPointerExit(e);
        break;
    }
}

// A disabled behaviour takes no events; widgets have no such switch.
bool handlerEnabled(PointerHandler* h) {
    auto* b = dynamic_cast<Behaviour*>(h);
    return !b || b->enabled();
}

// Multiplies alpha along with the colour channels: an alpha of 0.8 under a tint of 0.5 gives 0.4.
Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The 2-D part of an element-to-canvas matrix: canvas = t + ax * x + ay * y.
struct Affine {
    Vec2 ax, ay, t;
    // The matrix is stored by columns: the first two are the images of the unit x and y steps, the
    // fourth is the translation. Taking Vec2 drops z.
    explicit Affine(const Mat4& m) : ax(m[0]), ay(m[1]), t(m[3]) {}
    // Signed area of the transformed unit square: negative when mirrored, zero when flattened to a
    // line or point.
    float det() const { return ax.x * ay.y - ay.x * ax.y; }
    Vec2 apply(Vec2 p) const { return t + ax * p.x + ay * p.y; }
    Vec2 applyLinear(Vec2 d) const { return ax * d.x + ay * d.y; }
    // Solves canvas = t + ax * x + ay * y for x and y. The caller passes det() as d after ruling
    // out a value near zero. With ax (2,0), ay (0,4), t (10,10) and d 8, the point (14,18) gives q
    // (4,8) and the result (2,2).
    Vec2 inverse(Vec2 c, float d) const {
        Vec2 q = c - t;
        return {(ay.y * q.x - ay.x * q.y) / d, (-ax.y * q.x + ax.x * q.y) / d};
    }
};

// Compared with an area, not a length: a uniform scale of 0.00001 already brings the determinant
// down to this limit.
constexpr float kSingular = 1e-10f;

} // namespace

// Keeps pointer states in place while handlers run (a handler may start another pointer
// call); finished pointers are dropped once the outermost call returns. Only the pointers
// marked in this dispatch are looked at, so many fingers down at once cost no more per event.
struct Ui::DispatchScope {
    Ui& ui;
    explicit DispatchScope(Ui& u) : ui(u) { ++ui.dispatchDepth_; }
    ~DispatchScope() {
        // A nested call only lowers the count. Erasing here would pull a Pointer out from under
        // the outer call that still holds a reference to it.
        if (--ui.dispatchDepth_ != 0) return;
        for (int id : ui.removed_)
            // A pointer marked and then started again in the same dispatch stays.
            if (auto it = ui.pointers_.find(id); it != ui.pointers_.end() && it->second.remove)
                ui.pointers_.erase(it);
        ui.removed_.clear();
    }
};

Ui::Ui(World& world) : world_(world) {}
Ui::~Ui() = default;

// ---------------------------------------------------------------- canvas space

namespace {
// The safe area in pixels: never less than a pixel a side, whatever the insets claim.
Vec2 safeArea(const World& w, const Ui::SafeInsets& i) {
    // The one-pixel floor also keeps canvasScale() above zero, and canvasSize() divides by that.
    return {std::max(1.f, float(w.screenWidth()) - i.left - i.right),
            std::max(1.f, float(w.screenHeight()) - i.top - i.bottom)};
}
} // namespace

void Ui::setSafeInsets(SafeInsets insets) {
    // NaN, infinite and negative insets become 0. This must come before the comparison below,
    // because a NaN never equals itself and would mark the layout dirty on every call.
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.f; };
    insets = {clean(insets.left), clean(insets.right), clean(insets.top), clean(insets.bottom)};
    if (insets == insets_) return;
    insets_ = insets;
    layoutDirty_ = true;
}

void Ui::setDpi(float dpi) {
    dpi_ = std::isfinite(dpi) && dpi > 0 ? dpi : 0.f;
}

float Ui::millimetresPerUnit() const {
    // Pixels per unit over pixels per inch gives inches per unit, times 25.4 for millimetres: a
    // scale of 2 at 254 dpi is 0.2 mm. An unknown dpi, stored as 0, yields 0.
    return dpi_ > 0 ? canvasScale() / dpi_ * 25.4f : 0.f;
}

float Ui::canvasScale() const {
    const Vec2 safe = safeArea(world_, insets_);
    // The smaller ratio wins, so the whole reference area fits. A safe area 2 times the reference
    // width and 3 times its height gets scale 2, and the canvas is then 1.5 reference heights
    // tall.
    return std::min(safe.y / kReferenceHeight, safe.x / kReferenceWidth);
}

Vec2 Ui::canvasSize() const {
    return safeArea(world_, insets_) / canvasScale();
}

void Ui::addCanvas(Canvas& c) {
    canvases_.push_back(Handle<Canvas>(&c));
    sortCanvases();
}

void Ui::sortCanvases() {
    // Empty handles must go first, since the comparison dereferences both sides. The stable sort
    // leaves canvases of equal order in their present sequence, which is also the order they are
    // walked and drawn in.
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return h.empty(); });
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Handle<Canvas>& a, const Handle<Canvas>& b) {
                         return a.get()->sortOrder() < b.get()->sortOrder();
                     });
}

bool Ui::takesNothing(const Object& o) {
    if (!o.activeInHierarchy()) return true;
    // The destroy mark is looked for on each ancestor too, so a child of an object about to be
    // destroyed counts as gone.
    for (const Object* p = &o; p; p = p->parent())
        if (p->markedForDestroy()) return true;
    return false;
}

void Ui::rootCanvases() {
    rootScratch_.clear();
    // A scene loading in the background already has its objects; its interface must not show
    // or take pointers before the scene opens.
    const bool loading = world_.loadingInBackground();
    std::vector<Object*> openRoots;
    if (loading) openRoots = world_.roots();
    bool dead = false;
    for (auto& h : canvases_) {
        Canvas* c = h.get();
        if (!c || !c->attached()) {
            dead = true;
            continue;
        }
        Object& o = c->object();
        // A canvas that sits under another canvas is no starting point; the walk reaches it
        // through its root.
        if (takesNothing(o) || RectTransform::rootCanvasOf(o)) continue;
        if (loading) {
            Object* top = &o;
            // Climbs to the topmost parent, because the world's root list can only be matched
            // against objects without a parent.
            while (top->parent())
                top = top->parent();
            if (std::find(openRoots.begin(), openRoots.end(), top) == openRoots.end()) continue;
        }
        rootScratch_.push_back(c);
    }
    // Done after the loop, as erasing inside it would invalidate the iteration. A detached canvas
    // whose handle is not empty is skipped above but stays listed.
    if (dead) std::erase_if(canvases_, [](const Handle<Canvas>& h) { return h.empty(); });
}

// ---------------------------------------------------------------- the walk

void Ui::addPart(UiComponent& c) {
    // The first component of a role keeps the slot; a later one is ignored until removePart()
    // offers it again. The casts below are unchecked, so uiRole() has to match the component's
    // real type.
    PartSet& set = parts_[&c.object()];
    auto take = [](auto& slot, auto* part) {
        if (slot.empty()) slot = part;
    };
    switch (c.uiRole()) {
    case UiComponent::Role::Rect:
        take(set.rect, static_cast<RectTransform*>(&c));
        break;
    case UiComponent::Role::Graphic:
        take(set.graphic, static_cast<Graphic*>(&c));
        break;
    case UiComponent::Role::Group:
        take(set.group, static_cast<CanvasGroup*>(&c));
        break;
    case UiComponent::Role::Shadow:
        take(set.shadow, static_cast<Shadow*>(&c));
        break;
    case UiComponent::Role::Control:
        take(set.control, static_cast<Control*>(&c));
        break;
    case UiComponent::Role::Canvas:
        take(set.canvas, static_cast<Canvas*>(&c));
        break;
    }
}

void Ui::removePart(UiComponent& c) {
    auto it = parts_.find(&c.object());
    if (it == parts_.end()) return;
    PartSet& set = it->second;
    auto drop = [&](auto& slot) {
        if (static_cast<const void*>(slot.get()) == static_cast<const void*>(&c)) slot.reset();
    };
    drop(set.rect);
    drop(set.graphic);
    drop(set.group);
    drop(set.shadow);
    drop(set.control);
    drop(set.canvas);
    // A second part of the same kind on the object (rare) takes over the slot.
    Object& o = c.object();
    // If c was not the one in the slot, addPart() finds the slot taken and nothing changes.
    for (Component* other : o.components())
        if (auto* u = dynamic_cast<UiComponent*>(other);
            u && u != &c && u->uiRole() == c.uiRole()) {
            addPart(*u);
            break;
        }
    // The table is keyed by raw address, so an entry left behind could be picked up by a later
    // object allocated at the same place.
    if (set.rect.empty() && set.graphic.empty() && set.group.empty() && set.shadow.empty() &&
        set.control.empty() && set.canvas.empty())
        parts_.erase(&o);
}

Ui::Parts Ui::partsOf(const Object& o) const {
    Parts p;
    auto it = parts_.find(&o);
    if (it == parts_.end()) return p;
    const PartSet& set = it->second;
    p.rect = set.rect.get();
    p.graphic = set.graphic.get();
    p.group = set.group.get();
    p.shadow = set.shadow.get();
    p.control = set.control.get();
    p.canvas = set.canvas.get() != nullptr;
    return p;
}

RectTransform* Ui::rectOf(const Object& o) const {
    auto it = parts_.find(&o);
    return it == parts_.end() ? nullptr : it->second.rect.get();
}

Graphic* Ui::graphicOf(const Object& o) const {
    auto it = parts_.find(&o);
    return it == parts_.end() ? nullptr : it->second.graphic.get();
}

template <class Visit>
void Ui::walk(Visit&& visit) {
    // A walk started from inside a walk does nothing, so a hitTest() made there finds no object.
    // The guard object below clears the flag even when a visitor throws.
    if (walking_) return;
    struct Flag {
        bool& b;
        ~Flag() { b = false; }
    } flag{walking_};
    walking_ = true;
    rootCanvases();
    Frame root;
    root.rect = {Vec2(0), canvasSize()};
    for (std::size_t i = 0; i < rootScratch_.size(); ++i) {
        // Starts at the children: the root canvas defines canvas space, so its own matrix is not
        // applied.
        Object& o = rootScratch_[i]->object();
        for (std::size_t k = 0; k < o.childCount(); ++k)
            walkObject(*o.child(k), root, visit);
    }
    rootScratch_.clear(); // nothing kept past the walk
    // Every completed walk counts as a layout, whichever visitor it carried; layout() compares
    // against this size.
    laidOutSize_ = root.rect.max;
    layoutDirty_ = false;
}

template <class Visit>
void Ui::walkObject(Object& o, const Frame& parent, Visit& visit) {
    // Returning here cuts off the whole subtree.
    if (!o.activeSelf() || o.markedForDestroy()) return;
    Parts parts = partsOf(o);
    Frame f = parent;
    if (parts.rect) parts.rect->layoutIn(parent.rect); // may move the object: before its matrix
    f.matrix = parent.matrix * o.localMatrix();
    if (parts.canvas)
        f.rect = {Vec2(0), canvasSize()};
    else if (parts.rect)
        f.rect = parts.rect->rectIn(parent.rect);
    else
        f.rect = {};
    // Groups can only restrict what they inherit. Opacity multiplies, so 0.5 inside 0.5 gives
    // 0.25, and a flag that an ancestor switched off stays off.
    if (parts.group) {
        f.alpha *= parts.group->alpha();
        f.interactable = f.interactable && parts.group->interactable();
        f.blocksRaycasts = f.blocksRaycasts && parts.group->blocksRaycasts();
    }
    visit(o, parts, f);
    for (std::size_t k = 0; k < o.childCount(); ++k)
        walkObject(*o.child(k), f, visit);
}

void Ui::layout() {
    // The size comparison catches a screen that was resized without anything marking the layout
    // dirty. The visitor is empty because walkObject() does the layout itself.
    if (walking_ || (!layoutDirty_ && laidOutSize_ == canvasSize())) return;
    walk([](Object&, const Parts&, const Frame&) {});
}

// ---------------------------------------------------------------- queries

Object* Ui::hitTest(Vec2 screenPx) {
    if (!finite(screenPx)) return nullptr;
    Vec2 at = screenToCanvas(screenPx);
    Object* hit = nullptr;
    // The point is taken back into each element's own space, so a rotated or scaled element is hit
    // by its true outline. Each match overwrites the last one, leaving the topmost.
    walk([&](Object& o, const Parts& parts, const Frame& f) {
        Graphic* g = parts.graphic;
        if (!g || !parts.rect || !g->enabled() || !g->raycastTarget() || !f.blocksRaycasts) return;
        Affine a(f.matrix);
        float d = a.det();
        if (std::abs(d) < kSingular) return;             // shrunk to nothing
        if (f.rect.contains(a.inverse(at, d))) hit = &o; // later in the walk is drawn on top
    });
    return hit;
}

std::optional<Vec2> Ui::screenCenterOf(const Object& o) {
    layout();
    // The root canvas itself answers with the middle of the canvas; an object outside any canvas
    // has no centre to give.
    if (!RectTransform::rootCanvasOf(o)) {
        if (o.get<Canvas>()) return canvasToScreen(canvasSize() * 0.5f);
        return std::nullopt;
    }
    auto* rt = o.get<RectTransform>();
    Vec2 local = rt ? rt->rect().center() : Vec2(0);
    Vec2 c = Vec2(RectTransform::canvasMatrixOf(o) * Vec4(local, 0, 1));
    return canvasToScreen(c);
}

void Ui::collectDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    const float s = canvasScale();
    const Vec2 origin = canvasOrigin();
    walk([&](Object&, const Parts& parts, const Frame& f) {
        // Comes before the colour is read, so a change it makes to this object's graphic, or to
        // one further down, shows in this same list.
        if (parts.control) parts.control->refreshLook(f.interactable);
        Graphic* g = parts.graphic;
        if (!g || !parts.rect || !g->enabled()) return;
        Color c = g->color() * g->tint();
        c.a *= f.alpha;
        // Written as a negation so that a NaN opacity is dropped as well.
        if (!(c.a > 0.f)) return;
        Affine a(f.matrix);
        float d = a.det();
        if (std::abs(d) < kSingular) return;

        UiDrawItem& item = out.emplace_back();
        // Must come first: the assignments below replace placement and colour, and fontSize is
        // scaled from the value set here.
        g->describe(item);
        item.color = c;
        item.pivot = a.t * s + origin;
        // Carries only the canvas scale, not the element's own rotation or scale, which are passed
        // separately; the corners include everything. At scale 2 with the pivot at (100,100), a
        // rect from -10 to 10 becomes 80 to 120.
        item.rect = {item.pivot + f.rect.min * s, item.pivot + f.rect.max * s};
        const Rect& r = f.rect;
        const Vec2 local[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
        for (int i = 0; i < 4; ++i)
            item.corners[i] = a.apply(local[i]) * s + origin;
        item.rotation = glm::degrees(std::atan2(a.ax.y, a.ax.x));
        item.scale = {glm::length(a.ax) * (d < 0 ? -1.f : 1.f), glm::length(a.ay)};
        item.fontSize *= s;
        if (parts.shadow && parts.shadow->enabled()) {
            Color sc = parts.shadow->effectColor();
            // The shadow fades with its element: 0.5 under an element at 0.5 is drawn at 0.25.
            sc.a *= c.a;
            if (sc.a > 0.f) {
                item.shadow = true;
                item.shadowColor = sc;
                // A distance has no position, so the translation is left out; the offset still
                // turns and scales with the element.
                item.shadowOffset = a.applyLinear(parts.shadow->effectDistance()) * s;
            }
        }
    });
}

// ---------------------------------------------------------------- pointers

Ui::Pointer* Ui::findPointer(int id) {
    // A pointer marked for removal may still be in the map but counts as absent.
    auto it = pointers_.find(id);
    return it != pointers_.end() && !it->second.remove ? &it->second : nullptr;
}

Ui::Pointer& Ui::pointerState(int id) {
    Pointer& p = pointers_[id];
    // Resets an existing entry in place, which also clears its removal mark.
    p = Pointer{};
    p.id = id;
    return p;
}

bool Ui::pointerIsDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && !it->second.remove && it->second.down;
}

PointerEvent Ui::eventFor(const Pointer& p, Vec2 screenPx, Vec2 delta) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = screenPx;
    e.canvasPosition = screenToCanvas(screenPx);
    e.delta = delta;
    e.canvasDelta = screenToCanvasDelta(delta);
    e.pressPosition = p.pressPosition;
    // Only a held pointer reports a pressed object. endPress() builds its event before clearing
    // down, so the release steps still carry it.
    if (p.down) e.pressed = p.pressed;
    e.hovered = p.hovered;
    return e;
}

Object* Ui::handlerFor(Object* o, PointerHandler::PointerKinds kinds) const {
    // Climbs to the nearest object with an enabled handler for at least one of the kinds, so a
    // press on a button's label reaches the button.
    for (; o; o = o->parent()) {
        if (takesNothing(*o)) return nullptr;
        for (PointerHandler* h : o->getAll<PointerHandler>())
            if ((h->pointerKinds() & kinds) && handlerEnabled(h)) return o;
    }
    return nullptr;
}

// A single enabled or disabled drag handler that declines the threshold is enough to make the drag
// start with the press.
bool Ui::wantsThreshold(const Object& o) {
    for (PointerHandler* h : o.getAll<PointerHandler>())
        if ((h->pointerKinds() & (PointerHandler::BeginDrag | PointerHandler::Drag)) &&
            !h->usesDragThreshold())
            return false;
    return true;
}

void Ui::send(Object* o, PointerHandler::PointerKind kind, const PointerEvent& e) {
    if (!o || takesNothing(*o)) return;
    // Handles, not pointers: a handler may destroy its neighbours (or, in a test, the scene).
    std::vector<Handle<Component>> handlers;
    for (PointerHandler* h : o->getAll<PointerHandler>())
        if (auto* c = dynamic_cast<Component*>(h)) handlers.emplace_back(c);
    for (auto& handle : handlers) {
        Component* c = handle.get();
        // Checked again before each delivery, since an earlier handler may have removed this
        // component or deactivated or destroyed the object.
        if (!c || c->ownerOrNull() != o || takesNothing(*o)) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h) continue;
        if (!(h->pointerKinds() & kind) || !handlerEnabled(h)) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            world_.guarded(*b, stepName(kind), [&] { deliver(*h, kind, e); });
            continue;
        }
        // Catching here lets the remaining handlers run and the caller finish updating its pointer
        // state.
        try {
            deliver(*h, kind, e);
        } catch (const std::exception& ex) {
            Object* owner = c->ownerOrNull();
            world_.log().error((owner ? owner->path() : std::string("(destroyed object)")) + " " +
                               c->typeName() + "." + stepName(kind) + ": " + ex.what());
        } catch (...) {
            Object* owner = c->ownerOrNull();
            world_.log().error((owner ? owner->path() : std::string("(destroyed object)")) + " " +
                               c->typeName() + "." + stepName(kind) + ": unknown exception");
        }
    }
}

void Ui::updateHover(Pointer& p, Object* hit, PointerEvent& e) {
    Object* old = p.hovered.get();
    if (old == hit) return;
    std::vector<Handle<Object>> before, after;
    for (Object* o = old; o; o = o->parent())
        before.emplace_back(o);
    for (Object* o = hit; o; o = o->parent())
        after.emplace_back(o);
    auto inAfter = [&](Object* o) {
        return std::any_of(after.begin(), after.end(),
                           [o](const Handle<Object>& h) { return h.get() == o; });
    };
    auto inBefore = [&](Object* o) {
        return std::any_of(before.begin(), before.end(),
                           [o](const Handle<Object>& h) { return h.get() == o; });
    };
    // Stored before anything is sent, so a handler that triggers another pointer call meets the
    // new hover. Moving from A/B/C to A/D sends exit to C, then B, and enter to D; A hears
    // nothing.
    p.hovered = Handle<Object>(hit);
    e.hovered = p.hovered;
    // Leave from the inside out, then enter from the outside in; shared ancestors get neither.
    for (auto& h : before)
        if (Object* o = h.get(); o && !inAfter(o)) send(o, PointerHandler::Exit, e);
    for (auto it = after.rbegin(); it != after.rend(); ++it)
        if (Object* o = it->get(); o && !inBefore(o)) send(o, PointerHandler::Enter, e);
}

void Ui::beginDrag(Pointer& p, PointerEvent& e) {
    // Set before sending, so a move made from inside the handler does not begin the drag a second
    // time.
    p.dragging = true;
    // A press that turned into dragging something else is no longer a tap.
    if (p.clickTarget.get() != p.dragTarget.get()) p.clickEligible = false;
    send(p.dragTarget.get(), PointerHandler::BeginDrag, e);
}

void Ui::pointerDown(int pointerId, Vec2 screenPx) {
    if (!finite(screenPx)) return;
    DispatchScope scope(*this);
    // A second down for a pointer that is still down: its up was lost; end that press first.
    if (Pointer* old = findPointer(pointerId); old && old->down)
        endPress(*old, old->position, true);
    // A mouse that was hovering keeps what it hovers, so the press sends no exit and enter.
    Pointer* hovering = findPointer(pointerId);
    // Copied out because pointerState() wipes the entry.
    Handle<Object> hovered = hovering ? hovering->hovered : Handle<Object>();
    Pointer& p = pointerState(pointerId);
    p.hovered = hovered;
    Object* hit = hitTest(screenPx);
    p.down = true;
    p.clickEligible = true;
    p.position = p.pressPosition = screenPx;
    p.pressed = Handle<Object>(hit);
    PointerEvent e = eventFor(p, screenPx, Vec2(0));
    updateHover(p, hit, e);
    // Each step finds its own target, possibly on different ancestors, and keeps it until release
    // even if the pointer wanders off.
    p.downTarget = Handle<Object>(handlerFor(hit, PointerHandler::Down));
    p.upTarget = Handle<Object>(handlerFor(hit, PointerHandler::Up));
    p.clickTarget = Handle<Object>(handlerFor(hit, PointerHandler::Click));
    p.dragTarget = Handle<Object>(handlerFor(hit, PointerHandler::BeginDrag | PointerHandler::Drag |
                                                      PointerHandler::EndDrag));
    send(p.downTarget.get(), PointerHandler::Down, e);
    // The down handler may have cancelled this press or already started the drag, hence the fresh
    // look at both flags.
    if (Object* d = p.dragTarget.get(); d && p.down && !p.dragging && !wantsThreshold(*d))
        beginDrag(p, e);
}

void Ui::movePointer(Pointer& p, Vec2 screenPx) {
    Vec2 delta = screenPx - p.position;
    p.position = screenPx;
    Object* hit = hitTest(screenPx);
    PointerEvent e = eventFor(p, screenPx, delta);
    updateHover(p, hit, e);
    if (!p.down) return;
    // The threshold is in canvas units and measured straight from the press point: 10 units at
    // scale 2 means 20 pixels.
    if (!p.dragging && p.dragTarget.get() &&
        glm::length(screenPx - p.pressPosition) >= dragThreshold_ * canvasScale()) {
        // The first drag step covers the whole way since the press, so the dragged object does not
        // lag behind by the threshold. The same event then goes out as the first Drag below.
        e.delta = screenPx - p.pressPosition;
        e.canvasDelta = screenToCanvasDelta(e.delta);
        beginDrag(p, e);
    }
    if (p.dragging) send(p.dragTarget.get(), PointerHandler::Drag, e);
}

void Ui::pointerMove(int pointerId, Vec2 screenPx) {
    if (!finite(screenPx)) return;
    DispatchScope scope(*this);
    Pointer* p = findPointer(pointerId);
    if (!p) { // a hover: the mouse moving with no button held
        p = &pointerState(pointerId);
        // Makes the first delta zero; movePointer() still sends the enter steps.
        p->position = screenPx;
    } else if (p->position == screenPx) {
        return;
    }
    movePointer(*p, screenPx);
}

void Ui::endPress(Pointer& p, Vec2 screenPx, bool canceled) {
    // A release away from the last known position is played as a move first, so drag and hover
    // catch up before the up step.
    if (!canceled && screenPx != p.position) movePointer(p, screenPx);
    Object* hit = canceled ? nullptr : hitTest(screenPx);
    PointerEvent e = eventFor(p, p.position, Vec2(0));
    e.canceled = canceled;
    send(p.upTarget.get(), PointerHandler::Up, e);
    // A tap counts only if the release point leads to the same click target as the press did. A
    // cancelled press never clicks.
    if (!canceled && p.clickEligible && p.clickTarget.get() &&
        handlerFor(hit, PointerHandler::Click) == p.clickTarget.get())
        send(p.clickTarget.get(), PointerHandler::Click, e);
    if (p.dragging) send(p.dragTarget.get(), PointerHandler::EndDrag, e);
    p.down = false;
    p.dragging = false;
    updateHover(p, nullptr, e);
    p.remove = true;
    // Only DispatchScope empties this list, so callers must hold one while they end a press.
    removed_.push_back(p.id);
}

void Ui::pointerUp(int pointerId, Vec2 screenPx) {
    if (!finite(screenPx)) return;
    DispatchScope scope(*this);
    Pointer* p = findPointer(pointerId);
    if (!p || !p->down) return; // an up without a down (or a hover) changes nothing
    endPress(*p, screenPx, false);
}

void Ui::pointerCancel(int pointerId) {
    DispatchScope scope(*this);
    Pointer* p = findPointer(pointerId);
    if (!p) return;
    if (p->down) {
        endPress(*p, p->position, true);
        return;
    }
    // A pointer that only hovers gets its exits, but no up step.
    PointerEvent e = eventFor(*p, p->position, Vec2(0));
    updateHover(*p, nullptr, e);
    p->remove = true;
    removed_.push_back(p->id);
}

void Ui::cancelAllPointers() {
    // The ids are copied because pointerCancel() may erase from the map. One that a handler has
    // ended meanwhile is simply not found.
    std::vector<int> ids;
    for (auto& [id, p] : pointers_)
        if (!p.remove) ids.push_back(id);
    for (int id : ids)
        pointerCancel(id);
}

} // namespace eng
