// A city street made of primitives and generated textures, with a soldier, a civilian and
// a mission interface over it: the picture the device tests look at, and a realistic load
// for measuring the renderer.
#pragma once

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/Humanoid.h"

#include <cmath>
#include <string>

namespace devtest {

// Builds a straight street along +z, with x across it and y up, and hands back what a test needs
// to reach afterwards. StreetBuilder works through lights, ground, buildings, props and people,
// then the camera and the optional interface, adding objects to a world it only refers to. The
// result points into that world and is valid only as long as it lives. The buildings draw from one
// seeded sequence, so the same calls in the same order give the same street.
struct Street {
    eng::Camera* camera = nullptr;
    kits::HumanoidJoints soldier, civilian;
    eng::Object* canvas = nullptr;
    int renderers = 0;
};

// Meant to build one street per builder: the seed moves on with each building, so a second build
// would add another street with different buildings to the same world.
class StreetBuilder {
public:
    explicit StreetBuilder(eng::World& w) : w_(w) {}

    // The left side is built before the right and both use the same random sequence, so swapping
    // them changes both. Without the interface, canvas stays null.
    Street build(bool withInterface = true) {
        Street s;
        light();
        ground();
        buildings(-1);
        buildings(1);
        props();
        people(s);
        auto& cam = w_.create("MainCamera");
        cam.setTag("MainCamera");
        cam.setPosition({1.4f, 1.65f, -4});
        // Looks from the position just set, so it must come after setPosition. The target is 44
        // units ahead and 0.35 lower, which gives an almost level view down the street.
        cam.lookAt({0, 1.3f, 40});
        s.camera = &cam.add<eng::Camera>(60.f);
        if (withInterface) s.canvas = &hud();
        // Counts the mesh renderers of the whole world, so it must come after everything is built,
        // and it includes any that were there before.
        s.renderers = static_cast<int>(w_.findAll<eng::MeshRenderer>().size());
        return s;
    }

private:
    using V = eng::Vec3;
    using C = eng::Color;

    // Deterministic variety.
    float rand01() {
        // Unsigned arithmetic wraps, which the generator relies on. Dropping the low 8 bits leaves
        // 24, which a float holds exactly, so the result runs from 0 up to but not including 1.
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }

    // Position and scale are relative to the parent, or to the world when there is none. Returns
    // the renderer so that a caller can go on to adjust its material, or turn the part through
    // object().
    eng::MeshRenderer& part(const char* name, std::shared_ptr<const eng::Mesh> mesh, V at, V scale,
                            C color, const char* texture = "white", eng::Object* parent = nullptr) {
        auto& o = w_.create(name, parent);
        o.setLocalPosition(at);
        o.setLocalScale(scale);
        return o.add<eng::MeshRenderer>(std::move(mesh), color, texture);
    }
    // Here at is the centre of the box and size its full extents, so a box standing on the ground
    // needs a y of half its height.
    eng::MeshRenderer& block(const char* name, V at, V size, C color, const char* texture = "white",
                             eng::Object* parent = nullptr) {
        return part(name, eng::Mesh::box(), at, size, color, texture, parent);
    }

    void light() {
        auto& rs = w_.renderSettings();
        rs.sunDirection = glm::normalize(V(-0.5f, -0.8f, 0.36f));
        rs.sunColor = {1.f, 0.95f, 0.86f, 1};
        rs.sunIntensity = 1.05f;
        rs.ambient = {0.5f, 0.52f, 0.58f, 1};
        rs.sky = {0.36f, 0.58f, 0.88f, 1};
        rs.fog = true;
        rs.fogColor = {0.74f, 0.80f, 0.88f, 1};
        // The road ends at z 220, about 224 from the camera and past the fog's end at 190, so its
        // far edge is lost in the fog colour.
        rs.fogStart = 35;
        rs.fogEnd = 190;
    }

