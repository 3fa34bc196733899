// A jointed human figure built from primitives. Every joint is an empty object at its pivot,
// named after the body part ("Hips", "LeftUpperArm", ...), holding the visible part as a
// child named "<Joint>Mesh" and the next joint down the chain. Posing is setting a joint's
// local rotation; at rest the figure stands upright facing +z with its feet on the parent's
// origin, arms hanging, about 1.8 m tall.
#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>

namespace kits {

struct HumanoidJoints {
    eng::Handle<eng::Object> root; // "Humanoid": the figure as a whole, at the feet
    eng::Handle<eng::Object> hips, spine, chest, neck, head;
    eng::Handle<eng::Object> leftUpperArm, leftLowerArm, leftHand;
    eng::Handle<eng::Object> rightUpperArm, rightLowerArm, rightHand;
    eng::Handle<eng::Object> leftUpperLeg, leftLowerLeg, leftFoot;
    eng::Handle<eng::Object> rightUpperLeg, rightLowerLeg, rightFoot;
};

class Humanoid {
public:
    struct Style {
        eng::Color skin{0.87f, 0.68f, 0.55f, 1.f};
        eng::Color shirt{0.30f, 0.36f, 0.50f, 1.f};
        eng::Color trousers{0.22f, 0.22f, 0.26f, 1.f};
        eng::Color shoes{0.12f, 0.10f, 0.09f, 1.f};
        eng::Color hair{0.18f, 0.12f, 0.08f, 1.f};
        std::string shirtTexture = "fabric";
        std::string trousersTexture = "fabric";
        bool longSleeves = true; // false: bare forearms in skin color
        float height = 1.8f;     // the whole figure scales to this

        // What sets one kind of person apart from another at a glance.
        enum class Headwear { None, Helmet, Cap, Beanie, Balaclava };
        Headwear headwear = Headwear::None;
        eng::Color headwearColor{0.2f, 0.2f, 0.2f, 1.f};
        std::string headwearTexture = "fabric";
        // A load-bearing vest over the chest with pouches (soldiers).
        bool vest = false;
        eng::Color vestColor{0.25f, 0.27f, 0.2f, 1.f};
        // A long coat over the trunk that hangs to mid-thigh, in the shirt's color (the padded
        // coat of a man hiding a vest of charges).
        bool coat = false;
        // A tie in this color down the shirt's front, when its alpha is above 0 (the suit).
        eng::Color tie{0, 0, 0, 0};
        // Boots to the shin instead of low shoes.
        bool boots = false;
        eng::Color belt{0.1f, 0.08f, 0.07f, 1.f};
    };

    // Builds the figure under parent (or as a root of the scene when parent is null).
    static HumanoidJoints build(eng::World& world, eng::Object* parent, const Style& style);
    static HumanoidJoints build(eng::World& world, eng::Object* parent) {
        return build(world, parent, Style{});
    }

    // Joint names in build order, for tools and tests that walk the figure.
    static const char* const kJointNames[17];
};

} // namespace kits
