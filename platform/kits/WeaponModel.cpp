/*
 * Builds weapons, and the arms that hold them, out of simple coloured shapes sized from a spec's
 * look. The model's space has x across, y up and +z toward the muzzle or the blade's point.
 * weaponParts() sorts the spec into a Kind and runs the matching builder, while armsParts() closes
 * hands round the same grip and fore-grip. Both rely on shared helpers for those places, so a
 * change in proportions moves gun and hands together. Parts are plain data: a part with a parent
 * is posed in that parent's space and must come after it in the list.
 */
#include "WeaponModel.h"

#include "engine/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kits {

namespace {

using eng::Color;
using eng::Mesh;
using eng::Vec3;

// Scales the colour and keeps its alpha, so shades of one part's colour stay equally opaque.
Color darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

const Color kBlackened{0.09f, 0.09f, 0.1f, 1};
const Color kSkin{0.86f, 0.66f, 0.52f, 1};
const Color kSleeve{0.25f, 0.28f, 0.21f, 1};
const Color kCuff{0.16f, 0.17f, 0.14f, 1};
const Color kLens{0.25f, 0.45f, 0.7f, 1};
const Color kBrass{0.8f, 0.62f, 0.25f, 1};

// Euler angles that turn +y (the axis round shapes stand along) onto `dir`.
Vec3 alongEuler(Vec3 dir) {
    // glm::rotation expects unit vectors, hence the normalize; a zero dir has no direction and
    // must not be passed.
    return eng::eulerFromQuat(glm::rotation(Vec3(0, 1, 0), glm::normalize(dir)));
}
// +y turned onto +z: a round part lying along the weapon.
const Vec3 kAlongZ{90, 0, 0};
// +y turned onto +x: across the weapon.
const Vec3 kAlongX{0, 0, -90};

// Collects parts in drawing order. The references that add() and rod() return point into the
// vector, so they hold only until the next part is added; set parent, scale or unlit straight
// away.
struct Parts {
    std::vector<ModelPart> list;