    void ground() {
        // Centred on z 100, the plane covers z -20 to 220 and x -7 to 7, so it also runs on behind
        // the camera at z -4.
        auto& road = part("Road", eng::Mesh::plane({14, 240}), {0, 0, 100}, V(1),
                          {0.95f, 0.95f, 0.95f, 1}, "asphalt");
        road.material.metricUv = true;
        road.material.textureScale = {0.2f, 0.2f};
        for (int i = 0; i < 30; ++i) // centre line dashes
            block("Dash", {0, 0.01f, -8.f + i * 8.f}, {0.18f, 0.02f, 3.2f},
                  {0.92f, 0.9f, 0.82f, 1});
        // Multiplying x by side mirrors the same pieces onto the left (-1) and the right (1).
        for (float side : {-1.f, 1.f}) {
            block("EdgeLine", {side * 6.6f, 0.01f, 100}, {0.14f, 0.02f, 240},
                  {0.9f, 0.78f, 0.3f, 1});
            // Covers x 7.1 to 12.1 with its top at 0.18. Other code depends on both numbers: the
            // building fronts start at 12.1, and lamps, trees, crates and barrels are placed to
            // stand at 0.18.
            auto& walk = block("Sidewalk", {side * 9.6f, 0.09f, 100}, {5.f, 0.18f, 240},
                               {0.86f, 0.85f, 0.81f, 1}, "concrete");
            walk.material.metricUv = true;
            walk.material.textureScale = {0.5f, 0.5f};
            // Covers x 6.95 to 7.25 and so hides the gap between the road's edge at 7 and the
            // sidewalk at 7.1. Its top, at 0.2, is just above the sidewalk.
            block("Kerb", {side * 7.1f, 0.1f, 100}, {0.3f, 0.2f, 240}, {0.72f, 0.72f, 0.7f, 1},
                  "concrete")
                .material.metricUv = true;
        }
        // Ground beyond the blocks, so the fog has something to fade at the far end.
        auto& field = part("Field", eng::Mesh::plane({400, 400}), {0, -0.02f, 100}, V(1),
                           {0.8f, 0.85f, 0.75f, 1}, "grass");
        // The field lies 0.02 below the road, so the two planes do not flicker where they overlap.
        field.material.metricUv = true;
        field.material.textureScale = {0.1f, 0.1f};
        field.castsShadows = false;
    }

    // Fills one side of the street with buildings end to end until z 215 is passed. Each takes
    // five random numbers, for width, height, brick, colour and tank; adding or skipping a draw
    // changes all that follow. Names start again from Building0 on the other side, so they are not
    // unique.
    void buildings(float side) {
        const C palette[] = {{0.93f, 0.85f, 0.72f, 1}, {0.80f, 0.82f, 0.84f, 1},
                             {0.88f, 0.64f, 0.52f, 1}, {0.74f, 0.79f, 0.71f, 1},
                             {0.96f, 0.94f, 0.89f, 1}, {0.86f, 0.76f, 0.62f, 1}};
        float z = -12;
        int n = 0;
        while (z < 215) {
            float width = 11 + rand01() * 9;
            // Between 9 and 29.4, in steps of one 3.4 storey: a draw of 0.5 gives 3 steps and a
            // height of 19.2.
            float height = 9 + std::floor(rand01() * 7) * 3.4f;
            float depth = 16;
            // With a depth of 16 the centre is at 20.1, which puts the front at 12.1, right at the
            // back of the sidewalk.
            float x = side * (12.1f + depth / 2);
            float cz = z + width / 2;
            auto& root = w_.create("Building" + std::to_string(n++));
            root.setPosition({x, 0, cz});
            bool brick = rand01() < 0.25f;
            // Drawn even when the building is brick and the colour goes unused, so the sequence
            // stays in step.
            C color = palette[static_cast<int>(rand01() * 6) % 6];
            // The body is 0.3 narrower than the plot, which leaves a gap between neighbours. Brick
            // is tinted white so that its texture keeps its own colours.
            auto& body = block("Body", {0, height / 2, 0}, {depth, height, width - 0.3f},
                               brick ? C{1, 1, 1, 1} : color, brick ? "brick" : "window", &root);
            body.material.metricUv = true;
            if (brick) {
                body.material.textureScale = {0.33f, 0.33f};
            } else {
                // One repeat of the window texture is 3.2 wide and 3.4 high, the same 3.4 the
                // heights are stepped by.
                body.material.textureScale = {1 / 3.2f, 1 / 3.4f};
                // Windows start at the bottom of the body, floor by floor.
                body.material.textureOffset = {0.5f, std::fmod(height / 2 / 3.4f, 1.f)};
            }
            // Shop floor, and a dark shop window facing the street.
            auto& base = block("Base", {0, 1.8f, 0}, {depth + 0.3f, 3.6f, width - 0.1f},
                               {0.62f, 0.6f, 0.57f, 1}, "plaster", &root);
            base.material.metricUv = true;
            base.material.textureScale = {0.3f, 0.3f};
            // The street lies towards -side. The base's front is at 8.15 from the centre and the
            // window reaches 8.19, so it stands out by 0.04 instead of sharing the surface.
            block("Shopfront", {-side * (depth / 2 + 0.16f), 1.55f, 0},
                  {0.06f, 2.3f, (width - 0.3f) * 0.62f}, {0.16f, 0.2f, 0.25f, 1}, "metal", &root);
            // n was already raised when the root was named, so Building0 sees 1 here and gets the
            // red awning, the next one the green.
            block("Awning", {-side * (depth / 2 + 0.8f), 3.1f, 0},
                  {1.4f, 0.12f, (width - 0.3f) * 0.7f},
                  n % 2 ? C{0.7f, 0.18f, 0.15f, 1} : C{0.18f, 0.4f, 0.3f, 1}, "fabric", &root);
            block("Roof", {0, height + 0.25f, 0}, {depth + 0.4f, 0.5f, width},
                  {0.7f, 0.68f, 0.64f, 1}, "concrete", &root);
            // About half the buildings get a tank. Its underside is at height + 0.5, exactly the
            // top of the roof slab, and it is set back from the street.
            if (rand01() < 0.5f)
                block("Tank", {side * 2, height + 1.4f, 0}, {2.5f, 1.8f, 2.5f},
                      {0.55f, 0.57f, 0.6f, 1}, "metal", &root);
            z += width;
        }
    }

