// The helpers every scene builder, kit and test uses to make interface elements. Every
// element is a child object with a RectTransform; `pos` is the offset of the element's centre
// from its anchor point in the parent (for stretched anchors, from the centre of the anchor
// span) and `size` its size (for stretched anchors, what is added to the span: {0, 0} fills
// it exactly, {-40, -40} leaves a margin of 20 all round).
//
//   auto& canvas = eng::ui::canvas(world);
//   auto& pause = eng::ui::element(world, canvas, "PausePanel", eng::Anchors::stretch(), {0, 0},
//                                  {0, 0});
//   auto& resume = eng::ui::button(world, pause, "Resume", eng::Anchors::center(), {0, 40},
//                                  {260, 70}, {0.2f, 0.6f, 0.3f, 1}, eng::ui::Caption{"RESUME"});
//   resume.onClick().add(gameManager, "Resume");
#pragma once

#include "Anchors.h"
#include "Math.h"

#include <optional>
#include <string>

namespace eng {

class World;
class Object;
class Image;
class Label;
class Button;
class Slider;
class Toggle;

namespace ui {

// A root object with a Canvas, at the origin (sort order: higher draws on top).
Object& canvas(World& world, std::string name = "Canvas", int sortOrder = 0);
// A bare element: an object with a RectTransform and nothing drawn.
Object& element(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos,
                Vec2 size);
// An element with a picture by name, tinted by `color` ("white" is a plain rectangle).
Image& image(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
             Color color = {}, std::string picture = "white");
// A text element. Text lets pointers through to whatever is beneath it; a label that should
// catch them turns that back on.
Label& label(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
             std::string text, float fontSize = 28.f, Color color = {});

// The caption of a button: a label child "Text" that fills it. A font size of 0 takes 45 % of
// the button's height.
struct Caption {
    std::string text;
    float fontSize = 0.f;
    Color color{0.1f, 0.1f, 0.1f, 1};
    bool bold = false;
};
// An image with a button; with a caption, the caption child (even when its text is empty, for
// the caller to fill in later).
Button& button(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               Color color = {}, std::optional<Caption> caption = {},
               std::string picture = "white");
// A horizontal slider: the track image on the slider object, a "Fill" child image filled from
// the left, and a rounded "Handle" child image.
Slider& slider(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               float minValue = 0.f, float maxValue = 1.f, float value = 0.f);
// A box image with a toggle and a "Checkmark" child image shown while it is on.
Toggle& toggle(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               bool isOn = true);

} // namespace ui
} // namespace eng
