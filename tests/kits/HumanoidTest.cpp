// The jointed figure: named joints that pose the limbs, and the style that colours and sizes it.
#include "kits/Humanoid.h"

#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using eng::Vec3;

namespace {

TEST(Humanoid, BuildsNamedJointsThatPoseTheLimbs) {
    eng::World w;
    auto& soldier = w.create("Soldier");
    soldier.setPosition({5, 0, 0});
    kits::HumanoidJoints j = kits::Humanoid::build(w, &soldier);
    ASSERT_TRUE(j.root);
    EXPECT_EQ(j.root->parent(), &soldier);
    for (const char* name : kits::Humanoid::kJointNames) {
        SCOPED_TRACE(name);
        bool found = false;
        std::function<void(eng::Object&)> walk = [&](eng::Object& o) {
            if (o.name() == name) found = true;
            for (auto& c : o.children())
                walk(*c);
        };
        walk(*j.root);
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(j.leftHand->name(), "LeftHand");
    EXPECT_TRUE(j.leftHand->isDescendantOf(j.leftLowerArm.get()));
    EXPECT_TRUE(j.leftLowerArm->isDescendantOf(j.leftUpperArm.get()));
    EXPECT_TRUE(j.head->isDescendantOf(j.chest.get()));
    EXPECT_TRUE(j.rightFoot->isDescendantOf(j.hips.get()));
    // Left is -x: the figure faces +z.
    EXPECT_LT(j.leftUpperArm->position().x, 5.f);
    EXPECT_GT(j.rightUpperArm->position().x, 5.f);

    // Feet on the ground, head at about the asked height, over all the parts' bounds.
    float lo = 1e9f, hi = -1e9f;
    for (auto* r : w.findAll<eng::MeshRenderer>()) {
        eng::Mat4 m = r->object().worldMatrix();
        for (const auto& v : r->mesh->vertices()) {
            float y = (m * eng::Vec4(v.position, 1)).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    EXPECT_NEAR(lo, 0.f, 0.01f);
    EXPECT_NEAR(hi, 1.8f, 0.06f);

    // Raising the right arm forward: the hand comes up to shoulder height, ahead of the body.
    float shoulder = j.rightUpperArm->position().y;
    j.rightUpperArm->setLocalEulerAngles({-90, 0, 0});
    EXPECT_NEAR(j.rightHand->position().y, shoulder, 0.02f);
    EXPECT_GT(j.rightHand->position().z, 0.4f);
}

TEST(Humanoid, StyleColorsThePartsAndHeightScalesTheFigure) {
    eng::World w;
    kits::Humanoid::Style s;
    s.shirt = {0.1f, 0.6f, 0.2f, 1};
    s.shirtTexture = "camo";
    s.height = 0.9f;
    auto j = kits::Humanoid::build(w, nullptr, s);
    auto* chest = j.chest->find("ChestMesh");
    ASSERT_NE(chest, nullptr);
    auto* r = chest->get<eng::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material.color, s.shirt);
    EXPECT_EQ(r->material.texture, "camo");
    EXPECT_NEAR(j.hips->position().y, 0.93f * 0.5f, 1e-4f);
}

} // namespace