    // The position is the point on the ground under the middle of the car. The headlights are at
    // +z, so heading 0 drives away from the camera and 180 comes towards it.
    void car(V at, float heading, C paint) {
        auto& root = w_.create("Car");
        root.setPosition(at);
        root.setEulerAngles({0, heading, 0});
        block("Body", {0, 0.62f, 0}, {1.85f, 0.66f, 4.3f}, paint, "metal", &root);
        block("Cabin", {0, 1.22f, -0.25f}, {1.62f, 0.58f, 2.2f}, {0.14f, 0.17f, 0.21f, 1}, "metal",
              &root);
        for (float sx : {-0.86f, 0.86f})
            for (float sz : {-1.35f, 1.35f}) {
                auto& wheel = part("Wheel", eng::Mesh::cylinder(0.36f, 0.26f, 16), {sx, 0.36f, sz},
                                   V(1), {0.07f, 0.07f, 0.07f, 1}, "white", &root);
                // A cylinder is made standing up; the quarter turn lays its axis across the car.
                // The centre is one radius, 0.36, above the ground, so the wheel touches it.
                wheel.object().setLocalEulerAngles({0, 0, 90});
            }
        for (float sx : {-0.6f, 0.6f}) {
            // Unlit, so the lamps keep their full colour even on a side that is in shade.
            block("Headlight", {sx, 0.72f, 2.16f}, {0.34f, 0.12f, 0.04f}, {1, 0.97f, 0.85f, 1},
                  "white", &root)
                .material.unlit = true;
            block("Taillight", {sx, 0.76f, -2.16f}, {0.3f, 0.1f, 0.04f}, {0.8f, 0.05f, 0.05f, 1},
                  "white", &root)
                .material.unlit = true;
        }
    }

