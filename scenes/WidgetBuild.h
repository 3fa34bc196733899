// Short-hands for scene builders that lay out interface elements: an element is an object
// with a RectTransform under a parent, placed by its anchor and an offset in canvas units.
#pragma once

#include "engine/Anchors.h"
#include "engine/Math.h"

#include <string>

namespace eng {
class World;
class Object;
class Image;
class Label;
class Button;
class Behaviour;
} // namespace eng

namespace scenes::widgets {

// A canvas root object (sort order: higher draws on top).
eng::Object& canvas(eng::World& w, std::string name, int sortOrder = 0);
// An element whose pivot (its centre) sits at `offset` from the anchor point.
eng::Object& element(eng::World& w, eng::Object& parent, std::string name, eng::Anchors anchors,
                     eng::Vec2 offset, eng::Vec2 size);
// An element with a plain or patterned image.
eng::Image& image(eng::World& w, eng::Object& parent, std::string name, eng::Anchors anchors,
                  eng::Vec2 offset, eng::Vec2 size, eng::Color color,
                  std::string picture = "white");
// A text element; it lets pointers through to whatever is beneath it.
eng::Label& label(eng::World& w, eng::Object& parent, std::string name, eng::Anchors anchors,
                  eng::Vec2 offset, eng::Vec2 size, std::string text, float fontSize,
                  eng::Color color = {1, 1, 1, 1});
// A rounded button named after the operation it calls on `target`, with a caption.
eng::Button& button(eng::World& w, eng::Object& parent, eng::Anchors anchors, eng::Vec2 offset,
                    eng::Vec2 size, eng::Color color, eng::Behaviour& target, const std::string& op,
                    const std::string& caption);

} // namespace scenes::widgets