    ModelPart& add(std::string name, std::shared_ptr<const Mesh> mesh, Vec3 at, Color color,
                   Vec3 euler = {0, 0, 0}) {
        ModelPart p;
        p.name = std::move(name);
        p.mesh = std::move(mesh);
        p.pose.position = at;
        p.pose.euler = euler;
        p.color = color;
        list.push_back(std::move(p));
        return list.back();
    }
    // A round limb or rod from `a` to `b`, radius r0 at a and r1 at b.
    ModelPart& rod(std::string name, Vec3 a, Vec3 b, float r0, float r1, Color color,
                   int segments = 10) {
        // The shape is placed at the midpoint because it is centred on its own origin: a rod from
        // z = 0 to z = 0.2 is 0.2 long and sits at 0.1.
        float len = std::max(glm::length(b - a), 1e-3f);
        return add(std::move(name), Mesh::taper(r0, r1, len, segments), (a + b) * 0.5f, color,
                   alongEuler(b - a));
    }
};

// Where the grip sits and how it leans: its top forward of its bottom, as a hand holds it.
struct Grip {
    Vec3 centre;
    float lean; // degrees about x
    Vec3 size;
};

// Finer than WeaponClass: it splits pistols by their action and melee weapons by their shape,
// since each needs a different build. Long takes the classes with no shape of their own, such as
// rifles and submachine guns.
enum class Kind { Pistol, Revolver, Long, Shotgun, Sniper, Knife, Machete, Hatchet, Fists };

// Sorts by class first, then by the look's measurements. A melee body 0.035 high and 0.18 long is
// a Knife, the same height at 0.3 long is a Machete, and 0.1 high by 0.08 long is a Hatchet. A
// pistol without a magazine length is a Revolver.
Kind kindOf(const WeaponSpec& s) {
    const WeaponLook& l = s.look;
    switch (s.weaponClass) {
    case WeaponClass::Unarmed:
        return Kind::Fists;
    case WeaponClass::Melee:
        // The look's body is the blade: a head taller than it is long is an axe's, a long
        // blade a machete's, a short one a knife's.
        if (l.body.z < l.body.y) return Kind::Hatchet;
        return l.body.z >= 0.3f ? Kind::Machete : Kind::Knife;
    case WeaponClass::Pistol:
        return l.magazineLength <= 0 ? Kind::Revolver : Kind::Pistol;
    case WeaponClass::Shotgun:
        return Kind::Shotgun;
    case WeaponClass::Sniper:
        return Kind::Sniper;
    default:
        return Kind::Long;
    }
}

bool handgun(Kind k) {
    return k == Kind::Pistol || k == Kind::Revolver;
}

// Hangs the grip under the rear of the body. Before the lean its top reaches 0.01 into the body in
// both cases (0.05 - 0.04 for handguns, 0.055 - 0.045 for the rest), so no gap shows between them.
// The trigger guard, the pistol's magazine and the right hand are placed from this result.
Grip gripOf(const WeaponSpec& s) {
    const Vec3 b = s.look.body;
    Kind k = kindOf(s);
    if (handgun(k))
        return {{0, -b.y * 0.5f - 0.04f, -b.z * 0.28f}, 14.f, {b.x * 0.95f, 0.1f, 0.042f}};
    return {{0, -b.y * 0.5f - 0.045f, -b.z * 0.3f}, 14.f, {b.x * 0.8f, 0.11f, 0.045f}};
}

// Height of the barrel's axis above the body's middle. For a magazine pistol it is the centre of
// the slide, which pistol() builds at the same quarter of the height. muzzleOf() uses it too, so
// the flash stays in line with the bore.
float barrelY(const WeaponSpec& s) {
    return kindOf(s) == Kind::Pistol ? s.look.body.y * 0.25f : s.look.body.y * 0.2f;
}

// The middle of the part the second hand holds (handguard or pump), its half width and half
// height.
struct ForeGrip {
    Vec3 centre;
    float halfWidth, halfHeight;
};

// Gives builder and left hand the same place to meet. longGun() repeats the tube and handguard
// formulas used here, so the two must be changed together or the hand will float off the part.
ForeGrip foreGripOf(const WeaponSpec& s) {
    const WeaponLook& l = s.look;
    const Vec3 b = l.body;
    Kind k = kindOf(s);
    if (k == Kind::Shotgun) {
        float tube = l.barrelRadius * 0.75f;
        // Puts the tube just touching the barrel from below: with a barrel radius of 0.012 the
        // tube's is 0.009 and its axis lies 0.021 under the barrel's.
        float y = barrelY(s) - l.barrelRadius - tube;
        return {{0, y, b.z * 0.5f + l.barrelLength * 0.35f}, b.x * 0.5f, tube * 1.5f};
    }
    // A barrel of 0.3 gives a handguard of 0.18; one of 0.1 would give 0.06 and is raised to 0.08,
    // to leave room for a hand.
    float len = std::max(0.08f, l.barrelLength * 0.6f);
    return {{0, barrelY(s) - 0.004f, b.z * 0.5f + len * 0.5f}, b.x * 0.45f, b.y * 0.33f};
}

// Measured from the grip's centre and the body's underside, so guard and trigger follow the grip
// when the body's size changes. The lower bar ends near the front post at `front`, with the
// trigger between that and the grip.
void triggerGuard(Parts& p, const WeaponSpec& s, Color c) {
    const Vec3 b = s.look.body;
    Grip g = gripOf(s);
    float bottom = -b.y * 0.5f;
    float front = g.centre.z + 0.06f;
    p.add("TriggerGuard", Mesh::box({b.x * 0.35f, 0.006f, 0.055f}),
          {0, bottom - 0.03f, front - 0.03f}, c);
    p.add("TriggerGuardFront", Mesh::box({b.x * 0.35f, 0.032f, 0.006f}),
          {0, bottom - 0.015f, front}, c);
    p.add("Trigger", Mesh::box({0.006f, 0.022f, 0.006f}), {0, bottom - 0.012f, front - 0.028f},
          kBlackened, {-15, 0, 0});
}

void grip(Parts& p, const WeaponSpec& s, Color c) {
    Grip g = gripOf(s);
    p.add("Grip", Mesh::bevelBox(g.size, 0.008f), g.centre, c, {g.lean, 0, 0});
}

// frontY is the surface the front sight stands on, not its centre: the post is 0.02 high and is
// lifted by half of that. Long guns pass the top of the barrel, pistols the top of the body.
void ironSights(Parts& p, const WeaponSpec& s, float frontZ, float frontY) {
    const Vec3 b = s.look.body;
    float top = b.y * 0.5f;
    p.add("RearSight", Mesh::bevelBox({b.x * 0.7f, 0.014f, 0.016f}, 0.003f),
          {0, top + 0.007f, -b.z * 0.4f}, kBlackened);
    p.add("FrontSight", Mesh::box({0.005f, 0.02f, 0.008f}), {0, frontY + 0.01f, frontZ},
          kBlackened);
}

void scope(Parts& p, const WeaponSpec& s, float bodyRadius, float bellRadius, float length) {
    const Vec3 b = s.look.body;
    // The wide front bell decides the height: its lowest point clears the body's top by 0.012,
    // whatever radius the caller picks.
    float y = b.y * 0.5f + bellRadius + 0.012f;
    float z = -b.z * 0.05f;
    Color c{0.07f, 0.07f, 0.08f, 1};
    p.add("Scope", Mesh::cylinder(bodyRadius, length * 0.6f, 14), {0, y, z}, c, kAlongZ);
    // Tube and bells share out the length as 60%, 20% and 20%: a scope of 0.3 has a tube of 0.18
    // and two bells of 0.06, meeting end to end.
    float bell = length * 0.2f;
    p.add("ScopeFront", Mesh::taper(bodyRadius, bellRadius, bell, 14),
          {0, y, z + length * 0.3f + bell * 0.5f}, c, kAlongZ);
    p.add("ScopeBack", Mesh::taper(bellRadius * 0.9f, bodyRadius, bell, 14),
          {0, y, z - length * 0.3f - bell * 0.5f}, c, kAlongZ);
    p.add("ScopeLens", Mesh::cylinder(bellRadius * 0.85f, 0.003f, 14),
          {0, y, z + length * 0.5f + 0.001f}, kLens, kAlongZ)
        .unlit = true;
    p.add("ScopeTurret", Mesh::cylinder(bodyRadius * 0.6f, bodyRadius * 1.2f, 10),
          {0, y + bodyRadius * 1.2f, z}, c);
    p.add("ScopeKnob", Mesh::cylinder(bodyRadius * 0.55f, bodyRadius, 10),
          {bodyRadius * 1.3f, y, z}, c, kAlongX);
    // Each mount reaches from the body's top up to the scope's axis, so its upper end is hidden
    // inside the tube and no gap opens when the scope sits higher.
    for (int i = 0; i < 2; ++i)
        p.add(i ? "ScopeMountFront" : "ScopeMountBack",
              Mesh::box({b.x * 0.5f, y - b.y * 0.5f, 0.014f}),
              {0, (y + b.y * 0.5f) * 0.5f, z + (i ? 1.f : -1.f) * length * 0.22f}, kBlackened);
}

// Draws from `from` to the muzzle, the same end that muzzleOf() gives. If a short barrel ends
// behind `from`, as with 0.03 of barrel and a start 0.04 ahead of the body, the length is held at
// 0.005 so the mesh is not turned inside out.
void barrel(Parts& p, const WeaponSpec& s, Color c, float from) {
    const WeaponLook& l = s.look;
    float to = l.body.z * 0.5f + l.barrelLength;
    float len = std::max(0.005f, to - from);
    p.add("Barrel", Mesh::cylinder(l.barrelRadius, len, 12), {0, barrelY(s), from + len * 0.5f}, c,
          kAlongZ);
}

// The names matter: the icon and partsBounds() recognise these parts by kFlashPart or the prefix
// "Flash", so a new flash part needs that prefix to be left out of both.
void flash(Parts& p, const WeaponSpec& s) {
    Vec3 m = muzzleOf(s);
    Color core{1.f, 0.92f, 0.6f, 1};
    Color fire{1.f, 0.6f, 0.18f, 1};
    // A bright core and four prongs of flame round a forward cone: it reads as a flash from
    // the side as well as from behind.
    auto& root = p.add(kFlashPart, Mesh::sphere(0.022f, 10, 6), m + Vec3(0, 0, 0.02f), core);
    root.unlit = true;
    p.add("FlashCone", Mesh::taper(0.03f, 0.0f, 0.12f, 10), m + Vec3(0, 0, 0.07f), fire, kAlongZ)
        .unlit = true;
    for (int i = 0; i < 4; ++i) {
        // Gives 45, 135, 225 and 315 degrees, an X when seen from behind. The z of 0.6 in dir
        // leans each prong forward.
        float a = glm::radians(45.f + 90.f * static_cast<float>(i));
        Vec3 dir{std::cos(a), std::sin(a), 0.6f};
        p.add("FlashProng" + std::to_string(i + 1), Mesh::taper(0.012f, 0.f, 0.07f, 6),
              m + Vec3(0, 0, 0.02f) + glm::normalize(dir) * 0.035f, fire, alongEuler(dir))
            .unlit = true;
    }
}

// A magazine that curves forward as it drops (a rifle's), or a straight one.
void magazine(Parts& p, const WeaponSpec& s, Color c, bool curved) {
    const WeaponLook& l = s.look;
    const Vec3 b = l.body;
    float len = l.magazineLength;
    // No length means no magazine part at all, which is how a spec asks for a gun without a
    // visible one.
    if (len <= 0) return;
    float top = -b.y * 0.5f;
    float z = b.z * 0.15f;
    if (!curved) {
        p.add(kMagazinePart, Mesh::bevelBox({b.x * 0.62f, len, 0.04f}, 0.005f),
              {0, top - len * 0.5f, z}, c, {6, 0, 0});
        return;
    }
    // Two leaning boxes overlap to make the bend. For a length of 0.2 the upper is 0.11 tall and
    // the lower 0.1, their centres about 0.094 apart, so they share roughly 0.01 and the joint
    // stays closed.
    auto& upper = p.add(kMagazinePart, Mesh::bevelBox({b.x * 0.62f, len * 0.55f, 0.05f}, 0.005f),
                        {0, top - len * 0.27f, z}, c, {8, 0, 0});
    (void)upper;
    auto& lower = p.add("MagazineCurve", Mesh::bevelBox({b.x * 0.6f, len * 0.5f, 0.05f}, 0.005f),
                        {0, -len * 0.47f, 0.012f}, c, {16, 0, 0});
    // As a child of the magazine the lower box moves with it during a reload, and its pose above
    // is given from the upper box's centre and tilt.
    lower.parent = kMagazinePart;
}

// Builds the body and its furniture from back to front dimensions that are all shares of the
// look's body and barrel. The branches choose the fore-end first, then the sights, then the stock;
// each handles the case where the look has none.
void longGun(Parts& p, const WeaponSpec& s, Kind kind) {
    const WeaponLook& l = s.look;
    const Vec3 b = l.body;
    const Color body = l.color, accent = l.accent, dark = darker(l.color, 0.55f);
    p.add("Body", Mesh::bevelBox(b, std::min(b.x, b.y) * 0.18f), {0, 0, 0}, body);
    // The receiver's top: a rail, or a raised cover for the bolt.
    p.add("Rail", Mesh::bevelBox({b.x * 0.55f, 0.01f, b.z * 0.9f}, 0.002f),
          {0, b.y * 0.5f + 0.005f, 0}, dark);
    // Stands out 0.002 from the body's right side so that it is not lost in the surface, at the
    // same z from which ejectionPortOf() throws the cases.
    p.add("EjectionPort", Mesh::box({0.002f, b.y * 0.3f, b.z * 0.22f}),
          {b.x * 0.5f + 0.001f, b.y * 0.12f, b.z * 0.1f}, kBlackened);
    grip(p, s, accent);
    triggerGuard(p, s, dark);
    const float front = b.z * 0.5f;
    const float muzzleZ = front + l.barrelLength;

    if (kind == Kind::Shotgun) {
        barrel(p, s, dark, front);
        float tube = l.barrelRadius * 0.75f;
        float tubeY = barrelY(s) - l.barrelRadius - tube;
        p.add("Tube", Mesh::cylinder(tube, l.barrelLength * 0.88f, 10),
              {0, tubeY, front + l.barrelLength * 0.44f}, dark, kAlongZ);
        ForeGrip fg = foreGripOf(s);
        // A shotgun without a magazine length is a pump gun. One with a magazine gets a fixed
        // handguard in the same place and no pump part, so the left hand fits both.
        if (l.magazineLength <= 0) {
            // A pump fore-end with grooves for the fingers.
            auto& pump = p.add(
                kPumpPart,
                Mesh::bevelBox({b.x * 1.0f, fg.halfHeight * 2.f, l.barrelLength * 0.34f}, 0.006f),
                fg.centre, accent);
            (void)pump;
            // The grooves sit at 0.6, 0.2, -0.2 and -0.6 of the pump's half height, measured from
            // its centre, and are slightly wider than it so they show on both sides.
            for (int i = 0; i < 4; ++i) {
                auto& g = p.add("PumpGroove" + std::to_string(i + 1),
                                Mesh::box({b.x * 1.02f, 0.004f, l.barrelLength * 0.3f}),
                                {0, fg.halfHeight * (0.6f - 0.4f * static_cast<float>(i)), 0},
                                darker(accent, 0.6f));
                // Makes the grooves slide with the pump when it is worked.
                g.parent = kPumpPart;
            }
        } else {
            p.add(
                "Handguard",
                Mesh::bevelBox({b.x * 0.95f, fg.halfHeight * 2.2f, l.barrelLength * 0.4f}, 0.006f),
                fg.centre, accent);
            magazine(p, s, darker(body, 0.8f), false);
        }
        p.add("Bead", Mesh::sphere(0.006f, 8, 4),
              {0, barrelY(s) + l.barrelRadius + 0.004f, muzzleZ - 0.01f}, kBrass);
    } else {
        // Has to match the length in foreGripOf(), which centres the handguard by it; the barrel
        // below also starts from it.
        const float hgLen = std::max(0.08f, l.barrelLength * 0.6f);
        ForeGrip fg = foreGripOf(s);
        p.add("Handguard",
              Mesh::bevelBox({fg.halfWidth * 2.f, fg.halfHeight * 2.f, hgLen},
                             std::min(0.01f, fg.halfWidth * 0.5f)),
              fg.centre, kind == Kind::Sniper ? body : darker(body, 0.8f));
        // Cooling slots along the handguard's side.
        for (int i = 0; i < 3; ++i)
            p.add("Vent" + std::to_string(i + 1), Mesh::box({fg.halfWidth * 2.04f, 0.008f, 0.02f}),
                  fg.centre + Vec3(0, 0, hgLen * (-0.25f + 0.25f * static_cast<float>(i))),
                  kBlackened);
        // Starts at the middle of the handguard, so the barrel comes out of it with no gap at its
        // front edge.
        barrel(p, s, dark, front + hgLen * 0.5f);
        if (kind == Kind::Sniper) {
            // A muzzle brake with its side ports.
            p.add("MuzzleBrake",
                  Mesh::bevelBox({l.barrelRadius * 3.4f, l.barrelRadius * 3.f, 0.05f}, 0.003f),
                  {0, barrelY(s), muzzleZ - 0.025f}, dark);
            p.add("BrakePort", Mesh::box({l.barrelRadius * 3.5f, l.barrelRadius * 1.2f, 0.012f}),
                  {0, barrelY(s), muzzleZ - 0.025f}, kBlackened);
            // The bolt's handle out to the right, with its round knob.
            Vec3 root{b.x * 0.5f, b.y * 0.15f, -b.z * 0.25f};
            Vec3 knob = root + Vec3(0.05f, -0.025f, -0.01f);
            p.rod("BoltHandle", root, knob, 0.005f, 0.005f, dark);
            p.add("BoltKnob", Mesh::sphere(0.011f, 10, 6), knob, kBlackened);
            // A folded bipod under the handguard.
            for (int i = 0; i < 2; ++i)
                p.add(i ? "BipodRight" : "BipodLeft", Mesh::cylinder(0.004f, hgLen * 0.9f, 6),
                      fg.centre + Vec3((i ? 1.f : -1.f) * fg.halfWidth * 0.6f,
                                       -fg.halfHeight - 0.006f, 0.01f),
                      kBlackened, kAlongZ);
        } else {
            p.add("FlashHider",
                  Mesh::taper(l.barrelRadius * 1.5f, l.barrelRadius * 1.25f, 0.04f, 10),
                  {0, barrelY(s), muzzleZ - 0.02f}, kBlackened, kAlongZ);
            p.add("ChargingHandle", Mesh::cylinder(0.005f, 0.025f, 6),
                  {b.x * 0.5f + 0.012f, b.y * 0.2f, b.z * 0.25f}, kBlackened, kAlongX);
        }
        // Only the Rifle class gets the curved shape; submachine guns and snipers get the straight
        // one.
        magazine(p, s, darker(body, 0.75f),
                 kind == Kind::Long && s.weaponClass == WeaponClass::Rifle);
    }

    // A sniper always carries a scope, whatever the look says, and a longer one: 90% of the body's
    // length against 60% for other guns.
    if (l.scope || kind == Kind::Sniper) {
        if (kind == Kind::Sniper)
            scope(p, s, 0.02f, 0.03f, b.z * 0.9f);
        else
            scope(p, s, 0.016f, 0.022f, b.z * 0.6f);
    } else {
        // The front sight stands on top of the barrel, just behind the muzzle.
        ironSights(p, s, muzzleZ - 0.03f, barrelY(s) + l.barrelRadius);
    }

    const float back = -b.z * 0.5f;
    // Submachine guns are tested first because they take the light stock; other classes with a
    // stock fall through to the solid one. The rods are 0.2 long and end at the butt plate's
    // centre.
    if (l.stock && s.weaponClass == WeaponClass::Smg) {
        // A skeleton stock: two rods and a butt plate.
        for (int i = 0; i < 2; ++i)
            p.add(i ? "StockRodLow" : "StockRodHigh", Mesh::cylinder(0.0045f, 0.2f, 6),
                  {0, i ? -b.y * 0.3f : b.y * 0.2f, back - 0.1f}, dark, kAlongZ);
        p.add("Stock", Mesh::bevelBox({b.x * 0.7f, b.y * 0.95f, 0.02f}, 0.004f),
              {0, -b.y * 0.05f, back - 0.2f}, accent);
    } else if (l.stock) {
        float len = kind == Kind::Sniper ? 0.26f : 0.22f;
        float drop = kind == Kind::Shotgun ? -6.f : -2.f;
        auto& stock = p.add("Stock", Mesh::bevelBox({b.x * 0.8f, b.y * 0.95f, len}, 0.012f),
                            {0, -b.y * 0.12f, back - len * 0.5f}, accent, {drop, 0, 0});
        (void)stock;
        // Posed from the stock's centre, since it is the stock's child: half the stock's length
        // back plus half the pad's 0.018 puts the faces together, and the stock's tilt carries the
        // pad along.
        p.add("ButtPad", Mesh::bevelBox({b.x * 0.82f, b.y * 1.05f, 0.018f}, 0.005f),
              {0, -0.004f, -len * 0.5f - 0.009f}, kBlackened)
            .parent = "Stock";
        if (kind == Kind::Sniper)
            p.add("CheekRest", Mesh::bevelBox({b.x * 0.75f, 0.02f, len * 0.45f}, 0.005f),
                  {0, b.y * 0.5f + 0.008f, -len * 0.1f}, darker(accent, 0.85f))
                .parent = "Stock";
    } else {
        // Covers the rear of the body when there is no stock.
        p.add("EndCap", Mesh::bevelBox({b.x * 0.9f, b.y * 0.8f, 0.02f}, 0.006f),
              {0, 0, back - 0.01f}, dark);
    }
}

// Makes either a revolver, with its drum and open hammer, or a slide over a frame with the
// magazine in the grip. Grip, trigger guard and sights are common to both and come after the
// branch.
void pistol(Parts& p, const WeaponSpec& s, Kind kind) {
    const WeaponLook& l = s.look;
    const Vec3 b = l.body;
    const Color body = l.color, frame = kind == Kind::Revolver ? l.color : darker(l.color, 0.7f);
    if (kind == Kind::Revolver) {
        p.add("Body", Mesh::bevelBox({b.x, b.y * 0.8f, b.z * 0.7f}, 0.006f), {0, 0, -b.z * 0.15f},
              body);
        // The drum with its flutes, ahead of the hammer.
        p.add("Cylinder", Mesh::cylinder(b.y * 0.36f, b.z * 0.32f, 14), {0, -0.004f, b.z * 0.08f},
              darker(body, 0.85f), kAlongZ);
        // Three bars cross the drum at 0, 60 and 120 degrees. Each is longer than the drum is wide
        // (0.76 of the body's height against 0.72), so both ends show and three bars make six
        // flutes.
        for (int i = 0; i < 3; ++i) {
            float a = glm::radians(60.f * static_cast<float>(i));
            p.add("Flute" + std::to_string(i + 1), Mesh::box({0.004f, b.y * 0.76f, b.z * 0.26f}),
                  {0, -0.004f, b.z * 0.08f}, darker(body, 0.55f), {0, 0, glm::degrees(a)});
        }
        p.add("Hammer", Mesh::bevelBox({0.01f, 0.025f, 0.02f}, 0.003f),
              {0, b.y * 0.4f, -b.z * 0.5f}, kBlackened, {-25, 0, 0});
        p.add("Rib", Mesh::box({0.012f, 0.012f, l.barrelLength + b.z * 0.2f}),
              {0, barrelY(s) + l.barrelRadius + 0.004f, b.z * 0.3f + l.barrelLength * 0.5f}, body);
        // Begins where the revolver's body ends: it is 0.7 of the length, centred 0.15 behind the
        // middle, so its front is at 0.2.
        barrel(p, s, body, b.z * 0.2f);
    } else {
        // The slide over the frame, grooved at the back where a thumb racks it.
        p.add("Body", Mesh::bevelBox({b.x, b.y * 0.5f, b.z}, 0.006f), {0, b.y * 0.25f, 0}, body);
        p.add("Frame", Mesh::bevelBox({b.x * 0.9f, b.y * 0.5f, b.z * 0.85f}, 0.005f),
              {0, -b.y * 0.25f, -b.z * 0.05f}, frame);
        for (int i = 0; i < 4; ++i)
            p.add("Serration" + std::to_string(i + 1),
                  Mesh::box({b.x * 1.03f, b.y * 0.35f, 0.003f}),
                  {0, b.y * 0.27f, -b.z * 0.42f + 0.008f * static_cast<float>(i)},
                  darker(body, 0.5f));
        // A barrel longer than 0.04 sticks out of the slide and gets a compensator that ends flush
        // with the muzzle. A shorter one shows only as a dark disc on the slide's front.
        if (l.barrelLength > 0.04f) {
            barrel(p, s, darker(body, 0.6f), b.z * 0.5f);
            p.add("Compensator", Mesh::bevelBox({b.x, b.y * 0.5f, 0.04f}, 0.005f),
                  {0, b.y * 0.25f, b.z * 0.5f + l.barrelLength - 0.02f}, darker(body, 0.8f));
        } else {
            p.add("Barrel", Mesh::cylinder(l.barrelRadius * 0.8f, 0.006f, 10),
                  {0, barrelY(s), b.z * 0.5f + 0.003f}, kBlackened, kAlongZ);
        }
        // The magazine is set from the grip's lower end up, not from its middle: its base hangs
        // 0.008 below the grip whatever its length, and it shares the grip's lean.
        Grip g = gripOf(s);
        // The magazine sits in the grip; only its base plate shows until a reload.
        p.add(kMagazinePart, Mesh::bevelBox({g.size.x * 0.8f, l.magazineLength, 0.034f}, 0.004f),
              g.centre + Vec3(0, -g.size.y * 0.5f + l.magazineLength * 0.5f - 0.008f, 0.003f),
              darker(body, 0.6f), {g.lean, 0, 0});
    }
    grip(p, s, l.accent);
    triggerGuard(p, s, frame);
    if (l.scope) {
        // A red dot: a small housing with a lit lens.
        p.add("Sight", Mesh::bevelBox({b.x * 0.8f, 0.03f, 0.04f}, 0.004f),
              {0, b.y * 0.5f + 0.015f, -b.z * 0.15f}, kBlackened);
        p.add("SightLens", Mesh::box({b.x * 0.55f, 0.018f, 0.002f}),
              {0, b.y * 0.5f + 0.018f, -b.z * 0.15f + 0.021f}, {0.9f, 0.3f, 0.25f, 1})
            .unlit = true;
    } else {
        ironSights(p, s, b.z * 0.45f, b.y * 0.5f);
    }
}

void blade(Parts& p, const WeaponSpec& s, Kind kind) {
    const WeaponLook& l = s.look;
    const Vec3 b = l.body;
    const Color steel = l.color, handle = l.accent;
    if (kind == Kind::Hatchet) {
        // A long handle and a head across its end, its edge up.
        const float len = 0.3f;
        p.add("Handle", Mesh::cylinder(0.014f, len, 10), {0, 0, len * 0.5f - 0.06f}, handle,
              kAlongZ);
        // Sets the head back from the handle's front end by 0.4 of its own length, so that a
        // little of the head stands past the handle. With a length of 0.1 the handle ends at 0.24
        // and the head's centre is at 0.2.
        const float headZ = len - 0.06f - b.z * 0.4f;
        p.add("Head", Mesh::bevelBox({b.x * 1.4f, b.y, b.z}, 0.004f), {0, b.y * 0.3f, headZ},
              darker(steel, 0.7f));
        // The ground edge, bright along the head's top, a little longer than the head.
        p.add("Edge", Mesh::bevelBox({b.x * 0.7f, 0.014f, b.z * 1.15f}, 0.003f),
              {0, b.y * 0.8f + 0.007f, headZ}, steel);
        p.add("Poll", Mesh::bevelBox({b.x * 1.6f, b.y * 0.3f, b.z * 0.8f}, 0.004f),
              {0, -b.y * 0.2f, headZ}, darker(steel, 0.5f));
        return;
    }
    // Handle toward the player, a guard, then the blade forward, its edge down.
    const float handleLen = kind == Kind::Machete ? 0.13f : 0.11f;
    p.add("Handle", Mesh::cylinder(0.015f, handleLen, 10), {0, 0, 0}, handle, kAlongZ);
    for (int i = 0; i < 3; ++i)
        p.add("HandleRing" + std::to_string(i + 1), Mesh::cylinder(0.0165f, 0.006f, 10),
              {0, 0, handleLen * (-0.3f + 0.3f * static_cast<float>(i))}, darker(handle, 0.6f),
              kAlongZ);
    p.add("Pommel", Mesh::sphere(0.018f, 10, 6), {0, 0, -handleLen * 0.5f}, darker(steel, 0.6f));
    p.add("Guard", Mesh::bevelBox({0.024f, std::max(0.05f, b.y * 1.3f), 0.012f}, 0.004f),
          {0, 0, handleLen * 0.5f + 0.006f}, darker(steel, 0.7f));
    // The guard starts at the handle's end and is 0.012 thick, so the blade begins at its front
    // face: 0.065 + 0.012 = 0.077 for a machete.
    const float start = handleLen * 0.5f + 0.012f;
    if (kind == Kind::Machete) {
        // The straight part takes 80% of the length and the tip the rest. The tip is made a little
        // longer, 22%, and overlaps the blade so that no seam opens.
        float body = b.z * 0.8f;
        p.add("Blade", Mesh::bevelBox({b.x * 0.4f, b.y, body}, 0.002f),
              {0, -b.y * 0.1f, start + body * 0.5f}, steel);
        auto& tip = p.add("Tip", Mesh::taper(b.y * 0.5f, 0.004f, b.z * 0.22f, 12),
                          {0, -b.y * 0.15f, start + body + b.z * 0.1f}, steel, {80, 0, 0});
        // Squeezes the round tip to 12% across the weapon. partMatrix() scales before it turns, so
        // x here is still the part's own x.
        tip.pose.scale = {0.12f, 1, 1};
        p.add("Spine", Mesh::box({b.x * 0.5f, 0.004f, body}), {0, b.y * 0.4f, start + body * 0.5f},
              darker(steel, 0.7f));
        return;
    }
    // A knife: a flattened cone is a blade with its point; the spine along its top.
    auto& bl = p.add("Blade", Mesh::taper(b.y * 0.5f, 0.0015f, b.z, 14), {0, 0, start + b.z * 0.5f},
                     steel, kAlongZ);
    // Flattens the cone to the body's width: for a body 0.02 wide and 0.035 high the radius of
    // 0.0175 becomes 0.01 across and stays 0.0175 in height.
    bl.pose.scale = {b.x / b.y, 1, 1};
    p.add("Spine", Mesh::box({b.x * 0.35f, 0.003f, b.z * 0.55f}),
          {0, b.y * 0.32f, start + b.z * 0.3f}, darker(steel, 0.6f));
}

// --- arms ---

// A hand round a bar that runs along the part's own y axis: a palm at its back, four curled
// fingers round its front and a thumb along its left. Parts are placed in `frame`'s space.
void handRoundGrip(Parts& p, const std::string& side, const eng::Mat4& frame, float halfWidth,
                   float palmDepth = 0.07f) {
    // Points go through the frame with w = 1 and so take its position; dir() below uses w = 0,
    // which turns a direction without moving it.
    auto at = [&](Vec3 v) { return Vec3(frame * eng::Vec4(v, 1)); };
    auto dir = [&](Vec3 v) { return glm::normalize(Vec3(frame * eng::Vec4(v, 0))); };
    const float r = 0.0095f;
    Vec3 palm = at({halfWidth + 0.012f, -0.005f, 0.015f - palmDepth * 0.5f});
    p.add(side + "Palm", Mesh::bevelBox({0.03f, 0.085f, palmDepth}, 0.01f), palm, kSkin,
          eng::eulerFromQuat(glm::quat_cast(glm::mat3(frame))));
    // The fingers run from the palm's side across the front to the other side, spaced 0.021 apart
    // along the bar. A ball of the same radius as the rod's end rounds off each one.
    for (int i = 0; i < 4; ++i) {
        float y = 0.03f - 0.021f * static_cast<float>(i);
        Vec3 a = at({halfWidth + 0.008f, y, 0.028f});
        Vec3 b = at({-halfWidth - 0.006f, y, 0.02f});
        p.rod(side + "Finger" + std::to_string(i + 1), a, b, r, r * 0.85f, kSkin, 8);
        p.add(side + "Tip" + std::to_string(i + 1), Mesh::sphere(r * 0.85f, 8, 4), b, kSkin);
    }
    Vec3 t0 = at({-halfWidth - 0.005f, 0.03f, -0.035f});
    Vec3 t1 = t0 + dir({0.0f, 0.25f, 1.f}) * 0.05f;
    p.rod(side + "Thumb", t0, t1, r * 1.1f, r * 0.9f, kSkin, 8);
    p.add(side + "ThumbTip", Mesh::sphere(r * 0.9f, 8, 4), t1, kSkin);
}

// The forearm from the wrist back to an elbow out of view, bare near the hand and in a sleeve
// beyond, with a cuff where the sleeve ends.
void forearm(Parts& p, const std::string& side, Vec3 wrist, Vec3 elbow) {
    Vec3 d = elbow - wrist;
    // The sleeve begins 28% of the way to the elbow. The pieces overlap on purpose: the cuff
    // covers 26% to 34% and the sleeve starts at 33%, so neither join shows a gap.
    Vec3 cuff = wrist + d * 0.28f;
    p.add(side + "Wrist", Mesh::sphere(0.022f, 10, 6), wrist, kSkin);
    p.rod(side + "Forearm", wrist, cuff, 0.022f, 0.027f, kSkin);
    p.rod(side + "Cuff", cuff - d * 0.02f, cuff + d * 0.06f, 0.036f, 0.036f, kCuff, 12);
    // Runs a fifth of the length past the elbow to keep the sleeve's open end further from view.
    p.rod(side + "Sleeve", cuff + d * 0.05f, elbow + d * 0.2f, 0.035f, 0.048f, kSleeve, 12);
}

// x is 1 for the right hand and -1 for the left: it mirrors the thumb alone, as the block and
// knuckles are the same on both sides.
void fist(Parts& p, const std::string& side, Vec3 at, float x) {
    p.add(side + "Fist", Mesh::bevelBox({0.075f, 0.075f, 0.095f}, 0.018f), at, kSkin);
    for (int i = 0; i < 4; ++i) {
        float y = 0.026f - 0.017f * static_cast<float>(i);
        p.rod(side + "Knuckle" + std::to_string(i + 1), at + Vec3(-0.03f, y, 0.046f),
              at + Vec3(0.03f, y, 0.046f), 0.009f, 0.009f, kSkin, 8);
    }
    p.rod(side + "Thumb", at + Vec3(-x * 0.035f, -0.018f, 0.0f),
          at + Vec3(x * 0.01f, -0.03f, 0.04f), 0.01f, 0.009f, kSkin, 8);
}

} // namespace