    void props() {
        car({5.3f, 0, 10}, 0, {0.72f, 0.12f, 0.1f, 1});
        car({-5.3f, 0, 22}, 180, {0.85f, 0.85f, 0.82f, 1});
        car({5.3f, 0, 34}, 3, {0.15f, 0.3f, 0.55f, 1});
        car({-1.8f, 0, 52}, 160, {0.2f, 0.22f, 0.2f, 1});
        // Concrete barriers across part of the road: cover.
        for (int i = 0; i < 3; ++i)
            block("Barrier", {-2.5f + i * 2.6f, 0.45f, 18}, {2.4f, 0.9f, 0.55f},
                  {0.8f, 0.79f, 0.75f, 1}, "concrete");
        // Sandbags in two courses.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 6 - row; ++i) {
                // Six bags below and five above. The upper row starts 0.4 further along, half the
                // spacing, so its bags lie over the joints; it is raised by 0.34, less than a
                // bag's 0.4 thickness, so the rows sink into each other.
                auto& bag = part("Sandbag", eng::Mesh::capsule(0.2f, 0.9f, 12, 3),
                                 {-4.6f + i * 0.8f + row * 0.4f, 0.2f + row * 0.34f, 30.f}, V(1),
                                 {0.62f, 0.56f, 0.42f, 1}, "fabric");
                bag.object().setLocalEulerAngles({0, 0, 90});
            }
        // Crates and barrels by the left kerb.
        const V crates[] = {
            {-8, 0.68f, 6}, {-8, 0.68f, 7.1f}, {-8.1f, 1.68f, 6.5f}, {-9.1f, 0.68f, 6.4f}};
        // A crate is 1 unit high, so y 0.68 stands on the sidewalk and 1.68 on top of another
        // crate. The angle comes from z, 102 degrees at z 6, which varies the crates without using
        // up random numbers.
        for (V c : crates)
            block("Crate", c, V(1), {0.95f, 0.9f, 0.85f, 1}, "wood")
                .object()
                .setEulerAngles({0, c.z * 17, 0});
        const V barrels[] = {{7.8f, 0.63f, 14}, {8.5f, 0.63f, 14.4f}, {7.9f, 0.63f, 15.1f}};
        int k = 0;
        for (V b : barrels)
            part("Barrel", eng::Mesh::cylinder(0.32f, 0.9f, 16), b, V(1),
                 k++ % 2 ? C{0.2f, 0.35f, 0.6f, 1} : C{0.7f, 0.2f, 0.12f, 1}, "metal");
        // Lamps and trees along both sidewalks.
        for (float side : {-1.f, 1.f})
            for (int i = 0; i < 9; ++i) {
                // Lamps are 24 apart, and the right side is shifted by 12 so that the two sides
                // alternate.
                float z = i * 24.f + (side > 0 ? 12 : 0);
                auto& lamp = w_.create("Lamp");
                lamp.setPosition({side * 7.8f, 0.18f, z});
                part("Pole", eng::Mesh::cylinder(0.08f, 6, 10), {0, 3, 0}, V(1),
                     {0.25f, 0.27f, 0.3f, 1}, "metal", &lamp);
                // Reaches from the pole towards the road. The lantern near its end is at x 6.65,
                // just inside the road's edge at 7.
                block("Arm", {-side * 0.6f, 5.95f, 0}, {1.3f, 0.1f, 0.1f}, {0.25f, 0.27f, 0.3f, 1},
                      "metal", &lamp);
                block("Lantern", {-side * 1.15f, 5.85f, 0}, {0.5f, 0.12f, 0.28f},
                      {1, 0.93f, 0.75f, 1}, "white", &lamp)
                    .material.unlit = true;
                auto& tree = w_.create("Tree");
                tree.setPosition({side * 10.5f, 0.18f, z + 8});
                part("Trunk", eng::Mesh::cylinder(0.16f, 3.2f, 10), {0, 1.6f, 0}, V(1),
                     {0.45f, 0.33f, 0.22f, 1}, "wood", &tree);
                // The sphere has a radius of 0.5, so the scale is its size: 3 wide and 2.5 high.
                // It spans y 2.85 to 5.35 and hides the top of the trunk at 3.2.
                part("Canopy", eng::Mesh::sphere(0.5f, 16, 10), {0, 4.1f, 0}, {3.f, 2.5f, 3.f},
                     {0.7f, 0.95f, 0.6f, 1}, "grass", &tree);
                part("Canopy2", eng::Mesh::sphere(0.5f, 16, 10), {0.4f, 5.0f, 0.3f},
                     {2.f, 1.8f, 2.f}, {0.75f, 1.f, 0.62f, 1}, "grass", &tree);
            }
    }

