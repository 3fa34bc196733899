/*
 * Assembles a jointed figure from boxes, spheres, cylinders and capsules, working outwards from
 * the hips: trunk and head, then the extras a style asks for, then the limbs. A bare pivot object
 * is made for each joint and the visible shapes hang on it as scaled children. A parent joint has
 * to exist before the next one down the chain, which fixes the order of the build. Style changes
 * colors, textures, overall size and added shapes, but the 17 joints and their offsets stay the
 * same, so one pose fits every style.
 */
#include "Humanoid.h"

#include "engine/MeshRenderer.h"
#include "engine/World.h"

namespace kits {

// The figure is made of engine objects and meshes throughout.
using namespace eng;

// These must stay equal to the literals that build passes to joint(), in the same order: five for
// trunk and head, then three per arm and three per leg, left before right. Renaming a joint means
// changing both places.
const char* const Humanoid::kJointNames[17] = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

namespace {

// The figure is laid out for 1.8 m and the root scaled to the wanted height, so every
// figure shares the same meshes and batches with the others.
constexpr float kBuiltHeight = 1.8f;

// Hangs visible shapes on one joint. It only borrows the world and the joint by reference, so it
// must not outlive either.
struct Part {
    World& world;
    Object& joint;

    // The scale goes on the new child and not on the joint; otherwise every joint further down the
    // chain would inherit the stretch. The mesh pointer is taken by value, so the caller keeps its
    // own and can pass the same mesh for many parts. Small trim passes false for shadow.
    Object& mesh(const std::string& name, std::shared_ptr<const Mesh> m, Vec3 at, Vec3 scale,
                 Color color, const std::string& texture, bool shadow = true) {
        Object& o = world.create(name, &joint);
        o.setLocalPosition(at);
        o.setLocalScale(scale);
        auto& r = o.add<MeshRenderer>(std::move(m), color, texture);
        r.castsShadows = shadow;
        return o;
    }
};

// Scales the color channels and keeps alpha. Nothing is clamped, so k belongs in 0..1: 0.8 turns a
// channel of 0.5 into 0.4.
Color darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Makes an empty pivot at an offset from its parent, left at unit scale so that offsets below it
// keep their length.
Object& joint(World& w, Object& parent, const char* name, Vec3 at) {
    Object& o = w.create(name, &parent);
    o.setLocalPosition(at);
    return o;
}

} // namespace

HumanoidJoints Humanoid::build(World& w, Object* parent, const Style& s) {
    HumanoidJoints j;
    Object& root = w.create("Humanoid", parent);
    // A height of 1.62 gives a scale of 0.9 on all axes. All offsets below are therefore written
    // for the 1.8 m figure, never for s.height.
    root.setLocalScale(Vec3(s.height / kBuiltHeight));
    j.root = &root;

    auto box = Mesh::box();
    auto ball = Mesh::sphere(0.5f, 20, 14);

    // The hip height is the sum of the leg chain: 0.05 to the thigh pivot, 0.42 to the knee, 0.38
    // to the ankle and 0.08 of foot make 0.93, which puts the soles at y = 0. Change one of these
    // and the others must follow, or the figure floats or sinks.
    Object& hips = joint(w, root, "Hips", {0, 0.93f, 0});
    Part{w, hips}.mesh("HipsMesh", box, {0, 0, 0}, {0.34f, 0.18f, 0.2f}, s.trousers,
                       s.trousersTexture);
    Object& spine = joint(w, hips, "Spine", {0, 0.08f, 0});
    Part{w, spine}.mesh("SpineMesh", box, {0, 0.1f, 0}, {0.31f, 0.22f, 0.18f}, s.shirt,
                        s.shirtTexture);
    Object& chest = joint(w, spine, "Chest", {0, 0.2f, 0});
    Part{w, chest}.mesh("ChestMesh", box, {0, 0.15f, 0}, {0.4f, 0.3f, 0.22f}, s.shirt,
                        s.shirtTexture);
    Object& neck = joint(w, chest, "Neck", {0, 0.3f, 0});
    Part{w, neck}.mesh("NeckMesh", Mesh::cylinder(0.055f, 0.1f, 12), {0, 0.04f, 0}, Vec3(1), s.skin,
                       "white");
    Object& head = joint(w, neck, "Head", {0, 0.08f, 0});
    Part hp{w, head};
    hp.mesh("HeadMesh", ball, {0, 0.11f, 0.01f}, {0.2f, 0.24f, 0.22f}, s.skin, "white");
    hp.mesh("Hair", ball, {0, 0.165f, -0.012f}, {0.212f, 0.15f, 0.232f}, s.hair, "fabric");
    Color eye{0.08f, 0.07f, 0.07f, 1};
    hp.mesh("LeftEye", box, {-0.045f, 0.125f, 0.112f}, {0.032f, 0.018f, 0.01f}, eye, "white",
            false);
    hp.mesh("RightEye", box, {0.045f, 0.125f, 0.112f}, {0.032f, 0.018f, 0.01f}, eye, "white",
            false);

    using Headwear = Style::Headwear;
    // The hair is built whatever the headwear, so a cap has to be slightly larger to hide it: 0.22
    // wide over hair of 0.212.
    switch (s.headwear) {
    case Headwear::Helmet: // a rounded shell over the crown and ears, with a brim line
        hp.mesh("Helmet", ball, {0, 0.17f, -0.005f}, {0.25f, 0.19f, 0.27f}, s.headwearColor,
                s.headwearTexture);
        hp.mesh("HelmetRim", box, {0, 0.12f, -0.005f}, {0.25f, 0.025f, 0.27f},
                darker(s.headwearColor, 0.8f), "white", false);
        break;
    case Headwear::Cap:
        hp.mesh("Cap", ball, {0, 0.18f, -0.01f}, {0.22f, 0.13f, 0.24f}, s.headwearColor,
                s.headwearTexture);
        hp.mesh("CapPeak", box, {0, 0.175f, 0.12f}, {0.17f, 0.015f, 0.1f}, s.headwearColor, "white",
                false);
        break;
    case Headwear::Beanie:
        hp.mesh("Beanie", ball, {0, 0.19f, -0.01f}, {0.22f, 0.17f, 0.24f}, s.headwearColor,
                s.headwearTexture);
        break;
    case Headwear::Balaclava: // the whole head covered but for a slit at the eyes
        hp.mesh("Balaclava", ball, {0, 0.11f, 0.005f}, {0.215f, 0.255f, 0.235f}, s.headwearColor,
                s.headwearTexture);
        hp.mesh("EyeSlit", box, {0, 0.125f, 0.112f}, {0.14f, 0.035f, 0.012f}, s.skin, "white",
                false);
        break;
    case Headwear::None:
        break;
    }

    Part tp{w, spine};
    // Slightly larger than the hips box it wraps, 0.35 against 0.34 in width, so it shows outside
    // it. As a child of the spine it turns with the trunk.
    tp.mesh("Belt", box, {0, -0.06f, 0}, {0.35f, 0.05f, 0.21f}, s.belt, "white", false);
    Part cp{w, chest};
    // Alpha serves as the on switch here. The tie's front lies at z 0.1225, just proud of the
    // chest at 0.11, while a coat or vest reaches 0.135 and covers it.
    if (s.tie.a > 0.f) {
        cp.mesh("Collar", box, {0, 0.27f, 0.1f}, {0.14f, 0.05f, 0.03f}, {0.92f, 0.92f, 0.9f, 1},
                "white", false);
        cp.mesh("Tie", box, {0, 0.13f, 0.115f}, {0.05f, 0.26f, 0.015f}, s.tie, "white", false);
    }
    if (s.coat) {
        // Bulkier than the shirt, and skirts that hang over the hips.
        cp.mesh("Coat", box, {0, 0.12f, -0.005f}, {0.46f, 0.38f, 0.28f}, s.shirt, s.shirtTexture);
        // Hung on the hips, so bending the spine or chest leaves the skirt in place; it does not
        // follow the thighs either.
        Part{w, hips}.mesh("CoatSkirt", box, {0, -0.12f, -0.005f}, {0.4f, 0.34f, 0.26f}, s.shirt,
                           s.shirtTexture);
        cp.mesh("CoatCollar", box, {0, 0.29f, -0.02f}, {0.3f, 0.07f, 0.22f}, darker(s.shirt, 0.85f),
                s.shirtTexture, false);
    }
    if (s.vest) {
        cp.mesh("Vest", box, {0, 0.12f, 0}, {0.43f, 0.32f, 0.27f}, s.vestColor, "fabric");
        // Centres fall at x = -0.12, 0 and 0.12; with pouches 0.09 wide that leaves gaps of 0.03.
        for (int i = 0; i < 3; ++i)
            cp.mesh("Pouch", box, {-0.12f + 0.12f * static_cast<float>(i), 0.02f, 0.145f},
                    {0.09f, 0.11f, 0.05f}, darker(s.vestColor, 0.85f), "fabric", false);
    }

    j.hips = &hips;
    j.spine = &spine;
    j.chest = &chest;
    j.neck = &neck;
    j.head = &head;

    auto upperArm = Mesh::capsule(0.055f, 0.32f, 12, 4);
    auto lowerArm = Mesh::capsule(0.048f, 0.28f, 12, 4);
    // Short sleeves bare only the forearm; the upper arm keeps the shirt color either way.
    Color forearm = s.longSleeves ? s.shirt : s.skin;
    // The conditional yields a temporary string, and binding it to this const reference keeps it
    // alive until build returns, long enough for both calls of the arm lambda.
    const std::string& forearmTex = s.longSleeves ? s.shirtTexture : std::string("white");
    // Side is -1 for left and 1 for right and mirrors the x offsets, so left lies at negative x.
    // The last three parameters are the handles to fill in.
    auto arm = [&](float side, const char* upper, const char* lower, const char* hand,
                   Handle<Object>& ju, Handle<Object>& jl, Handle<Object>& jh) {
        Object& u = joint(w, chest, upper, {side * 0.25f, 0.26f, 0});
        // The capsule is longer than the 0.29 between shoulder and elbow and runs past both
        // pivots, so a bent arm shows no gap.
        Part{w, u}.mesh(std::string(upper) + "Mesh", upperArm, {0, -0.14f, 0}, Vec3(1), s.shirt,
                        s.shirtTexture);
        Object& l = joint(w, u, lower, {0, -0.29f, 0});
        Part{w, l}.mesh(std::string(lower) + "Mesh", lowerArm, {0, -0.12f, 0}, Vec3(1), forearm,
                        forearmTex);
        Object& h = joint(w, l, hand, {0, -0.26f, 0});
        // A palm, the fingers curled a little forward as a block, and a thumb on the inside.
        Part hand_{w, h};
        hand_.mesh(std::string(hand) + "Mesh", box, {0, -0.045f, 0.005f}, {0.035f, 0.08f, 0.085f},
                   s.skin, "white");
        // Fingers and thumb are plain shapes under the hand joint with a fixed curl; they have no
        // handles in HumanoidJoints and move with the hand.
        Object& fingers = hand_.mesh(std::string(hand) + "Fingers", box, {0, -0.1f, 0.018f},
                                     {0.03f, 0.06f, 0.075f}, s.skin, "white", false);
        fingers.setLocalRotation(quatFromEuler({-15.f, 0, 0}));
        Object& thumb =
            hand_.mesh(std::string(hand) + "Thumb", box, {-side * 0.022f, -0.05f, 0.045f},
                       {0.022f, 0.055f, 0.024f}, s.skin, "white", false);
        // The roll changes sign with the side, as the x offset does, so the two thumbs mirror each
        // other.
        thumb.setLocalRotation(quatFromEuler({-25.f, 0, side * 20.f}));
        ju = &u;
        jl = &l;
        jh = &h;
    };
    arm(-1, "LeftUpperArm", "LeftLowerArm", "LeftHand", j.leftUpperArm, j.leftLowerArm, j.leftHand);
    arm(1, "RightUpperArm", "RightLowerArm", "RightHand", j.rightUpperArm, j.rightLowerArm,
        j.rightHand);

    auto thigh = Mesh::capsule(0.075f, 0.46f, 12, 4);
    auto shin = Mesh::capsule(0.06f, 0.44f, 12, 4);
    // Same scheme as the arms, but hung from the hips, so the legs stay put when the spine bends.
    auto leg = [&](float side, const char* upper, const char* lower, const char* foot,
                   Handle<Object>& ju, Handle<Object>& jl, Handle<Object>& jf) {
        Object& u = joint(w, hips, upper, {side * 0.1f, -0.05f, 0});
        Part{w, u}.mesh(std::string(upper) + "Mesh", thigh, {0, -0.2f, 0}, Vec3(1), s.trousers,
                        s.trousersTexture);
        Object& l = joint(w, u, lower, {0, -0.42f, 0});
        Part{w, l}.mesh(std::string(lower) + "Mesh", shin, {0, -0.19f, 0}, Vec3(1), s.trousers,
                        s.trousersTexture);
        Object& f = joint(w, l, foot, {0, -0.38f, 0});
        Part{w, f}.mesh(std::string(foot) + "Mesh", box, {0, -0.04f, 0.05f}, {0.1f, 0.08f, 0.26f},
                        s.shoes, "white");
        // The boot shaft belongs to the lower leg, so it stays in line with the shin when the
        // ankle turns. It spans 0.24 to 0.40 below the knee, reaching just past the ankle pivot at
        // 0.38 to overlap the foot.
        if (s.boots)
            Part{w, l}.mesh(std::string(foot) + "Boot", box, {0, -0.32f, 0}, {0.125f, 0.16f, 0.14f},
                            s.shoes, "white", false);
        ju = &u;
        jl = &l;
        jf = &f;
    };
    leg(-1, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", j.leftUpperLeg, j.leftLowerLeg, j.leftFoot);
    leg(1, "RightUpperLeg", "RightLowerLeg", "RightFoot", j.rightUpperLeg, j.rightLowerLeg,
        j.rightFoot);
    return j;
}

} // namespace kits