// Scales first, then turns, then moves, so a scale applies along the part's own axes and the
// position is never stretched or turned by the part itself.
eng::Mat4 partMatrix(const eng::PartPose& pose) {
    eng::Mat4 m = glm::translate(eng::Mat4(1), pose.position);
    m *= glm::mat4_cast(eng::quatFromEuler(pose.euler));
    return glm::scale(m, pose.scale);
}

// Gives each spec a look that can be built. The rest of the spec is kept, so the class still picks
// the Kind. The public functions that take a spec start here, which keeps muzzle, ejection port,
// parts and arms in agreement.
WeaponSpec drawableSpec(const WeaponSpec& spec) {
    if (spec.look.usable()) return spec;
    WeaponSpec s = spec;
    s.look = WeaponLook{};
    // These measures make kindOf() choose a Knife for a melee weapon: longer than high, and
    // shorter than 0.3.
    if (!s.isFirearm()) s.look.body = {0.02f, 0.035f, 0.18f};
    return s;
}

// The centre of the barrel's front end: a body 0.4 long with a barrel of 0.3 has its muzzle at z =
// 0.2 + 0.3 = 0.5. The answer is in the model's space, so callers must apply the weapon's own
// matrix.
eng::Vec3 muzzleOf(const WeaponSpec& given) {
    const WeaponSpec s = drawableSpec(given);
    const WeaponLook& l = s.look;
    return {0, barrelY(s), l.body.z * 0.5f + l.barrelLength};
}