    // Builds both figures and leaves their joints in s, so that a test can go on posing them.
    void people(Street& s) {
        kits::Humanoid::Style soldier;
        soldier.shirt = {0.95f, 0.95f, 0.9f, 1};
        soldier.trousers = {0.9f, 0.9f, 0.85f, 1};
        soldier.shirtTexture = soldier.trousersTexture = "camo";
        soldier.skin = {0.78f, 0.58f, 0.45f, 1};
        auto& sol = w_.create("Soldier");
        sol.setPosition({2.2f, 0, 13});
        sol.setEulerAngles({0, 200, 0});
        s.soldier = kits::Humanoid::build(w_, &sol, soldier);
        auto& j = s.soldier;
        // Helmet and vest are children of the joints, so they follow when the head or chest is
        // turned.
        part("Helmet", eng::Mesh::sphere(0.5f, 16, 10), {0, 0.17f, 0}, {0.25f, 0.17f, 0.27f},
             {0.45f, 0.48f, 0.33f, 1}, "camo", j.head.get());
        part("Vest", eng::Mesh::box(), {0, 0.14f, 0}, {0.44f, 0.34f, 0.27f}, {0.38f, 0.4f, 0.3f, 1},
             "fabric", j.chest.get());
        // Aiming a rifle.
        j.rightUpperArm->setLocalEulerAngles({-75, 0, 10});
        j.rightLowerArm->setLocalEulerAngles({-20, 0, 0});
        j.leftUpperArm->setLocalEulerAngles({-80, 0, -35});
        j.leftLowerArm->setLocalEulerAngles({-30, 0, 0});
        // The right arm's joints add up to -95 degrees about x; turning the rifle by 90 leaves
        // about -5, so its long side points almost level.
        block("Rifle", {0, -0.08f, 0.25f}, {0.06f, 0.1f, 0.95f}, {0.12f, 0.12f, 0.13f, 1}, "metal",
              j.rightHand.get())
            .object()
            .setLocalEulerAngles({90, 0, 0});
        j.head->setLocalEulerAngles({10, 0, 0});

        kits::Humanoid::Style civ;
        civ.shirt = {0.78f, 0.22f, 0.2f, 1};
        civ.trousers = {0.22f, 0.3f, 0.48f, 1};
        civ.longSleeves = false;
        civ.hair = {0.1f, 0.07f, 0.05f, 1};
        auto& c = w_.create("Civilian");
        c.setPosition({-6.2f, 0.18f, 9});
        c.setEulerAngles({0, 160, 0});
        s.civilian = kits::Humanoid::build(w_, &c, civ);
        auto& k = s.civilian;
        // A walking pose: the left leg and the right arm swing one way, the right leg and the left
        // arm the other.
        k.leftUpperLeg->setLocalEulerAngles({-25, 0, 0});
        k.leftLowerLeg->setLocalEulerAngles({15, 0, 0});
        k.rightUpperLeg->setLocalEulerAngles({20, 0, 0});
        k.rightLowerLeg->setLocalEulerAngles({30, 0, 0});
        k.leftUpperArm->setLocalEulerAngles({20, 0, -5});
        k.rightUpperArm->setLocalEulerAngles({-22, 0, 5});
        k.rightLowerArm->setLocalEulerAngles({-25, 0, 0});
    }

