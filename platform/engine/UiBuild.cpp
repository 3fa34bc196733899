/*
 * Assembles widgets from plain objects: element makes the child object and its rect, image and
 * label add a graphic to it, and button, slider and toggle add their component to an image's
 * object and hang further graphics below it as children. The world creates the objects; callers
 * get a reference to the main component and adjust the rest through it.
 */
#include "UiBuild.h"

#include "Button.h"
#include "Canvas.h"
#include "Image.h"
#include "Label.h"
#include "RectTransform.h"
#include "Slider.h"
#include "Toggle.h"
#include "World.h"

namespace eng::ui {

Object& canvas(World& world, std::string name, int sortOrder) {
    Object& o = world.create(std::move(name));
    o.add<Canvas>(sortOrder);
    return o;
}

Object& element(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos,
                Vec2 size) {
    Object& o = world.create(std::move(name), &parent);
    auto& rt = o.add<RectTransform>(anchor, size);
    rt.setAnchoredPosition(pos);
    return o;
}

Image& image(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
             Color color, std::string picture) {
    Object& o = element(world, parent, std::move(name), anchor, pos, size);
    return o.add<Image>(std::move(picture), color);
}

Label& label(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
             std::string text, float fontSize, Color color) {
    Object& o = element(world, parent, std::move(name), anchor, pos, size);
    Label& l = o.add<Label>(std::move(text), fontSize, color);
    l.setRaycastTarget(false);
    return l;
}

Button& button(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               Color color, std::optional<Caption> caption, std::string picture) {
    Image& img =
        image(world, parent, std::move(name), anchor, pos, size, color, std::move(picture));
    Object& o = img.object();
    Button& b = o.add<Button>();
    if (caption) {
        // A button 70 units high with no font size given gets 70 * 0.45 = 31.5.
        float fontSize = caption->fontSize > 0.f ? caption->fontSize : size.y * 0.45f;
        // A zero size on stretched anchors makes the label exactly as large as the button, and
        // keeps it so when the button is resized.
        Label& l = label(world, o, "Text", Anchors::stretch(), {0, 0}, {0, 0},
                         std::move(caption->text), fontSize, caption->color);
        l.setBold(caption->bold);
    }
    return b;
}

Slider& slider(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               float minValue, float maxValue, float value) {
    Image& track =
        image(world, parent, std::move(name), anchor, pos, size, Color{0.2f, 0.2f, 0.2f, 0.8f});
    Object& o = track.object();
    // Created before the handle, so that the handle, a later sibling, is drawn over it.
    Image& fill =
        image(world, o, "Fill", Anchors::stretch(), {0, 0}, {0, 0}, Color{0.9f, 0.6f, 0.1f, 1});
    fill.setFill(FillMethod::Horizontal, FillOrigin::Left);
    // Leaves presses over the fill to the track beneath, which is on the slider's own object.
    fill.setRaycastTarget(false);
    // The handle stands out above and below the track: a track 20 units high gets a handle of 32
    // by 32.
    float d = size.y * 1.6f;
    Image& handle = image(world, o, "Handle", Anchors::left(), {0, 0}, {d, d});
    handle.setRounded(true);
    Slider& s = o.add<Slider>(minValue, maxValue, value);
    s.setFill(&fill);
    s.setHandle(&handle.object());
    s.setTargetGraphic(&handle);
    return s;
}

Toggle& toggle(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               bool isOn) {
    Image& box = image(world, parent, std::move(name), anchor, pos, size);
    Object& o = box.object();
    // The negative size is added to the stretched span and so shrinks the mark: a 40 by 40 box
    // adds -12 each way, which leaves 28 by 28 with a margin of 6 all round.
    Image& check = image(world, o, "Checkmark", Anchors::stretch(), {0, 0},
                         {-size.x * 0.3f, -size.y * 0.3f}, Color{0.1f, 0.6f, 0.2f, 1});
    check.setRaycastTarget(false);
    Toggle& t = o.add<Toggle>(isOn);
    t.setGraphic(&check);
    return t;
}

} // namespace eng::ui