// A point 0.01 outside the body's right side, so a case starts clear of the gun.
eng::Vec3 ejectionPortOf(const WeaponSpec& given) {
    const WeaponSpec s = drawableSpec(given);
    const Vec3 b = s.look.body;
    return {b.x * 0.5f + 0.01f, b.y * 0.2f, b.z * 0.1f};
}

// Returns an empty list for fists, which callers must expect. Blades return before the flash is
// added; guns get it last.
std::vector<ModelPart> weaponParts(const WeaponSpec& given) {
    const WeaponSpec s = drawableSpec(given);
    Parts p;
    Kind kind = kindOf(s);
    switch (kind) {
    case Kind::Fists:
        return {};
    case Kind::Knife:
    case Kind::Machete:
    case Kind::Hatchet:
        blade(p, s, kind);
        // p.list is a member of a local, so without the move it would be copied.
        return std::move(p.list);
    case Kind::Pistol:
    case Kind::Revolver:
        pistol(p, s, kind);
        break;
    default:
        longGun(p, s, kind);
        break;
    }
    flash(p, s);
    return std::move(p.list);
}

// Works in the same space as weaponParts(), so the two lists can be drawn under one matrix. The
// hands are posed outright with no parents, which means they do not follow a moving magazine or
// pump by themselves.
std::vector<ModelPart> armsParts(const WeaponSpec& given) {
    const WeaponSpec s = drawableSpec(given);
    Parts p;
    Kind kind = kindOf(s);
    // Elbows out of view below the screen's corners; the camera looks from up and left of the
    // grip.
    const Vec3 rightElbow{0.16f, -0.4f, -0.5f};
    if (kind == Kind::Fists) {
        Vec3 r{0.0f, -0.02f, 0.05f}, l{-0.3f, -0.02f, 0.05f};
        fist(p, "Right", r, 1.f);
        fist(p, "Left", l, -1.f);
        forearm(p, "Right", r + Vec3(0, -0.01f, -0.05f), rightElbow);
        forearm(p, "Left", l + Vec3(0, -0.01f, -0.05f), {-0.45f, -0.4f, -0.5f});
        return std::move(p.list);
    }
    if (kind == Kind::Knife || kind == Kind::Machete || kind == Kind::Hatchet) {
        // The handle runs along z; the hand closes round it as round a grip turned forward.
        eng::Mat4 frame = partMatrix({{0, 0, 0}, Vec3(1), {80, 0, 0}});
        handRoundGrip(p, "Right", frame, 0.015f, 0.04f);
        forearm(p, "Right", {0.02f, -0.01f, -0.08f}, rightElbow);
        return std::move(p.list);
    }
    Grip g = gripOf(s);
    eng::Mat4 gripFrame = partMatrix({g.centre, Vec3(1), {g.lean, 0, 0}});
    handRoundGrip(p, "Right", gripFrame, g.size.x * 0.5f);
    Vec3 rightWrist = Vec3(gripFrame * eng::Vec4(0.015f, -0.04f, -0.06f, 1));
    forearm(p, "Right", rightWrist, rightElbow);
    if (handgun(kind)) {
        // The second hand cups the first from the left, its fingers over the first's.
        eng::Mat4 cup = gripFrame * partMatrix({{-0.012f, -0.012f, 0.012f}, Vec3(1), {0, 180, 0}});
        handRoundGrip(p, "Left", cup, g.size.x * 0.5f + 0.012f);
        Vec3 leftWrist = Vec3(cup * eng::Vec4(0.03f, -0.04f, -0.05f, 1));
        forearm(p, "Left", leftWrist, {-0.3f, -0.42f, -0.45f});
        return std::move(p.list);
    }
    // A long gun: the second hand under the fore-grip, its fingers up the far side and its
    // thumb along the near one.
    ForeGrip fg = foreGripOf(s);
    eng::Mat4 under = partMatrix({fg.centre, Vec3(1), {-90, 0, 0}});
    // After the turn above, the frame's z points up in the model, so stepping back by half the
    // height brings its origin to the underside of the fore-grip.
    under = under * partMatrix({{0, 0, -fg.halfHeight}, Vec3(1), {0, 0, 0}});
    // In this frame y runs forward along the gun and +z points down; the palm sits below.
    const float r = 0.0095f;
    auto at = [&](Vec3 v) { return Vec3(under * eng::Vec4(v, 1)); };
    p.add("LeftPalm", Mesh::bevelBox({0.06f, 0.075f, 0.026f}, 0.01f), at({-0.004f, 0, -0.014f}),
          kSkin, {0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        float y = 0.028f - 0.019f * static_cast<float>(i);
        Vec3 a = at({0.026f, y, -0.012f});
        // Added in the model's space, not the turned frame, so the fingers go straight up the
        // side; their length grows with the part's height.
        Vec3 b = a + Vec3(0.006f, fg.halfHeight * 1.3f + 0.01f, 0);
        p.rod("LeftFinger" + std::to_string(i + 1), a, b, r, r * 0.85f, kSkin, 8);
        p.add("LeftTip" + std::to_string(i + 1), Mesh::sphere(r * 0.85f, 8, 4), b, kSkin);
    }
    Vec3 t0 = at({-fg.halfWidth - 0.008f, -0.03f, -0.006f});
    Vec3 t1 = t0 + Vec3(0.0f, 0.012f, 0.05f);
    p.rod("LeftThumb", t0, t1, r * 1.1f, r * 0.9f, kSkin, 8);
    p.add("LeftThumbTip", Mesh::sphere(r * 0.9f, 8, 4), t1, kSkin);
    Vec3 leftWrist = at({-0.01f, -0.05f, -0.02f});
    forearm(p, "Left", leftWrist, {-0.36f, -0.42f, -0.2f});
    return std::move(p.list);
}

// Boxes the solid, resting weapon in the model's space by passing each vertex through its part's
// matrix. The flash and unlit parts such as lenses are left out.
void partsBounds(const std::vector<ModelPart>& parts, eng::Vec3& lo, eng::Vec3& hi) {
    // The corners start inside out, so the first vertex replaces both.
    lo = Vec3(std::numeric_limits<float>::max());
    hi = Vec3(std::numeric_limits<float>::lowest());
    std::vector<eng::Mat4> placed;
    placed.reserve(parts.size());
    bool any = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ModelPart& part = parts[i];
        eng::Mat4 m = partMatrix(part.pose);
        // Only earlier parts are searched, as those are the ones with a finished matrix. A name
        // that is not found leaves the part's own pose.
        for (std::size_t j = 0; j < i && !part.parent.empty(); ++j)
            if (parts[j].name == part.parent) m = placed[j] * m;
        // Stored even for parts skipped below, because placed[j] has to stay in step with
        // parts[j].
        placed.push_back(m);
        if (!part.mesh || part.unlit || part.name.rfind("Flash", 0) == 0 || part.name == kFlashPart)
            continue;
        for (const auto& v : part.mesh->vertices()) {
            Vec3 w = Vec3(m * eng::Vec4(v.position, 1));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
            any = true;
        }
    }
    // With no vertices to measure, both corners become 0 instead of keeping the huge starting
    // values.
    if (!any) lo = hi = Vec3(0);
}

} // namespace kits