    // Positions are offsets from the anchor with y upwards, so widgets at the top have a negative
    // y and those at the right a negative x. Returns the canvas that holds them all.
    eng::Object& hud() {
        using eng::Anchors;
        auto& canvas = eng::ui::canvas(w_);
        C dim{0.f, 0.f, 0.f, 0.45f};
        auto shadow = [](eng::Graphic& g) {
            g.object().add<eng::Shadow>(C{0, 0, 0, 0.6f}, eng::Vec2(2, -2));
        };

        auto& health = eng::ui::image(w_, canvas, "HealthPanel", Anchors::topLeft(), {200, -52},
                                      {340, 56}, dim);
        health.setRounded(true);
        auto& bar = eng::ui::image(w_, health.object(), "Bar", Anchors::center(), {30, 0},
                                   {250, 18}, {0.25f, 0.25f, 0.25f, 0.8f});
        auto& fill = eng::ui::image(w_, bar.object(), "Fill", Anchors::stretch(), {0, 0}, {0, 0},
                                    {0.35f, 0.85f, 0.4f, 1});
        // Shows 72 percent of the bar from the left, 180 of its 250 units, to agree with the 72 on
        // the label beside it.
        fill.setFill(eng::FillMethod::Horizontal, eng::FillOrigin::Left, 0.72f);
        auto& hp =
            eng::ui::label(w_, health.object(), "HP", Anchors::left(), {40, 0}, {60, 40}, "72", 26);
        hp.setBold(true);

        auto& goal = eng::ui::label(w_, canvas, "Objective", Anchors::top(), {0, -46}, {700, 50},
                                    "ELIMINATE 3 TARGETS", 34);
        goal.setBold(true);
        shadow(goal);
        auto& count = eng::ui::label(w_, canvas, "Kills", Anchors::top(), {0, -88}, {300, 34},
                                     "1 / 3", 26, {1, 0.85f, 0.3f, 1});
        shadow(count);

        auto& pause = eng::ui::button(w_, canvas, "Pause", Anchors::topRight(), {-60, -52},
                                      {68, 68}, {}, eng::ui::Caption{"II"});
        pause.object().get<eng::Image>()->setRounded(true);
        pause.object().get<eng::Image>()->setColor(dim);
        // The caption is a child named Text. It is used without a null check, which holds only for
        // buttons created with a caption; the reload button has none and is not looked up this
        // way.
        pause.object().find("Text")->get<eng::Label>()->setColor({1, 1, 1, 1});

        eng::ui::image(w_, canvas, "Crosshair", Anchors::center(), {0, 0}, {44, 44},
                       {1, 1, 1, 0.85f}, "ring");
        eng::ui::image(w_, canvas, "Dot", Anchors::center(), {0, 0}, {7, 7}, {1, 0.3f, 0.2f, 0.95f},
                       "circle");

        auto& pad = eng::ui::image(w_, canvas, "Joystick", Anchors::bottomLeft(), {190, 170},
                                   {230, 230}, {1, 1, 1, 0.4f}, "ring");
        // A child of the joystick ring, set off centre up and to the right as if a thumb were
        // pushing it.
        eng::ui::image(w_, pad.object(), "Knob", Anchors::center(), {18, 22}, {96, 96},
                       {1, 1, 1, 0.55f}, "circle");

        auto& fire = eng::ui::button(w_, canvas, "Fire", Anchors::bottomRight(), {-150, 150},
                                     {180, 180}, {}, eng::ui::Caption{"FIRE"}, "circle");
        fire.object().get<eng::Image>()->setColor({0.86f, 0.2f, 0.14f, 0.85f});
        auto* fireText = fire.object().find("Text")->get<eng::Label>();
        fireText->setColor({1, 1, 1, 1});
        fireText->setBold(true);
        fireText->setFontSize(40);
        shadow(*fireText);
        auto& reload = eng::ui::button(w_, canvas, "Reload", Anchors::bottomRight(), {-320, 90},
                                       {100, 100}, {}, {}, "circle");
        reload.object().get<eng::Image>()->setColor(dim);
        eng::ui::image(w_, reload.object(), "Icon", Anchors::center(), {0, 0}, {46, 46},
                       {1, 1, 1, 0.9f}, "arrow");

        auto& ammo = eng::ui::label(w_, canvas, "Ammo", Anchors::bottomRight(), {-150, 285},
                                    {260, 60}, "24 / 90", 44);
        ammo.setBold(true);
        ammo.setAlignment(eng::TextAlignment::Right);
        shadow(ammo);

        auto& refill = eng::ui::image(w_, canvas, "Refill", Anchors::right(), {-90, 60}, {110, 110},
                                      {1, 1, 1, 0.25f}, "ring");
        auto& ring = eng::ui::image(w_, refill.object(), "Progress", Anchors::stretch(), {0, 0},
                                    {0, 0}, {1, 0.8f, 0.2f, 1}, "ring");
        // Stretched over the faint ring behind it, this one shows 0.65 of the circle, 234 degrees,
        // starting at the top.
        ring.setFill(eng::FillMethod::Radial360, eng::FillOrigin::Top, 0.65f, true);
        auto& refillText = eng::ui::label(w_, refill.object(), "Text", Anchors::center(), {0, 0},
                                          {100, 40}, "AMMO", 20);
        refillText.setBold(true);
        return canvas;
    }

    eng::World& w_;
    unsigned seed_ = 12345;
};

} // namespace devtest
