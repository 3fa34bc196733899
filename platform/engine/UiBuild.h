// Shorthands for scene builders that make interface elements. Every element is a child
// object with a RectTransform; `pos` is the offset of the element's centre from its anchor
// point in the parent (for stretched anchors, from the centre of the anchor span) and `size`
// its size (for stretched anchors, what is added to the span: {0, 0} fills it exactly,
// {-40, -40} leaves a margin of 20 all round).
//
//   auto& canvas = eng::ui::canvas(world);
//   auto& pause = eng::ui::panel(world, canvas, "PausePanel", eng::Anchors::stretch(), {0, 0}, {0,
//   0}); auto& resume = eng::ui::button(world, pause, "Resume", eng::Anchors::center(), {0, 40},
//   {260, 70}, "RESUME"); resume.onClick().add(gameManager, "Resume");
#pragma once

#include "Anchors.h"
#include "Math.h"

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

// A root object with a Canvas, at the origin.
Object& canvas(World& world, std::string name = "Canvas", int sortOrder = 0);
// A bare element: an object with a RectTransform and nothing drawn.
Object& panel(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size);
Image& image(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
             std::string picture = {}, Color color = {});
Label& label(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
             std::string text, float fontSize = 28.f, Color color = {});
// An image with a button; with a text, a centred label child "Text" that lets pointers through.
Button& button(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               std::string text = {}, std::string picture = {});
// A horizontal slider: the track image on the slider object, a "Fill" child image filled from
// the left, and a rounded "Handle" child image.
Slider& slider(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               float minValue = 0.f, float maxValue = 1.f, float value = 0.f);
// A box image with a toggle and a "Checkmark" child image shown while it is on.
Toggle& toggle(World& world, Object& parent, std::string name, Anchors anchor, Vec2 pos, Vec2 size,
               bool isOn = true);

} // namespace ui
} // namespace eng
