/*
 * Builds interface elements in layers: element makes the object and its RectTransform, image and
 * label each add one drawing component to such an object, and button puts a Button on an image and
 * a caption beneath it. The functions return references to what they added, so a caller can adjust
 * it further.
 */
#include "WidgetBuild.h"

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace scenes::widgets {

eng::Object& canvas(eng::World& w, std::string name, int sortOrder) {
    auto& o = w.create(std::move(name));
    o.add<eng::Canvas>(sortOrder);
    return o;
}

eng::Object& element(eng::World& w, eng::Object& parent, std::string name, eng::Anchors anchors,
                     eng::Vec2 offset, eng::Vec2 size) {
    auto& o = w.create(std::move(name), &parent);
    auto& rt = o.add<eng::RectTransform>(anchors, size);
    rt.setAnchoredPosition(offset);
    return o;
}

eng::Image& image(eng::World& w, eng::Object& parent, std::string name, eng::Anchors anchors,
                  eng::Vec2 offset, eng::Vec2 size, eng::Color color, std::string picture) {
    auto& o = element(w, parent, std::move(name), anchors, offset, size);
    return o.add<eng::Image>(std::move(picture), color);
}

eng::Label& label(eng::World& w, eng::Object& parent, std::string name, eng::Anchors anchors,
                  eng::Vec2 offset, eng::Vec2 size, std::string text, float fontSize,
                  eng::Color color) {
    auto& o = element(w, parent, std::move(name), anchors, offset, size);
    auto& l = o.add<eng::Label>(std::move(text), fontSize, color);
    // A button's caption covers the whole button, so a label that took pointers would catch the
    // tap meant for the button.
    l.setRaycastTarget(false);
    return l;
}

eng::Button& button(eng::World& w, eng::Object& parent, eng::Anchors anchors, eng::Vec2 offset,
                    eng::Vec2 size, eng::Color color, eng::Behaviour& target, const std::string& op,
                    const std::string& caption) {
    auto& img = image(w, parent, op, anchors, offset, size, color);
    img.setRounded(true);
    eng::Object& o = img.object();
    auto& b = o.add<eng::Button>();
    b.onClick().add(target, op);
    // Stretched anchors with zero offset and size make the caption fill the button. The font
    // follows the height: a button 50 units high gets text of size 20.
    auto& text =
        label(w, o, "Text", eng::Anchors::stretch(), {0, 0}, {0, 0}, caption, size.y * 0.4f);
    text.setBold(true);
    return b;
}

} // namespace scenes::widgets
