// The theme kit: turns a theme's content table into its scene. Every piece is a small builder
// (ground, a building, a prop, a walker, a station, a panel of the interface) that the table
// drives; the order objects are made in is the table's order, so a table always gives the same
// scene, and what the table leaves open is drawn from the world's seeded generator.
#include "ThemeKit.h"

#include "BackKey.h"
#include "ExplosionBurst.h"
#include "MissionControls.h"
#include "Rainfall.h"
#include "ScreenParts.h"
#include "Snowfall.h"
#include "Sounds.h"
#include "Weapons.h"

#include "controls/CombatHUD.h"
#include "controls/InputControl.h"
#include "controls/offsetmover.h"
#include "controls/rotaoeanti.h"
#include "controls/rotateNew.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/MeshPart.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Shadow.h"
#include "engine/Slider.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/AnimatorParams.h"
#include "kits/CharacterRegistry.h"
#include "kits/Enemy.h"
#include "kits/EnemyMarker.h"
#include "kits/EnemySpawner.h"
#include "kits/FpsPlayer.h"
#include "kits/HumanoidPose.h"
#include "kits/PathFollower.h"
#include "kits/WeaponInventory.h"
#include "mission/AlertManager.h"
#include "mission/AmmoBase.h"
#include "mission/Cell.h"
#include "mission/DirectionManager.h"
#include "mission/GameManager.h"
#include "mission/HelpDone.h"
#include "mission/HumanController.h"
#include "mission/MissionRadio.h"
#include "mission/RefillAmmo.h"
#include "mission/Timer.h"
#include "mission/TypeWriter.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

// Turns a theme's content table into a playable scene. A table is first checked and repaired, then
// frozen behind a shared pointer and registered under its scene name; building that scene queues a
// run of slices that share one ThemeBuild. The slices rely on their order: missions leaves the
// level roots, markers and camera, player leaves the player object, atmosphere reads both, and
// controller comes last to hand everything to the GameManager and build the interface. Random
// picks come from the world's one generator, so an added, removed or moved draw shifts the values
// that later draws get.
float worldRand01(eng::World& world) {
    // For a 32-bit draw the shift leaves 24 bits, just what a float's significand holds, so the
    // conversion does not round and the largest result is 16777215/16777216, still below 1.
    // Callers lean on that bound when they multiply by a count and truncate to an index.
    return static_cast<float>(world.rng().next() >> 8) / static_cast<float>(1u << 24);
}

namespace {

using V = eng::Vec3;
using C = eng::Color;

// What the slices share while the scene is built.
struct ThemeBuild {
    ThemeBuild(eng::World& world, std::shared_ptr<const ThemeContent> content)
        : w(world), c(std::move(content)) {}
    eng::World& w;
    // The registered scene keeps this same table for each time it is built, so slices only read
    // it. Repairs belong in checkTheme, which runs before the table becomes const.
    std::shared_ptr<const ThemeContent> c;
    // Null until the player slice has run; atmosphere and controller read it afterwards.
    eng::Object* player = nullptr;
    // Parallel lists: index m in each belongs to mission m + 1. missions() pushes to all three
    // once per mission, and controller() walks them by the size of the first, so a push left out
    // of one would misalign or overrun the others.
    std::vector<eng::Object*> levelRoots, levelObjects, levelChars;
    // One start marker per mission, in the same order as the level lists.
    std::vector<eng::Handle<eng::Object>> markers;
    // Holds the DirectionManager's object, the parent of the visible arrow, because that is where
    // controller() looks for the component that needs the player.
    eng::Object* cellArrow = nullptr; // the arrow toward a mission's power cell, if any
    // Set at the end of missions(); the weather takes it as one of the two things it follows, so
    // that slice has to come later.
    eng::Object* levelCamera = nullptr;

    float rand01() { return worldRand01(w); }

    // A piece can carry its measures in either place: boxes are the plain box mesh stretched by
    // `scale`, while cylinders and spheres that are built to their real radius and height pass
    // V(1). Giving both would multiply the two. No collider is added here; that is the difference
    // from solid().
    eng::MeshRenderer& part(const std::string& name, std::shared_ptr<const eng::Mesh> mesh, V at,
                            V scale, C color, const char* texture = "white",
                            eng::Object* parent = nullptr) {
        eng::MeshRenderer::Material m;
        m.color = color;
        m.texture = texture;
        return eng::meshPart(w, parent, name, std::move(mesh), {at, scale, V(0)}, std::move(m));
    }
    eng::MeshRenderer& part(const std::string& name, std::shared_ptr<const eng::Mesh> mesh, V at,
                            V scale, const Surface& s, eng::Object* parent = nullptr) {
        return tiled(part(name, std::move(mesh), at, scale, s.color, s.texture.c_str(), parent),
                     s.tilesPerMetre);
    }
    // A box that is also solid: players walk on it and bullets stop at it.
    eng::MeshRenderer& solid(const std::string& name, V at, V size, C color,
                             const char* texture = "white", eng::Object* parent = nullptr) {
        // The collider is given no size here, since the box mesh takes its measures from the
        // object's scale. Pieces whose mesh is built to measure at scale 1, such as a lamp's pole,
        // add their collider themselves and pass its extents.
        auto& r = part(name, eng::Mesh::box(), at, size, color, texture, parent);
        r.object().add<physics::BoxCollider>();
        return r;
    }
    eng::MeshRenderer& solid(const std::string& name, V at, V size, const Surface& s,
                             eng::Object* parent = nullptr) {
        return tiled(solid(name, at, size, s.color, s.texture.c_str(), parent), s.tilesPerMetre);
    }
    // Repeats the texture `tilesPerMetre` times a metre of the face; 0 leaves it stretched.
    eng::MeshRenderer& tiled(eng::MeshRenderer& r, float tilesPerMetre) {
        // Returning before anything is touched keeps whatever scale the material already has, so a
        // Surface with 0 stays stretched once over the face.
        if (tilesPerMetre <= 0) return r;
        // With metric coordinates the scale counts repeats per metre instead of per face: 0.33
        // repeats the texture about every 3 m whatever the size of the box, so large and small
        // pieces of one surface match.
        r.material.metricUv = true;
        r.material.textureScale = {tilesPerMetre, tilesPerMetre};
        return r;
    }
};

// A color darkened (k < 1) or lightened, its alpha kept.
C shade(C c, float k) {
    // Channels are not clamped: a color of 0.5 at k = 1.1 gives 0.55, but a bright one can pass 1.
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// --- light and ground ---

void light(ThemeBuild& b) {
    const ThemeLook& l = b.c->look;
    auto& rs = b.w.renderSettings();
    // Needs a direction of some length; a zero vector cannot be normalised and would put NaN into
    // the lighting. The default has a length of about 1.007, so this step matters little for it
    // and more for tables written with round numbers.
    rs.sunDirection = glm::normalize(l.sunDirection);
    rs.sunColor = l.sunColor;
    rs.sunIntensity = l.sunIntensity;
    rs.ambient = l.ambient;
    rs.sky = l.sky;
    rs.fog = l.fog;
    rs.fogColor = l.fogColor;
    rs.fogStart = l.fogStart;
    rs.fogEnd = l.fogEnd;
}

// A fixed number in [0, 1) for block i's k-th measure: the skyline is the same every run
// and takes nothing from the world's generator.
float fixed01(int i, int k) {
    // The sine is blown up by a large factor so that its fraction, the only part kept, differs
    // wildly between neighbouring i and k. The same pair gives the same number again, which is
    // what holds the skyline still.
    const float v =
        std::sin(static_cast<float>(i) * 12.9898f + static_cast<float>(k) * 78.233f) * 43758.5453f;
    // Subtracting the floor rather than truncating keeps negative values in range too: -2.3 has
    // floor -3 and gives 0.7.
    return v - std::floor(v);
}

// Each block reads its measures from fixed01 under its own running number: slot 0 is the width, 1
// the depth, 2 how far back, 3 the height, 4 the sideways jitter and 5 the shape. A new measure
// should take an unused slot, because reusing one ties two measures together and renumbering them
// reshapes the skyline of every theme.
void skyline(ThemeBuild& b, float across) {
    const StreetGround& g = b.c->ground;
    const StreetGround::Skyline& s = g.skyline;
    // Leaves before the root is made, so a theme without a skyline gets no empty object.
    if (s.blocks <= 0) return;
    auto& root = b.w.create("Skyline");
    const std::size_t colors = std::max<std::size_t>(s.palette.size(), 1);
    // Counts on across both ends instead of restarting, so the far end is not a mirror copy of the
    // near one.
    int n = 0;
    for (float dir : {-1.f, 1.f}) {
        const float wall = dir < 0 ? g.start : g.end;
        for (int i = 0; i < s.blocks; ++i, ++n) {
            const float width = s.minWidth + fixed01(n, 0) * (s.maxWidth - s.minWidth);
            const float deep = s.minWidth + fixed01(n, 1) * (s.maxWidth - s.minWidth);
            // Taller toward the back, so the rows behind show over the ones in front.
            const float back = fixed01(n, 2);
            // Six tenths of the range come from the distance and four from chance. With heights 12
            // to 30 and a chance value of 0.5, a block at the very front is 12 + 0.2 * 18 = 15.6 m
            // high and one at the very back 12 + 0.8 * 18 = 26.4 m.
            const float height =
                s.minHeight + (0.4f * fixed01(n, 3) + 0.6f * back) * (s.maxHeight - s.minHeight);
            // Spread evenly across, with a little jitter, so no gap opens straight ahead.
            const float slot = (static_cast<float>(i) + 0.2f + 0.6f * fixed01(n, 4)) /
                               static_cast<float>(s.blocks);
            // Slot runs from 0 to 1, so subtracting a half centres the row on the street. Each
            // block keeps to the middle 60 percent of its slot, which leaves neighbouring centres
            // at least 0.4 of a slot apart. With a wall 26.2 m wide and a spread of 1.6 the blocks
            // cover about 42 m.
            const float x = (slot - 0.5f) * across * s.spread;
            // `dir` points away from the street at either end. Adding half the block's depth puts
            // its near face at least 4 m behind the wall, however deep the block is.
            const float z = wall + dir * (4.f + deep / 2 + back * s.depth);
            const C color =
                s.palette.empty() ? C{1, 1, 1, 1} : s.palette[static_cast<std::size_t>(n) % colors];
            // The shape draws its own measure, so a scene's boxes stay where they were.
            const float shape = fixed01(n, 5);
            // One draw is cut into bands: with a dome share of 0.2 and a round share of 0.3,
            // values below 0.2 give domes, from there to 0.5 cylinders, and the rest boxes. Shares
            // that add up to 1 or more leave no boxes.
            const bool dome = shape < s.domeShare;
            const bool round = !dome && shape < s.domeShare + s.roundShare;
            auto mesh = dome ? eng::Mesh::dome() : round ? eng::Mesh::cylinder() : eng::Mesh::box();
            // A dome is a half sphere as tall as the block, its foot on the field.
            const V size = dome    ? V(width, 2 * height, deep)
                           : round ? V(width, height, width)
                                   : V(width, height, deep);
            // Boxes and cylinders are centred on their middle and are lifted by half their height
            // to stand on the ground; a dome already has its foot at the origin.
            const float y = dome ? 0.f : height / 2;
            auto& r = b.part("Block" + std::to_string(n), std::move(mesh), {x, y, z}, size, color,
                             s.wall.texture.c_str(), &root);
            r.castsShadows = false;
            r.material.unlit = s.glowing;
            r.material.metricUv = true;
            // Unlike in tiled(), 0 does not mean stretched here: it falls back to the window grid
            // of the building rows, one window every 3.2 m across and 3.4 m up.
            if (s.wall.tilesPerMetre > 0)
                r.material.textureScale = {s.wall.tilesPerMetre, s.wall.tilesPerMetre};
            else
                r.material.textureScale = {1 / 3.2f, 1 / 3.4f}; // a window a bay and a storey
        }
    }
}

// Lays the street with the road's surface at height 0, the level that props, buildings and
// characters are placed against. Everything painted or raised is measured from there, and the
// field lies just below it.
void ground(ThemeBuild& b) {
    const StreetGround& g = b.c->ground;
    const float length = g.end - g.start;
    const float mid = (g.start + g.end) / 2;
    // A slab 1 m thick centred at -0.5, so its top face is exactly at 0. Changing the thickness
    // without the centre would lift or sink the whole playing surface.
    b.solid("Road", {0, -0.5f, mid}, {g.roadWidth, 1, length}, g.road).castsShadows = false;
    // Dashes are 3.2 m long and 8 m apart from centre to centre, starting 4 m in. A street from
    // -60 to 150 gets 26 of them, at z -56 to 144.
    if (g.dashes)
        for (float z = g.start + 4; z < g.end; z += 8)
            b.part("Dash", eng::Mesh::box(), {0, 0.01f, z}, {0.18f, 0.02f, 3.2f}, g.dash);
    for (float side : {-1.f, 1.f}) {
        if (g.edgeLines)
            b.part("EdgeLine", eng::Mesh::box(), {side * g.edgeLineX, 0.01f, mid},
                   {0.14f, 0.02f, length}, g.edgeLine);
        // A slab 0.18 m high standing on height 0. The kerb is 0.2 m high, so its edge shows 2 cm
        // above the walk.
        b.solid("Pavement", {side * g.pavementX, 0.09f, mid}, {g.pavementWidth, 0.18f, length},
                g.pavement);
        b.solid("Kerb", {side * g.kerbX, 0.1f, mid}, {0.3f, 0.2f, length}, g.kerb);
    }
    // Walls across both ends keep the player on the street.
    const float across = std::max(24.f, 2 * (g.pavementX + g.pavementWidth / 2) + 2);
    // The wall's width covers both pavements to their outer edge and a metre more on each side: 2
    // * (9.6 + 2.5) + 2 = 26.2 m with the default street, and never under 24 m. It stands 5 m high
    // and is solid.
    for (float z : {g.start, g.end})
        b.solid("EndWall", {0, 2.5f, z}, {across, 5, 0.6f}, g.endWall);
    skyline(b, across);
    // Three centimetres below the road's top, so the two surfaces do not fight for the same depth
    // where they overlap. It has no collider, so it is scenery and not a floor.
    auto& field = b.part("Field", eng::Mesh::plane({g.fieldSize, g.fieldSize}), {0, -0.03f, mid},
                         V(1), g.field);
    field.castsShadows = false;
    // The mover is added only for a scrolling field, so a still one carries no component that does
    // nothing.
    if (g.fieldScroll != 0) field.object().add<offsetmover>().scrollSpeed = g.fieldScroll;
}

// --- buildings ---

void building(ThemeBuild& b, const BuildingRow& row, const Facade& f, float z, float width, int n) {
    const float side = row.side;
    const float height = f.height;
    const float depth = row.depth;
    auto& root = b.w.create(row.namePrefix + (side < 0 ? "West" : "East") + std::to_string(n));
    // The root stands on the ground at the middle of the plot. With setback 12.1, depth 16 and the
    // west side, x is -20.1 and the front wall is at -12.1. The root is not turned, so the face
    // toward the street is at local -side * depth / 2, which is why the shopfront and awning below
    // use -side.
    root.setPosition({side * (row.setback + depth / 2), 0, z + width / 2});
    const std::size_t colors = std::max<std::size_t>(row.palette.size(), 1);
    const C color = row.palette.empty() ? C{1, 1, 1, 1}
                                        : row.palette[static_cast<std::size_t>(f.color) % colors];
    const Surface& skin = f.alternate ? row.alternate : row.wall;
    // The body is 0.3 m narrower than its plot, the ground floor 0.1 m and the roof not at all, so
    // neighbours show a seam between their walls while the roofs meet. Subtracting 0.3 is also the
    // reason buildings() refuses plots of that width or less.
    auto& body = b.solid("Body", {0, height / 2, 0}, {depth, height, width - 0.3f},
                         f.alternate ? skin.color : color, skin.texture.c_str(), &root);
    body.material.metricUv = true;
    if (f.alternate) {
        body.material.textureScale = {skin.tilesPerMetre, skin.tilesPerMetre};
    } else {
        // One window a bay and a storey, the bottom row of windows cut where the body starts.
        body.material.textureScale = {1 / row.bayWidth, 1 / row.storeyHeight};
        // A body 9 m high with storeys of 3.4 m has half its height equal to 1.32 storeys, so the
        // vertical offset is 0.32; whole storeys drop out because the texture repeats.
        body.material.textureOffset = {0.5f, std::fmod(height / 2 / row.storeyHeight, 1.f)};
    }
    // Stands 0.15 m out from the body on the street side, which hides the windows of the ground
    // floor and keeps the two faces apart.
    if (row.baseHeight > 0)
        b.part("Base", eng::Mesh::box(), {0, row.baseHeight / 2, 0},
               {depth + 0.3f, row.baseHeight, width - 0.1f}, row.base, &root);
    // The shopfront is centred 0.16 m in front of the body and is 0.06 m thick, so its face ends
    // 0.19 m out, 4 cm ahead of the ground floor band. Making the band deeper without moving this
    // would bury the shop windows.
    if (row.shopfronts) {
        auto& front =
            b.part("Shopfront", eng::Mesh::box(), {-side * (depth / 2 + 0.16f), 1.55f, 0},
                   {0.06f, 2.3f, (width - 0.3f) * 0.62f}, {0.16f, 0.2f, 0.25f, 1}, "metal", &root);
        if (row.shopfrontLight) {
            // A lit window at night: its own light, a little warmer or cooler house by house.
            front.material.unlit = true;
            front.material.texture = "window";
            // The house number picks the brightness: 0.8, 0.9 and 1.0 in turn. Using n instead of
            // a random draw leaves the generator's sequence alone.
            front.material.color = shade(*row.shopfrontLight, 0.8f + 0.1f * float(n % 3));
        }
    }
    if (!row.awnings.empty())
        b.part("Awning", eng::Mesh::box(), {-side * (depth / 2 + 0.8f), 3.1f, 0},
               {1.4f, 0.12f, (width - 0.3f) * 0.7f},
               row.awnings[static_cast<std::size_t>(n) % row.awnings.size()], "fabric", &root);
    // Starts at the top of the walls, half a metre thick, and overhangs them by 0.2 m front and
    // back.
    b.part("Roof", eng::Mesh::box(), {0, height + 0.25f, 0}, {depth + 0.4f, 0.5f, width}, row.roof,
           &root);
}

// Fills one side of the street from start to end, taking facades from the list or drawing them. A
// generated building uses four draws in a fixed order, width, storeys, cladding and color, and
// takes the color draw even when the alternate cladding will not use it, so one building's look
// does not shift the next one's numbers.
void buildings(ThemeBuild& b, const BuildingRow& row) {
    const StreetGround& g = b.c->ground;
    float z = g.start;
    int n = 0;
    std::size_t next = 0;
    while (z < g.end) {
        Facade f;
        if (row.generated) {
            const BuildingRow::Ranges& r = row.ranges;
            f.width = r.minWidth + b.rand01() * (r.maxWidth - r.minWidth);
            // Adding 1 to the range before flooring gives each count the same chance: from 0 to 6
            // there are seven equal bands. The draw stays below 1, so 6 is the highest result, and
            // the min() below merely backs that up. Six storeys of 3.4 m on a base of 9 m make
            // 29.4 m.
            const int storeys =
                r.minStoreys +
                static_cast<int>(std::floor(b.rand01() * float(r.maxStoreys - r.minStoreys + 1)));
            f.height = r.baseHeight + float(std::min(storeys, r.maxStoreys)) * r.storey;
            f.alternate = b.rand01() < r.alternateChance;
            f.color =
                static_cast<int>(b.rand01() * float(std::max<std::size_t>(row.palette.size(), 1)));
        } else {
            // A list that runs out before the street does leaves the rest of that side open.
            if (next >= row.facades.size()) break;
            f = row.facades[next++];
        }
        // The last building is trimmed to the street's end, so no house reaches past the end
        // wall's line.
        const float width = std::min(f.width, g.end - z);
        // The body is built 0.3 m narrower than this and would get a zero or negative size. The
        // check also guarantees that z moves on each round, so the loop ends. A listed facade this
        // narrow ends the row, and the ones after it are not built.
        if (width <= 0.3f) break;
        building(b, row, f, z, width, n++);
        z += width;
    }
}

// --- props ---

eng::Object& propRoot(ThemeBuild& b, const char* name, eng::Object* parent,
                      const PropPlacement& p) {
    // Position and heading are local to `parent`, which is null for the street's own props and the
    // mission's Objects for its cover. Children are then laid out round an origin at the prop's
    // foot, unturned, and follow the heading.
    auto& root = b.w.create(name, parent);
    root.setLocalPosition(p.position);
    root.setLocalEulerAngles({0, p.heading, 0});
    return root;
}

void car(ThemeBuild& b, eng::Object* parent, V at, float heading, C paint) {
    auto& root = b.w.create("Car", parent);
    root.setLocalPosition(at);
    root.setLocalEulerAngles({0, heading, 0});
    b.solid("Body", {0, 0.62f, 0}, {1.85f, 0.66f, 4.3f}, paint, "metal", &root);
    b.solid("Cabin", {0, 1.22f, -0.25f}, {1.62f, 0.58f, 2.2f}, {0.14f, 0.17f, 0.21f, 1}, "metal",
            &root);
    // Cylinders stand upright by default; a quarter turn about z lays the axle across the car. The
    // centre is at the wheel's radius, 0.36 m, so the tyre touches the ground.
    for (float sx : {-0.86f, 0.86f})
        for (float sz : {-1.35f, 1.35f})
            b.part("Wheel", eng::Mesh::cylinder(0.36f, 0.26f, 16), {sx, 0.36f, sz}, V(1),
                   {0.07f, 0.07f, 0.07f, 1}, "white", &root)
                .object()
                .setLocalEulerAngles({0, 0, 90});
    for (float sx : {-0.6f, 0.6f}) {
        b.part("Headlight", eng::Mesh::box(), {sx, 0.72f, 2.16f}, {0.34f, 0.12f, 0.04f},
               {1, 0.97f, 0.85f, 1}, "white", &root)
            .material.unlit = true;
        b.part("Taillight", eng::Mesh::box(), {sx, 0.76f, -2.16f}, {0.3f, 0.1f, 0.04f},
               {0.8f, 0.05f, 0.05f, 1}, "white", &root)
            .material.unlit = true;
    }
}

// The sign of x tells which side of the street the lamp is on, and arm and bulb are placed toward
// -side, over the road. An x of exactly 0 counts as the east side. It takes neither parent nor
// heading, so it stands directly in the scene.
void lamp(ThemeBuild& b, V at) {
    const float side = at.x < 0 ? -1.f : 1.f;
    auto& lamp = b.w.create("Lamp");
    lamp.setPosition(at);
    b.part("Pole", eng::Mesh::cylinder(0.08f, 5.2f, 10), {0, 2.6f, 0}, V(1),
           {0.25f, 0.27f, 0.3f, 1}, "metal", &lamp)
        .object()
        .add<physics::BoxCollider>(V(0.16f, 5.2f, 0.16f));
    b.part("Arm", eng::Mesh::box(), {-side * 0.5f, 5.15f, 0}, {1.0f, 0.08f, 0.08f},
           {0.25f, 0.27f, 0.3f, 1}, "metal", &lamp);
    b.part("Bulb", eng::Mesh::sphere(0.18f, 12, 8), {-side * 0.95f, 5.0f, 0}, V(1),
           {1, 0.95f, 0.75f, 1}, "white", &lamp)
        .material.unlit = true;
}

// `at` is the middle of the bin, not its foot: for a bin standing on the ground the table has to
// give a y of half its height, 0.475 m, above that ground. Most other props here are placed by
// their foot.
void bin(ThemeBuild& b, V at) {
    auto& bin = b.part("Bin", eng::Mesh::cylinder(0.3f, 0.95f, 14), at, V(1),
                       {0.22f, 0.4f, 0.26f, 1}, "metal");
    bin.object().add<physics::BoxCollider>(V(0.6f, 0.95f, 0.6f));
    // The lid rests on the rim, half the bin's height and a little more above its centre.
    b.part("BinLid", eng::Mesh::cylinder(0.33f, 0.06f, 14), at + V(0, 0.50999993f, 0), V(1),
           {0.16f, 0.3f, 0.2f, 1}, "metal");
}

// A lit marquee sign that juts out over the pavement with its lights running upwards. Nothing
// of it is solid, so it stops neither a bullet nor the player.
void marquee(ThemeBuild& b, V at, C lights) {
    const float side = at.x < 0 ? -1.f : 1.f;
    auto& sign = b.w.create("Marquee");
    sign.setPosition(at);
    // Reaches back from the sign toward the house, at +side, near the top edge of the frame.
    b.part("Bracket", eng::Mesh::box(), {side * 0.75f, 1.45f, 0}, {1.6f, 0.1f, 0.1f},
           {0.2f, 0.21f, 0.24f, 1}, "metal", &sign);
    b.part("Frame", eng::Mesh::box(), {0, 0, 0}, {1.5f, 2.8f, 0.14f}, {0.12f, 0.12f, 0.14f, 1},
           "metal", &sign);
    // Thicker than the frame, 0.18 m against 0.14 m, so the lit face stands 2 cm proud on both
    // sides, and 0.2 m smaller in width and height, so a dark rim stays visible round it.
    auto& face = b.part("Lights", eng::Mesh::box(), {0, 0, 0}, {1.3f, 2.6f, 0.18f}, lights,
                        "checker", &sign);
    face.material.unlit = true;
    face.material.textureScale = {2, 4};
    face.object().add<offsetmover>().scrollSpeed = 0.5f;
}

// A fan spinning in its housing on a house front (position: the housing's centre on the wall).
void wallFan(ThemeBuild& b, V at, bool backwards) {
    const float side = at.x < 0 ? -1.f : 1.f;
    b.part("WallFan", eng::Mesh::box(), at, {0.3f, 1.3f, 1.3f}, {0.3f, 0.31f, 0.33f, 1}, "metal");
    auto& rotor = b.w.create("Rotor");
    // Moved 0.2 m toward the street; the housing is 0.3 m thick, so the rotor turns 5 cm in front
    // of its face instead of inside it.
    rotor.setPosition({at.x - side * 0.2f, at.y, at.z});
    // Its own z axis points out of the wall, the axis the blades turn about.
    rotor.setEulerAngles({0, side < 0 ? 90.f : -90.f, 0});
    // Two bars crossed at right angles through the hub read as four blades. They are children of
    // the rotor, so turning the rotor alone spins both.
    for (float roll : {0.f, 90.f}) {
        auto& blade = b.part("Blade", eng::Mesh::box(), {0, 0, 0}, {1.1f, 0.18f, 0.04f},
                             {0.62f, 0.63f, 0.66f, 1}, "metal", &rotor);
        blade.object().setLocalEulerAngles({0, 0, roll + 20.f});
    }
    if (backwards)
        rotor.add<rotaoeanti>();
    else
        rotor.add<rotateNew>();
}

// --- the props of the harbour, the desert town and the mountain base ---

void container(ThemeBuild& b, eng::Object& root, C paint, float y) {
    // `y` is the height of the container's underside. A stacked second one is built with 2.6, the
    // height of the first.
    auto& box =
        b.solid("Container", {0, y + 1.3f, 0}, {2.44f, 2.6f, 6.1f}, paint, "corrugated", &root);
    box.material.metricUv = true;
    box.material.textureScale = {0.5f, 0.4f};
    // Doors at one end: a darker panel with two locking bars.
    b.part("Doors", eng::Mesh::box(), {0, y + 1.3f, 3.06f}, {2.3f, 2.45f, 0.04f},
           shade(paint, 0.8f), "corrugated", &root);
    for (float x : {-0.35f, 0.35f})
        b.part("Bar", eng::Mesh::box(), {x, y + 1.3f, 3.09f}, {0.05f, 2.3f, 0.05f},
               {0.3f, 0.3f, 0.3f, 1}, "metal", &root);
}

// Four solid legs 18 m high, 18 m apart across and 6 m along, leave a passage beneath; beams, boom
// and hoist do not stop anything. At heading 0 the boom reaches toward -x, from 1 m on the near
// side out to -33 m, so the heading has to turn that side to the water.
void gantryCrane(ThemeBuild& b, eng::Object& root, C paint) {
    for (float x : {-9.f, 9.f})
        for (float z : {-3.f, 3.f})
            b.solid("Leg", {x, 9.f, z}, {0.7f, 18.f, 0.7f}, paint, "metal", &root);
    for (float z : {-3.f, 3.f})
        b.part("Beam", eng::Mesh::box(), {0, 18.4f, z}, {19.f, 0.9f, 0.9f}, paint, "metal", &root);
    // The boom reaches out over the water; the cab and the hoist hang under it.
    b.part("Boom", eng::Mesh::box(), {-16.f, 19.3f, 0}, {34.f, 1.f, 1.2f}, paint, "metal", &root);
    b.part("Cab", eng::Mesh::box(), {-4.f, 16.6f, 0}, {2.2f, 2.f, 2.2f}, {0.85f, 0.85f, 0.8f, 1},
           "window", &root);
    b.part("Cable", eng::Mesh::box(), {-12.f, 14.f, 0}, {0.05f, 10.f, 0.05f},
           {0.15f, 0.15f, 0.15f, 1}, "white", &root);
    b.part("Spreader", eng::Mesh::box(), {-12.f, 8.8f, 0}, {2.4f, 0.4f, 6.f},
           {0.9f, 0.75f, 0.2f, 1}, "metal", &root);
}

// The hull is 7 m high but centred at 1.5, so 2 m of it lie below the root's level and the deck is
// 5 m above. The bridge and funnel are placed by a share of the length; the 6 m long bridge stays
// within the hull for lengths from about 21.5 m.
void hull(ThemeBuild& b, eng::Object& root, C paint, float length) {
    b.solid("Hull", {0, 1.5f, 0}, {9.f, 7.f, length}, paint, "metal", &root);
    b.part("Waterline", eng::Mesh::box(), {0, -1.2f, 0}, {9.05f, 1.4f, length + 0.05f},
           {0.45f, 0.12f, 0.1f, 1}, "metal", &root);
    b.part("Deck", eng::Mesh::box(), {0, 5.05f, 0}, {8.8f, 0.1f, length - 0.2f},
           {0.4f, 0.38f, 0.34f, 1}, "metal", &root);
    b.solid("Bridge", {0, 8.5f, -length * 0.36f}, {7.f, 6.8f, 6.f}, {0.92f, 0.92f, 0.88f, 1},
            "window", &root);
    b.part("Funnel", eng::Mesh::cylinder(1.f, 4.f, 16), {0, 13.5f, -length * 0.42f}, V(1),
           {0.75f, 0.2f, 0.15f, 1}, "metal", &root);
}

void palm(ThemeBuild& b, eng::Object& root) {
    // A trunk of leaning segments, then a crown of fronds drooping outwards.
    V top(0);
    // Each segment starts where the last one ended, and `top` carries that point along. The side
    // steps grow by 0.1 m, 0 + 0.1 + 0.2 + 0.3 + 0.4, so the crown ends up 1 m to the side and
    // 6.25 m high. Segments are 1.3 m long but climb 1.25 m, and the overlap hides the joints.
    for (int i = 0; i < 5; ++i) {
        auto& seg = b.part("Trunk", eng::Mesh::cylinder(0.2f - 0.02f * float(i), 1.3f, 10),
                           top + V(0, 0.65f, 0), V(1), {0.55f, 0.43f, 0.3f, 1}, "wood", &root);
        seg.object().setLocalEulerAngles({0, 0, -4.f * float(i)});
        top += V(0.1f * float(i), 1.25f, 0);
    }
    // One straight box round the foot stands in for the bent trunk; the lean is small near the
    // ground, where players and bullets meet it.
    root.add<physics::BoxCollider>(V(0.45f, 6.f, 0.45f), V(0, 3.f, 0));
    for (int k = 0; k < 7; ++k) {
        // The holder carries the turn round the trunk and the leaf inside it the droop, so the
        // same offset and tilt serve all seven fronds.
        auto& frond = b.w.create("Frond", &root);
        frond.setLocalPosition(top);
        frond.setLocalEulerAngles({0, float(k) * 360.f / 7.f, 0});
        auto& leaf = b.part("Leaf", eng::Mesh::box(), {0, -0.3f, 1.3f}, {0.6f, 0.06f, 2.6f},
                            {0.25f, 0.48f, 0.2f, 1}, "fabric", &frond);
        leaf.object().setLocalEulerAngles({25.f, 0, 0});
        leaf.castsShadows = true;
    }
}

// Of the whole stall only the counter is solid; poles, awning and wares let players and bullets
// through.
void stall(ThemeBuild& b, eng::Object& root, C cloth) {
    for (float x : {-1.4f, 1.4f})
        for (float z : {-1.f, 1.f})
            b.part("Pole", eng::Mesh::cylinder(0.05f, 2.4f, 8), {x, 1.2f, z}, V(1),
                   {0.4f, 0.3f, 0.2f, 1}, "wood", &root);
    auto& awning = b.part("Awning", eng::Mesh::box(), {0, 2.45f, 0}, {3.2f, 0.06f, 2.4f}, cloth,
                          "fabric", &root);
    awning.object().setLocalEulerAngles({8.f, 0, 0});
    b.solid("Counter", {0, 0.5f, 0.6f}, {2.8f, 1.f, 0.8f}, {0.6f, 0.45f, 0.3f, 1}, "wood", &root);
    // Wares on the counter: baskets of fruit and spice in warm colors.
    const C wares[] = {{0.85f, 0.5f, 0.15f, 1}, {0.7f, 0.15f, 0.1f, 1}, {0.9f, 0.8f, 0.3f, 1}};
    for (int i = 0; i < 3; ++i)
        b.part("Ware", eng::Mesh::sphere(0.28f, 12, 8), {-0.9f + 0.9f * float(i), 1.1f, 0.6f},
               {1, 0.5f, 1}, wares[i], "white", &root);
}

// `size` goes into each mesh's own measures here, so pines of different sizes use different
// meshes. For size 1 the tiers have radii 1.6, 1.15 and 0.7 m at heights 1.6, 3.1 and 4.6 m.
void pine(ThemeBuild& b, eng::Object& root, float size) {
    b.part("Trunk", eng::Mesh::cylinder(0.18f * size, 2.f * size, 8), {0, size, 0}, V(1),
           {0.35f, 0.25f, 0.18f, 1}, "wood", &root);
    // Three tiers of needles, each a squat dark-green cylinder narrowing upwards, snow on top.
    for (int t = 0; t < 3; ++t) {
        const float r = (1.6f - 0.45f * float(t)) * size, y = (1.6f + 1.5f * float(t)) * size;
        b.part("Needles", eng::Mesh::cylinder(r, 1.4f * size, 10), {0, y, 0}, V(1),
               {0.12f, 0.28f, 0.18f, 1}, "grass", &root);
        b.part("Snow", eng::Mesh::cylinder(r * 0.8f, 0.12f * size, 10), {0, y + 0.72f * size, 0},
               V(1), {0.92f, 0.95f, 1.f, 1}, "snow", &root);
    }
    // Covers the trunk's line and not the needles, so a bullet passes through the branches and a
    // player can brush past them.
    root.add<physics::BoxCollider>(V(0.4f * size, 6.f * size, 0.4f * size), V(0, 3.f * size, 0));
}

// Legs and platform are solid, so a soldier can be placed on top, whose floor is at 6.2 m. Rails,
// posts and roof are drawn only.
void tower(ThemeBuild& b, eng::Object& root) {
    for (float x : {-1.4f, 1.4f})
        for (float z : {-1.4f, 1.4f})
            b.solid("Leg", {x, 3.f, z}, {0.25f, 6.f, 0.25f}, {0.38f, 0.3f, 0.22f, 1}, "wood",
                    &root);
    b.solid("Platform", {0, 6.1f, 0}, {3.6f, 0.2f, 3.6f}, {0.45f, 0.36f, 0.26f, 1}, "wood", &root);
    // One rail is described at +z and repeated by turning its holder in quarter turns about the
    // tower's middle.
    for (float a : {0.f, 90.f, 180.f, 270.f}) {
        auto& side = b.w.create("Side", &root);
        side.setLocalPosition({0, 6.7f, 0});
        side.setLocalEulerAngles({0, a, 0});
        b.part("Rail", eng::Mesh::box(), {0, 0, 1.75f}, {3.6f, 1.f, 0.1f}, {0.4f, 0.32f, 0.24f, 1},
               "wood", &side);
    }
    b.part("Roof", eng::Mesh::box(), {0, 8.6f, 0}, {4.2f, 0.2f, 4.2f}, {0.3f, 0.32f, 0.3f, 1},
           "corrugated", &root);
    for (float x : {-1.6f, 1.6f})
        for (float z : {-1.6f, 1.6f})
            b.part("Post", eng::Mesh::box(), {x, 7.6f, z}, {0.12f, 2.f, 0.12f},
                   {0.38f, 0.3f, 0.22f, 1}, "wood", &root);
    auto& lamp = b.part("Searchlight", eng::Mesh::cylinder(0.25f, 0.4f, 12), {1.2f, 7.5f, 1.2f},
                        V(1), {1, 0.97f, 0.8f, 1}, "white", &root);
    lamp.material.unlit = true;
}

// --- the props of the plant, the jungle camp, the airfield and the city at night ---

// A flat, see-through patch of light that neither casts a shadow nor stops anything: a
// floodlight's pool, a cone of light, a reflection on wet ground.
eng::MeshRenderer& glow(ThemeBuild& b, const std::string& name, std::shared_ptr<const eng::Mesh> m,
                        V at, V scale, C color, eng::Object* parent) {
    auto& r = b.part(name, std::move(m), at, scale, color, "white", parent);
    r.material.unlit = true;
    r.castsShadows = false;
    return r;
}

void pipeRack(ThemeBuild& b, eng::Object& root, float length, C paint) {
    // A frame about every 6 m and at least two, because the spacing below divides by the count
    // less one. A length of 20 m gives four frames 6.67 m apart; a length of 4 m gives two, at the
    // ends.
    const int bents = std::max(2, static_cast<int>(length / 6.f) + 1);
    const C steel{0.36f, 0.37f, 0.4f, 1};
    for (int i = 0; i < bents; ++i) {
        const float z = -length / 2 + length * float(i) / float(bents - 1);
        // Only the posts of the row nearer the street are solid: the far row stands in the
        // rack's shadow, and every collider costs a little each frame.
        for (float x : {-1.6f, 1.6f}) {
            auto& post = b.part("Post", eng::Mesh::box(), {x, 2.6f, z}, {0.3f, 5.2f, 0.3f}, steel,
                                "metal", &root);
            // For a rack west of the centre line the post at +1.6 is the nearer one, for one in
            // the east the post at -1.6. The test compares a local x with a world x, so it holds
            // for racks whose heading leaves local x pointing along world x.
            if ((x > 0) == (root.position().x < 0)) post.object().add<physics::BoxCollider>();
        }
        for (float y : {2.8f, 5.f})
            b.part("Beam", eng::Mesh::box(), {0, y, z}, {3.6f, 0.25f, 0.3f}, steel, "metal", &root);
    }
    // Pipes of three sizes along both tiers, the big one in the rack's own paint.
    struct Pipe {
        float x, y, r;
        C c;
    };
    const Pipe pipes[] = {{-0.9f, 3.25f, 0.38f, paint},
                          {0.3f, 3.15f, 0.25f, {0.55f, 0.56f, 0.55f, 1}},
                          {1.1f, 3.1f, 0.18f, {0.7f, 0.62f, 0.2f, 1}},
                          {-0.6f, 5.35f, 0.22f, {0.5f, 0.5f, 0.52f, 1}},
                          {0.6f, 5.4f, 0.3f, shade(paint, 0.8f)}};
    // Each pipe is an upright cylinder laid along z, 0.6 m longer than the rack so that its ends
    // show 0.3 m beyond the last frames.
    for (const Pipe& p : pipes)
        b.part("Pipe", eng::Mesh::cylinder(p.r, length + 0.6f, 12), {p.x, p.y, 0}, V(1), p.c,
               "metal", &root)
            .object()
            .setLocalEulerAngles({90, 0, 0});
}

void tank(ThemeBuild& b, eng::Object& root, float s, C paint) {
    // At size 1 the tank is 9 m across and 9 m high. The foot band and the walk are drawn slightly
    // wider than the shell, so their faces do not coincide with it.
    const float r = 4.5f * s, h = 9.f * s;
    b.part("Shell", eng::Mesh::cylinder(r, h, 24), {0, h / 2, 0}, V(1), paint, "metal", &root);
    b.part("Dome", eng::Mesh::sphere(r, 24, 8), {0, h, 0}, {1, 0.18f, 1}, shade(paint, 0.9f),
           "metal", &root);
    // A darker band of rust and dirt round the foot, the ring walk and its rail round the top.
    b.part("Foot", eng::Mesh::cylinder(r + 0.03f, 1.2f, 24), {0, 0.6f, 0}, V(1),
           shade(paint, 0.55f), "metal", &root);
    b.part("Walk", eng::Mesh::cylinder(r + 0.7f, 0.12f, 24), {0, h - 0.2f, 0}, V(1),
           {0.3f, 0.3f, 0.32f, 1}, "metal", &root);
    b.part("Ladder", eng::Mesh::box(), {0, h / 2, -r - 0.15f}, {0.5f, h, 0.1f},
           {0.75f, 0.6f, 0.15f, 1}, "checker", &root)
        .material.textureScale = {1, h * 2};
    // A square box stands in for the round shell. At size 1 its sides are 3.6 m from the centre
    // against a radius of 4.5 m, while its corners reach about 5.1 m: a compromise between bullets
    // that sink in at the sides and air that stops them at the corners.
    root.add<physics::BoxCollider>(V(1.6f * r, h, 1.6f * r), V(0, h / 2, 0));
}

void catwalk(ThemeBuild& b, eng::Object& root, float length, bool upper) {
    // The flag chooses between two deck heights only. The deck is the one solid part; nothing here
    // leads up to it.
    const float y = upper ? 6.f : 3.f;
    const C steel{0.3f, 0.32f, 0.3f, 1}, rail{0.85f, 0.65f, 0.12f, 1};
    b.solid("Deck", {0, y, 0}, {1.6f, 0.12f, length}, {0.42f, 0.43f, 0.42f, 1}, "checker", &root)
        .material.textureScale = {2, length * 2};
    // Pairs of legs about every 5 m, never fewer than two because the spacing divides by the count
    // less one: a length of 12 m gives three pairs, 6 m apart.
    const int legs = std::max(2, static_cast<int>(length / 5.f) + 1);
    for (int i = 0; i < legs; ++i) {
        const float z = -length / 2 + length * float(i) / float(legs - 1);
        for (float x : {-0.7f, 0.7f})
            b.part("Leg", eng::Mesh::box(), {x, y / 2, z}, {0.12f, y, 0.12f}, steel, "metal",
                   &root);
    }
    // The rails are thin, so a bullet and an eye pass between them.
    for (float x : {-0.78f, 0.78f}) {
        b.part("Rail", eng::Mesh::box(), {x, y + 1.05f, 0}, {0.06f, 0.06f, length}, rail, "white",
               &root);
        b.part("Rail", eng::Mesh::box(), {x, y + 0.55f, 0}, {0.05f, 0.05f, length}, rail, "white",
               &root);
    }
}

void floodlight(ThemeBuild& b, eng::Object& root, C light, float pool) {
    b.part("Mast", eng::Mesh::cylinder(0.12f, 8.f, 8), {0, 4.f, 0}, V(1), {0.3f, 0.3f, 0.32f, 1},
           "metal", &root)
        .object()
        .add<physics::BoxCollider>(V(0.25f, 8.f, 0.25f));
    b.part("Head", eng::Mesh::box(), {0, 8.1f, 0.3f}, {1.2f, 0.6f, 0.3f}, {0.2f, 0.2f, 0.22f, 1},
           "metal", &root);
    // The lens, pool and core all lie toward +z, so the heading turns the lamp and its light on
    // the ground together.
    glow(b, "Lens", eng::Mesh::box(), {0, 8.05f, 0.46f}, {1.05f, 0.45f, 0.04f}, light, &root);
    // The pool it throws: the lit ground stands out of the dark round it.
    C lit = light;
    // The light's own alpha is replaced, so a table's color sets the hue but not how strong the
    // pool looks.
    lit.a = 0.3f;
    // Both discs float just above the 0.2 m high kerb, the pool at 0.22 and the core at 0.24.
    // Lower, they would vanish inside the pavement; at one height they would flicker against each
    // other. `pool` is the radius, and the disc's centre is moved forward by 0.6 of it.
    glow(b, "Pool", eng::Mesh::cylinder(pool, 0.02f, 24), {0, 0.22f, pool * 0.6f}, V(1), lit,
         &root);
    // The core is laid over the pool, so with usual blending the two cover about 1 - 0.7 * 0.78 =
    // 0.45 of the ground's color in the middle against 0.3 at the edge.
    lit.a = 0.22f;
    glow(b, "Core", eng::Mesh::cylinder(pool * 0.5f, 0.02f, 20), {0, 0.24f, pool * 0.55f}, V(1),
         lit, &root);
}

// A vent on its plinth, steam rising from it in slow puffs that drift with the wind, swell and
// thin out.
void steamVent(ThemeBuild& b, eng::Object& root) {
    b.solid("Plinth", {0, 0.3f, 0}, {1.6f, 0.6f, 1.6f}, {0.45f, 0.45f, 0.44f, 1}, "concrete",
            &root);
    auto& steam = b.w.create("Steam", &root);
    // This is the mouth of the middle stack: it stands on the plinth at 0.6 m, is 1.7 m high and
    // is set 0.1 m back. Moving a stack means moving the emitter with it.
    steam.setLocalPosition({0, 2.3f, 0.1f});
    auto& ps = steam.add<eng::ParticleSystem>();
    eng::ParticleEmitter& e = ps.emitter;
    e.rate = 6.f;
    e.lifetime = 3.5f;
    e.lifetimeSpread = 0.2f;
    e.shape = {0.25f, 0.f, 0.25f};
    e.velocity = {0.f, 1.5f, 0.f};
    e.velocitySpread = {0.3f, 0.3f, 0.3f};
    e.gravity = {0.35f, 0.2f, 0.1f};
    e.drag = 0.3f;
    e.sizeStart = 0.5f;
    e.sizeEnd = 2.8f;
    e.sizeSpread = 0.2f;
    // Alpha starts at 0, peaks at a fifth of the particle's life and returns to 0, so puffs
    // neither pop into view at the mouth nor vanish at full strength.
    e.colorStart = {0.8f, 0.76f, 0.7f, 0.f};
    e.colorMid = {0.8f, 0.76f, 0.7f, 0.34f};
    e.colorEnd = {0.7f, 0.68f, 0.66f, 0.f};
    e.midPoint = 0.2f;
    e.texture = "puff";
    // Six puffs a second living about 3.5 s keep some 21 in the air, so 32 leaves room for the
    // longer-lived ones. Raising rate or lifetime calls for raising this too.
    e.maxParticles = 32;
    // A seed from the world's generator makes neighbouring vents puff out of step yet the same on
    // each build; the added 1 keeps the seed from being 0.
    ps.seed(static_cast<std::uint32_t>(b.rand01() * 1e6f) + 1u);
    ps.emitting = true;
    // The three stacks grow in width and height. The first 0.6 in the y sum is the plinth's top
    // and the rest is half the stack's height, so all of them stand on the plinth.
    for (int i = 0; i < 3; ++i)
        b.part("Stack", eng::Mesh::cylinder(0.16f + 0.04f * float(i), 1.2f + 0.5f * float(i), 12),
               {-0.4f + 0.4f * float(i), 0.6f + 0.6f + 0.25f * float(i), 0.1f * float(i)}, V(1),
               {0.5f, 0.48f, 0.45f, 1}, "metal", &root);
}

// A clump of leaves has no exact edge to keep: far off, its outline may stray two pixels (eight
// times what a shape with a true edge may) before it is drawn with more segments.
constexpr float kLeafOutline = 8.f;

// One clump mesh at each place, all of one size, as a cluster: each clump's mesh without the
// faces the others hide.
template <std::size_t N>
std::vector<std::shared_ptr<const eng::Mesh>> clumpCluster(std::shared_ptr<const eng::Mesh> clump,
                                                           const V (&at)[N], V size) {
    // The result holds one mesh per place in the order of `at`, which lets callers use the same
    // index for mesh, position and color.
    std::vector<eng::Mesh::ClusterPart> parts;
    for (const V& p : at)
        parts.push_back({clump, p, size});
    return eng::Mesh::cluster(parts);
}

// Every tree shares one trunk and one mesh for each leaf clump, whatever its size: its parts
// are the parts of a tree of size 1, placed and scaled by its size. The clumps are one cluster,
// drawn without the faces they hide inside each other (a cluster scaled evenly hides the
// same). The trunk stays whole; far off, trunk and clumps alike are drawn with fewer segments.
void jungleTree(ThemeBuild& b, eng::Object& root, float s) {
    // Function-level statics: the places and meshes are made when the first tree is built and kept
    // for later trees and scenes, so nothing in them may depend on this tree or this world.
    static const V clumps[] = {
        {0, 8.2f, 0}, {1.8f, 8.8f, 0.6f}, {-1.5f, 9.2f, -0.8f}, {0.3f, 10.2f, 1.2f}};
    static const V clumpSize(2.8f, 1.4f, 2.8f);
    // The hidden faces are worked out from these places and this size. The loop below has to place
    // the parts by the same two arrays; moving a clump only there would open holes where faces
    // were removed.
    static const auto meshes = clumpCluster(eng::Mesh::sphere(1.f, 12, 8), clumps, clumpSize);
    // The mesh keeps the measures of a tree of size 1 and the size goes into position and scale,
    // unlike in pine(), so that all trees can use the same mesh.
    b.part("Trunk", eng::Mesh::cylinder(0.3f, 9.f, 10), V(0, 4.5f, 0) * s, V(s),
           {0.32f, 0.26f, 0.18f, 1}, "wood", &root);
    // Roots spread at the foot; the crown is layers of leaf clumps, darkest underneath.
    for (float a : {0.f, 120.f, 240.f}) {
        auto& fin = b.part("Root", eng::Mesh::box(), V(0, 0.5f, 0) * s, V(0.16f, 1.f, 1.6f) * s,
                           {0.3f, 0.24f, 0.17f, 1}, "wood", &root);
        fin.object().setLocalEulerAngles({0, a, 0});
    }
    const C leaves[] = {{0.1f, 0.26f, 0.1f, 1}, {0.16f, 0.36f, 0.13f, 1}, {0.22f, 0.42f, 0.16f, 1}};
    // There are four clumps but three colors, so the index is capped and the top two clumps share
    // the lightest.
    for (std::size_t i = 0; i < std::size(clumps); ++i)
        b.part("Leaves", meshes[i], clumps[i] * s, clumpSize * s,
               leaves[std::min<std::size_t>(i, 2)], "grass", &root)
            .outlineTolerance = kLeafOutline;
    // A slim box along the trunk; the crown, the roots and their leaves stop nothing.
    root.add<physics::BoxCollider>(V(0.7f * s, 9.f * s, 0.7f * s), V(0, 4.5f * s, 0));
}

// Three clumps as one cluster, placed and scaled by the bush's size as a tree's crown is.
void bush(ThemeBuild& b, eng::Object& root, float s) {
    static const V at[] = {{0, 0.7f, 0}, {0.9f, 0.55f, 0.3f}, {-0.8f, 0.6f, -0.2f}};
    static const V clumpSize(1.1f, 0.9f, 1.f);
    // Six rings: the outline along the profile turns at most 37 degrees at a corner (these
    // clumps are nearly round), as it does round the ten segments of the rim.
    static const auto meshes = clumpCluster(eng::Mesh::sphere(1.f, 10, 6), at, clumpSize);
    const C leaves[] = {{0.14f, 0.34f, 0.12f, 1}, {0.2f, 0.42f, 0.14f, 1}, {0.12f, 0.28f, 0.1f, 1}};
    // No collider is added for a bush: it hides what is behind it but stops neither player nor
    // bullet.
    for (std::size_t i = 0; i < std::size(at); ++i) {
        auto& leavesPart =
            b.part("Leaves", meshes[i], at[i] * s, clumpSize * s, leaves[i], "grass", &root);
        leavesPart.castsShadows = false;
        leavesPart.outlineTolerance = kLeafOutline;
    }
}

void stiltHut(ThemeBuild& b, eng::Object& root, C walls) {
    const C pole{0.36f, 0.28f, 0.2f, 1}, thatch{0.62f, 0.52f, 0.3f, 1};
    for (float x : {-1.8f, 1.8f})
        for (float z : {-1.6f, 1.6f})
            b.part("Stilt", eng::Mesh::box(), {x, 1.25f, z}, {0.2f, 2.5f, 0.2f}, pole, "wood",
                   &root);
    b.part("Floor", eng::Mesh::box(), {0, 2.6f, 0}, {4.2f, 0.2f, 3.8f}, {0.45f, 0.34f, 0.22f, 1},
           "wood", &root);
    // Walls on three sides; the fourth is open onto a porch.
    b.part("Back", eng::Mesh::box(), {0, 3.75f, -1.75f}, {4.f, 2.1f, 0.12f}, walls, "wood", &root);
    for (float x : {-1.95f, 1.95f})
        b.part("Side", eng::Mesh::box(), {x, 3.75f, 0}, {0.12f, 2.1f, 3.5f}, walls, "wood", &root);
    // Both halves of the roof come from one description, mirrored by the sign: the offset to the
    // side and the tilt have to flip together for them to meet at the ridge.
    for (float s : {-1.f, 1.f}) {
        auto& slope = b.part("Thatch", eng::Mesh::box(), {s * 1.25f, 5.35f, 0}, {2.9f, 0.18f, 4.6f},
                             thatch, "fabric", &root);
        slope.object().setLocalEulerAngles({0, 0, -s * 32.f});
    }
    auto& ladder = b.part("Ladder", eng::Mesh::box(), {0.8f, 1.3f, 2.5f}, {0.6f, 2.8f, 0.08f}, pole,
                          "checker", &root);
    ladder.object().setLocalEulerAngles({-22, 0, 0});
    ladder.material.textureScale = {1, 6};
    // One box for the cabin and its floor stops bullets and players; the stilts are thin
    // enough to leave out.
    root.add<physics::BoxCollider>(V(4.2f, 2.4f, 3.8f), V(0, 3.7f, 0));
}

// Draws one random number per plank, so a bridge's length decides how far the world's generator
// moves on: 10 m takes 20 draws. `length` has to be above 0, since the posts step by a quarter of
// it.
void planks(ThemeBuild& b, eng::Object& root, float length) {
    const C wood{0.5f, 0.38f, 0.24f, 1}, rope{0.62f, 0.55f, 0.38f, 1};
    for (float z = -length / 2; z < length / 2; z += 0.5f)
        b.part("Plank", eng::Mesh::box(), {0, 0.32f, z + 0.22f}, {2.4f, 0.08f, 0.4f},
               shade(wood, 0.9f + 0.2f * b.rand01()), "wood", &root);
    // One long slab carries the player in place of a collider per plank. It lies just under the
    // boards, whose tops are 6 cm higher.
    b.solid("Walk", {0, 0.25f, 0}, {2.4f, 0.1f, length}, shade(wood, 0.6f), "wood", &root);
    for (float x : {-1.3f, 1.3f}) {
        // A post every quarter of the length makes five a side. The extra centimetre in the
        // condition keeps rounding in the repeated additions from dropping the last one.
        for (float z = -length / 2; z <= length / 2 + 0.01f; z += length / 4)
            b.part("Post", eng::Mesh::cylinder(0.07f, 1.5f, 8), {x, 0.75f, z}, V(1), wood, "wood",
                   &root);
        b.part("Rope", eng::Mesh::box(), {x, 1.3f, 0}, {0.04f, 0.04f, length}, rope, "white",
               &root);
    }
}

void hangar(ThemeBuild& b, eng::Object& root, float width, C paint) {
    const float depth = 30.f, h = 12.f;
    // Back and side walls, a barrel roof, and the open front showing the dark inside.
    b.solid("Back", {0, h / 2, -depth / 2}, {width, h, 0.4f}, paint, "corrugated", &root)
        .material.textureScale = {0.5f, 0.3f};
    // Side walls run the full depth and leave the +z end open, which is the way the heading has to
    // turn toward the street. Back, sides and doors are solid; the roof is not.
    for (float x : {-width / 2, width / 2})
        b.tiled(b.solid("Side", {x, h / 2, 0}, {0.4f, h, depth}, paint, "corrugated", &root), 0.4f);
    // A low barrel vault: the cylinder squashed to a quarter of its height.
    auto& roof = b.part("Roof", eng::Mesh::cylinder(width / 2, depth, 24), {0, h, 0}, {1, 1, 0.25f},
                        shade(paint, 0.85f), "corrugated", &root);
    // Laying the cylinder along the depth turns its squashed z axis upright, which is why the
    // quarter is in z. A hangar 24 m wide gets a vault rising 12 * 0.25 = 3 m above its 12 m
    // walls, and the lower half hangs inside.
    roof.object().setLocalEulerAngles({90, 0, 0});
    b.part("Inside", eng::Mesh::box(), {0, h / 2, -depth / 2 + 0.3f},
           {width - 0.6f, h - 0.2f, 0.1f}, {0.06f, 0.06f, 0.07f, 1}, "white", &root);
    b.part("Floor", eng::Mesh::box(), {0, 0.01f, 0}, {width, 0.02f, depth}, {0.2f, 0.2f, 0.21f, 1},
           "concrete", &root);
    // The doors stand slid back at both sides of the opening, and lamps hang inside.
    for (float s : {-1.f, 1.f})
        b.tiled(b.solid("Door", {s * (width / 2 - 2.5f), h * 0.42f, depth / 2 + 0.3f},
                        {5.f, h * 0.84f, 0.3f}, shade(paint, 0.75f), "corrugated", &root),
                0.4f);
    // The lamps hang a metre under the wall's top at a quarter of the width from the middle, so
    // they keep their proportions in hangars of other widths.
    for (float x : {-width / 4, width / 4})
        glow(b, "Lamp", eng::Mesh::box(), {x, h - 1.f, 0}, {2.f, 0.15f, 0.6f}, {1, 0.95f, 0.8f, 1},
             &root);
}

void aircraft(ThemeBuild& b, eng::Object& root, C paint) {
    const C grey = shade(paint, 0.8f);
    b.part("Fuselage", eng::Mesh::cylinder(1.3f, 18.f, 16), {0, 2.6f, 0}, V(1), paint, "metal",
           &root)
        .object()
        .setLocalEulerAngles({90, 0, 0});
    b.part("Nose", eng::Mesh::sphere(1.3f, 16, 10), {0, 2.6f, 9.f}, {1, 1, 1.8f}, paint, "metal",
           &root);
    b.part("Cockpit", eng::Mesh::box(), {0, 3.3f, 9.2f}, {1.6f, 0.5f, 1.4f}, {0.1f, 0.14f, 0.2f, 1},
           "metal", &root);
    b.part("Wing", eng::Mesh::box(), {0, 2.3f, 1.f}, {22.f, 0.3f, 3.6f}, grey, "metal", &root);
    b.part("Tailplane", eng::Mesh::box(), {0, 3.f, -8.2f}, {7.f, 0.2f, 1.8f}, grey, "metal", &root);
    b.part("Fin", eng::Mesh::box(), {0, 5.f, -8.3f}, {0.25f, 3.6f, 2.2f}, paint, "metal", &root);
    for (float x : {-5.f, 5.f}) {
        b.part("Engine", eng::Mesh::cylinder(0.65f, 3.2f, 12), {x, 1.9f, 1.6f}, V(1), grey, "metal",
               &root)
            .object()
            .setLocalEulerAngles({90, 0, 0});
        // The main legs use the engine's side but stand at 0.4 of its distance, 2 m from the
        // middle.
        b.part("Gear", eng::Mesh::box(), {x * 0.4f, 0.7f, 1.f}, {0.3f, 1.4f, 0.3f},
               {0.15f, 0.15f, 0.15f, 1}, "metal", &root);
    }
    b.part("Gear", eng::Mesh::box(), {0, 0.7f, 7.f}, {0.25f, 1.4f, 0.25f}, {0.15f, 0.15f, 0.15f, 1},
           "metal", &root);
    // Cover is the fuselage and the engines' nacelles under the wing, not the empty air round.
    root.add<physics::BoxCollider>(V(2.6f, 2.6f, 18.f), V(0, 2.6f, 0));
}

void fuelTruck(ThemeBuild& b, eng::Object& root, C paint) {
    b.solid("Cab", {0, 1.4f, 3.2f}, {2.3f, 2.2f, 2.f}, paint, "metal", &root);
    b.part("Windscreen", eng::Mesh::box(), {0, 1.9f, 4.22f}, {2.f, 0.8f, 0.04f},
           {0.12f, 0.16f, 0.2f, 1}, "metal", &root);
    b.solid("Chassis", {0, 0.75f, -0.5f}, {2.2f, 0.4f, 7.f}, {0.15f, 0.15f, 0.16f, 1}, "metal",
            &root);
    auto& tankBody = b.part("Tank", eng::Mesh::cylinder(1.15f, 5.2f, 16), {0, 2.1f, -1.2f}, V(1),
                            {0.88f, 0.88f, 0.86f, 1}, "metal", &root);
    tankBody.object().setLocalEulerAngles({90, 0, 0});
    // The extents are in the cylinder's own axes, before the turn: y is its length, 5.2 m, and the
    // box is laid down together with the mesh.
    tankBody.object().add<physics::BoxCollider>(V(2.3f, 5.2f, 2.3f));
    b.part("Stripe", eng::Mesh::cylinder(1.17f, 0.6f, 16), {0, 2.1f, -1.2f}, V(1), paint, "white",
           &root)
        .object()
        .setLocalEulerAngles({90, 0, 0});
    for (float x : {-1.05f, 1.05f})
        for (float z : {3.f, -2.f, -3.3f})
            b.part("Wheel", eng::Mesh::cylinder(0.5f, 0.35f, 14), {x, 0.5f, z}, V(1),
                   {0.07f, 0.07f, 0.07f, 1}, "white", &root)
                .object()
                .setLocalEulerAngles({0, 0, 90});
}

void controlTower(ThemeBuild& b, eng::Object& root) {
    const C concrete{0.82f, 0.82f, 0.8f, 1};
    b.tiled(b.solid("Shaft", {0, 8.f, 0}, {4.f, 16.f, 4.f}, concrete, "concrete", &root), 0.3f);
    // The base block overlaps the shaft's foot and is solid like it; from the balcony upwards
    // nothing stops a bullet.
    b.solid("Base", {0, 2.f, 0}, {9.f, 4.f, 7.f}, concrete, "window", &root)
        .material.textureScale = {3, 1};
    b.part("Balcony", eng::Mesh::box(), {0, 16.2f, 0}, {7.4f, 0.3f, 7.4f}, shade(concrete, 0.8f),
           "concrete", &root);
    auto& cab = b.part("Cab", eng::Mesh::cylinder(3.2f, 3.f, 8), {0, 17.8f, 0}, V(1),
                       {0.35f, 0.55f, 0.6f, 1}, "window", &root);
    cab.material.textureScale = {4, 1};
    b.part("Roof", eng::Mesh::cylinder(3.6f, 0.4f, 8), {0, 19.5f, 0}, V(1), {0.3f, 0.3f, 0.32f, 1},
           "metal", &root);
    glow(b, "Beacon", eng::Mesh::sphere(0.3f, 10, 8), {0, 20.f, 0}, V(1), {1, 0.2f, 0.15f, 1},
         &root);
    b.part("Mast", eng::Mesh::cylinder(0.06f, 3.f, 6), {1.2f, 21.f, 0}, V(1),
           {0.4f, 0.4f, 0.42f, 1}, "metal", &root);
}

// A lit sign on a house front: a frame, a glowing face whose light runs along it, and its
// reflection under it on the wet pavement.
void sign(ThemeBuild& b, eng::Object& root, C light, float width) {
    b.part("Frame", eng::Mesh::box(), {0, 0, 0}, {0.2f, 1.1f, width + 0.2f},
           {0.08f, 0.08f, 0.09f, 1}, "metal", &root);
    // The face is 4 cm thicker than the frame and shorter, so it glows from both sides inside a
    // dark border. glow() sets a plain texture, which the next line replaces to break the light
    // into panes.
    auto& face = glow(b, "Face", eng::Mesh::box(), {0, 0, 0}, {0.24f, 0.85f, width}, light, &root);
    face.material.texture = "window";
    // One pane about every 1.2 m along the sign, so a wide sign gets more panes instead of broader
    // ones.
    face.material.textureScale = {1, width / 1.2f};
    face.object().add<offsetmover>().scrollSpeed = 0.15f;
}

// The second half of prop(), reached from its default case. Here p.size and p.flag change meaning
// with the kind: a length, a radius or a factor for one, a second storey or a taller wall for
// another. Where a table names no color, each case supplies its own.
void themeProp(ThemeBuild& b, eng::Object* parent, const PropPlacement& p) {
    using K = PropKind;
    switch (p.kind) {
    case K::Container: {
        auto& root = propRoot(b, "Containers", parent, p);
        const C paints[] = {{0.7f, 0.2f, 0.15f, 1}, {0.15f, 0.35f, 0.6f, 1},
                            {0.2f, 0.5f, 0.3f, 1},  {0.85f, 0.6f, 0.15f, 1},
                            {0.5f, 0.5f, 0.52f, 1}, {0.45f, 0.25f, 0.5f, 1}};
        // The draw is below 1, so the product truncates to 0 to 5; the remainder only guards the
        // array.
        auto draw = [&] { return paints[static_cast<int>(b.rand01() * 6) % 6]; };
        // With a color set nothing is drawn, and the upper container takes a darker shade of it.
        // Without one, the lower container's draw comes first and the upper one's second, so a
        // stack moves the generator by two.
        const C paint = p.color ? *p.color : draw();
        container(b, root, paint, 0);
        if (p.flag) container(b, root, p.color ? shade(paint, 0.85f) : draw(), 2.6f);
        break;
    }
    case K::Crane:
        gantryCrane(b, propRoot(b, "Crane", parent, p), p.color.value_or(C{0.9f, 0.55f, 0.1f, 1}));
        break;
    case K::Hull:
        // The size is a factor on a 40 m ship here, not a length in metres.
        hull(b, propRoot(b, "Ship", parent, p), p.color.value_or(C{0.2f, 0.24f, 0.3f, 1}),
             40.f * p.size);
        break;
    case K::Bollard: {
        auto& root = propRoot(b, "Bollard", parent, p);
        b.part("Post", eng::Mesh::cylinder(0.22f, 0.7f, 12), {0, 0.35f, 0}, V(1),
               {0.15f, 0.15f, 0.17f, 1}, "metal", &root);
        b.part("Cap", eng::Mesh::cylinder(0.3f, 0.1f, 12), {0, 0.72f, 0}, V(1),
               {0.15f, 0.15f, 0.17f, 1}, "metal", &root);
        root.add<physics::BoxCollider>(V(0.44f, 0.75f, 0.44f), V(0, 0.37f, 0));
        break;
    }
    case K::Palm:
        palm(b, propRoot(b, "Palm", parent, p));
        break;
    case K::Stall:
        stall(b, propRoot(b, "Stall", parent, p), p.color.value_or(C{0.8f, 0.3f, 0.2f, 1}));
        break;
    case K::Wall: {
        auto& root = propRoot(b, "Wall", parent, p);
        // The flag chooses between a wall that hides a standing person and one low enough to shoot
        // over.
        const float h = p.flag ? 2.8f : 1.15f;
        b.solid("Wall", {0, h / 2, 0}, {p.size, h, 0.5f},
                p.color.value_or(C{0.92f, 0.84f, 0.68f, 1}), "stucco", &root)
            .material.metricUv = true;
        b.part("Coping", eng::Mesh::box(), {0, h + 0.05f, 0}, {p.size + 0.1f, 0.1f, 0.6f},
               {0.8f, 0.72f, 0.58f, 1}, "stucco", &root);
        break;
    }
    case K::Arch: {
        auto& root = propRoot(b, "Arch", parent, p);
        const C stone = p.color.value_or(C{0.9f, 0.8f, 0.62f, 1});
        // p.size is the clear opening: pillars 1 m wide are centred half a metre outside it. For 4
        // m they stand at -2.5 and 2.5, and the lintel, 6 m long, covers both and begins at their
        // tops, 4 m up.
        for (float x : {-p.size / 2 - 0.5f, p.size / 2 + 0.5f})
            b.solid("Pillar", {x, 2.f, 0}, {1.f, 4.f, 1.f}, stone, "stucco", &root);
        b.solid("Lintel", {0, 4.5f, 0}, {p.size + 2.f, 1.f, 1.f}, stone, "stucco", &root);
        // A darker band under the lintel reads as the arch's soffit from the street.
        b.part("Soffit", eng::Mesh::box(), {0, 3.95f, 0}, {p.size, 0.1f, 0.9f}, shade(stone, 0.75f),
               "stucco", &root);
        break;
    }
    case K::Pine:
        pine(b, propRoot(b, "Pine", parent, p), p.size);
        break;
    case K::Rock: {
        auto& root = propRoot(b, "Rock", parent, p);
        const float s = p.size;
        b.part("Stone", eng::Mesh::sphere(1.f, 12, 8), {0, 0.6f * s, 0}, {1.6f * s, 1.3f * s, s},
               p.color.value_or(C{0.75f, 0.75f, 0.78f, 1}), "rock", &root);
        b.part("Cap", eng::Mesh::sphere(1.f, 12, 8), {0.2f * s, 1.55f * s, 0},
               {1.1f * s, 0.3f * s, 0.7f * s}, {0.95f, 0.97f, 1.f, 1}, "snow", &root);
        // Smaller than the stone it stands for, 2.6 m wide against 3.2 m at size 1, so the box's
        // corners do not stop bullets far outside the rounded rock.
        root.add<physics::BoxCollider>(V(2.6f * s, 1.8f * s, 1.6f * s), V(0, 0.9f * s, 0));
        break;
    }
    case K::Bunker: {
        auto& root = propRoot(b, "Bunker", parent, p);
        const C concrete = p.color.value_or(C{0.62f, 0.63f, 0.62f, 1});
        // Four solid pieces leave a real firing slit: the lower block ends at 1.1 m, the upper
        // starts at 1.6 m, and the cheeks fill only the outer 0.4 m at each side. A single box
        // would close the slit to bullets.
        b.solid("Lower", {0, 0.55f, 0}, {6.f, 1.1f, 4.f}, concrete, "concrete", &root);
        b.solid("Upper", {0, 2.05f, 0}, {6.f, 0.9f, 4.f}, concrete, "concrete", &root);
        for (float x : {-2.8f, 2.8f})
            b.solid("Cheek", {x, 1.35f, 0}, {0.4f, 0.5f, 4.f}, concrete, "concrete", &root);
        // The dark panel that shows as the slit's inside is drawn only. Making it solid would
        // block the gap between the blocks.
        b.part("Slit", eng::Mesh::box(), {0, 1.35f, 0}, {5.2f, 0.5f, 3.8f},
               {0.05f, 0.05f, 0.06f, 1}, "white", &root);
        b.part("Snow", eng::Mesh::box(), {0, 2.55f, 0}, {6.2f, 0.12f, 4.2f}, {0.94f, 0.96f, 1.f, 1},
               "snow", &root);
        break;
    }
    case K::Tower:
        tower(b, propRoot(b, "Tower", parent, p));
        break;
    case K::Fence: {
        auto& root = propRoot(b, "Fence", parent, p);
        // A post about every 3 m, at least two so the division below never meets 0. A fence of 10
        // m gets four posts, 3.33 m apart, with one at each end.
        const int posts = std::max(2, static_cast<int>(p.size / 3.f) + 1);
        for (int i = 0; i < posts; ++i) {
            const float x = -p.size / 2 + p.size * float(i) / float(posts - 1);
            b.solid("Post", {x, 1.1f, 0}, {0.12f, 2.2f, 0.12f}, {0.35f, 0.36f, 0.38f, 1}, "metal",
                    &root);
        }
        // The wire: a see-through mesh that lets bullets and eyes through.
        auto& wire = b.part("Wire", eng::Mesh::box(), {0, 1.15f, 0}, {p.size, 1.9f, 0.02f},
                            {0.55f, 0.57f, 0.6f, 0.45f}, "checker", &root);
        wire.material.metricUv = true;
        wire.material.textureScale = {6, 6};
        wire.castsShadows = false;
        break;
    }
    case K::Drift: {
        auto& root = propRoot(b, "Drift", parent, p);
        b.part("Snow", eng::Mesh::sphere(1.f, 14, 8), {0, 0, 0},
               {2.2f * p.size, 0.7f * p.size, 1.4f * p.size}, {0.95f, 0.97f, 1.f, 1}, "snow",
               &root);
        // The sphere is centred on the ground, so its upper half shows. The box reaches from 0.2 m
        // below ground to 0.7 m above at size 1, the height of the drift's top, and is narrower
        // than the snow's thin edge.
        root.add<physics::BoxCollider>(V(3.6f * p.size, 0.9f * p.size, 2.2f * p.size),
                                       V(0, 0.25f * p.size, 0));
        break;
    }
    case K::PipeRack:
        pipeRack(b, propRoot(b, "PipeRack", parent, p), p.size,
                 p.color.value_or(C{0.55f, 0.22f, 0.16f, 1}));
        break;
    case K::Tank:
        tank(b, propRoot(b, "Tank", parent, p), p.size, p.color.value_or(C{0.7f, 0.72f, 0.7f, 1}));
        break;
    case K::Catwalk:
        catwalk(b, propRoot(b, "Catwalk", parent, p), p.size, p.flag);
        break;
    case K::Floodlight:
        floodlight(b, propRoot(b, "Floodlight", parent, p),
                   p.color.value_or(C{1.f, 0.62f, 0.22f, 1}), p.size);
        break;
    case K::SteamVent:
        steamVent(b, propRoot(b, "SteamVent", parent, p));
        break;
    case K::JungleTree:
        jungleTree(b, propRoot(b, "JungleTree", parent, p), p.size);
        break;
    case K::Bush:
        bush(b, propRoot(b, "Bush", parent, p), p.size);
        break;
    case K::StiltHut:
        stiltHut(b, propRoot(b, "StiltHut", parent, p), p.color.value_or(C{0.55f, 0.45f, 0.3f, 1}));
        break;
    case K::Planks:
        planks(b, propRoot(b, "Bridge", parent, p), p.size);
        break;
    case K::Hangar:
        hangar(b, propRoot(b, "Hangar", parent, p), p.size,
               p.color.value_or(C{0.55f, 0.6f, 0.62f, 1}));
        break;
    case K::Aircraft:
        aircraft(b, propRoot(b, "Aircraft", parent, p),
                 p.color.value_or(C{0.85f, 0.86f, 0.88f, 1}));
        break;
    case K::FuelTruck:
        fuelTruck(b, propRoot(b, "FuelTruck", parent, p),
                  p.color.value_or(C{0.85f, 0.6f, 0.1f, 1}));
        break;
    case K::ControlTower:
        controlTower(b, propRoot(b, "ControlTower", parent, p));
        break;
    case K::Stripe: {
        auto& root = propRoot(b, "Stripe", parent, p);
        b.part("Paint", eng::Mesh::box(), {0, 0.012f, 0}, {0.9f, 0.02f, p.size},
               p.color.value_or(C{0.92f, 0.92f, 0.9f, 1}), "concrete", &root)
            .castsShadows = false;
        break;
    }
    case K::Water: {
        auto& root = propRoot(b, "Water", parent, p);
        auto& water = b.part("Surface", eng::Mesh::box(), {0, 0.02f, 0}, {40.f, 0.02f, p.size},
                             p.color.value_or(C{0.45f, 0.55f, 0.5f, 1}), "water", &root);
        water.castsShadows = false;
        // One repeat of the water texture covers about 16.7 m. tiled() is called on the finished
        // part, since the color comes from the placement and not from a Surface.
        b.tiled(water, 0.06f);
        water.object().add<offsetmover>().scrollSpeed = 0.05f;
        break;
    }
    case K::Sign:
        sign(b, propRoot(b, "Sign", parent, p), p.color.value_or(C{1.f, 0.3f, 0.5f, 1}), p.size);
        break;
    case K::Glare: {
        auto& root = propRoot(b, "Glare", parent, p);
        C c = p.color.value_or(C{1.f, 0.8f, 0.45f, 1});
        // Strength is fixed here for both layers, so a table's alpha is ignored. The streak is 3
        // mm higher than the wider halo, which keeps their order steady.
        c.a = 0.28f;
        glow(b, "Streak", eng::Mesh::box(), {0, 0.015f, 0}, {0.9f, 0.01f, p.size}, c, &root);
        c.a = 0.16f;
        glow(b, "Halo", eng::Mesh::box(), {0, 0.012f, 0}, {2.2f, 0.01f, p.size * 0.6f}, c, &root);
        break;
    }
    default:
        // A kind handled neither here nor in prop() builds nothing and says nothing, so a new
        // PropKind needs a case in one of the two.
        break;
    }
}

// Lamp, Bin, Marquee and WallFan are handed only their position and stand directly in the scene;
// most of the others hang under `parent`, so they belong to a mission when they are its cover.
// Kinds without a case here go on to themeProp().
void prop(ThemeBuild& b, eng::Object* parent, const PropPlacement& p) {
    using K = PropKind;
    switch (p.kind) {
    case K::Lamp:
        lamp(b, p.position);
        break;
    case K::Bin:
        bin(b, p.position);
        break;
    case K::Car: {
        // Green is fixed at 0.2 and only a car without a paint of its own draws red, 0.2 to 0.8,
        // and then blue, 0.2 to 0.6. Giving a car a color in the table therefore changes what
        // later props draw.
        C paint = p.color ? *p.color : C{0, 0.2f, 0, 1};
        if (!p.color) {
            paint.r = 0.2f + b.rand01() * 0.6f;
            paint.b = 0.2f + b.rand01() * 0.4f;
        }
        car(b, parent, p.position, p.heading, paint);
        break;
    }
    case K::Marquee:
        marquee(b, p.position, p.color.value_or(C{1.f, 0.72f, 0.2f, 1}));
        break;
    case K::WallFan:
        wallFan(b, p.position, p.flag);
        break;
    case K::Crate: {
        auto& root = propRoot(b, "Crates", parent, p);
        b.solid("Crate", {0, 0.55f, 0}, V(1.1f), {0.95f, 0.9f, 0.85f, 1}, "wood", &root);
        b.solid("Crate", {1.15f, 0.55f, 0.1f}, V(1.1f), {0.9f, 0.85f, 0.8f, 1}, "wood", &root);
        // The third crate is 0.9 m high and centred at 1.55 m, so its underside is at 1.1 m, the
        // top of the two it rests on.
        b.solid("Crate", {0.5f, 1.55f, 0}, V(0.9f), {0.95f, 0.9f, 0.85f, 1}, "wood", &root);
        break;
    }
    case K::Barrier: {
        auto& root = propRoot(b, "Barriers", parent, p);
        for (int i = 0; i < 2; ++i)
            b.tiled(b.solid("Barrier", {i * 2.5f - 1.25f, 0.45f, 0}, {2.4f, 0.9f, 0.55f},
                            {0.8f, 0.79f, 0.75f, 1}, "concrete", &root),
                    1.f);
        break;
    }
    case K::Sandbags: {
        auto& root = propRoot(b, "Sandbags", parent, p);
        // Five bags below and four above, the upper row shifted by 0.42 m, half the spacing, so
        // each lies across a joint. One box covers the pile, since the bags have no colliders of
        // their own.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 5 - row; ++i)
                b.part("Sandbag", eng::Mesh::capsule(0.2f, 0.9f, 12, 3),
                       {-1.8f + i * 0.85f + row * 0.42f, 0.2f + row * 0.34f, 0}, V(1),
                       p.color.value_or(C{0.62f, 0.56f, 0.42f, 1}), "fabric", &root)
                    .object()
                    .setLocalEulerAngles({0, 0, 90});
        root.add<physics::BoxCollider>(V(4.3f, 0.75f, 0.45f), V(0, 0.37f, 0));
        break;
    }
    case K::Barrel: {
        // Drums stand upright whatever the heading, so only the position counts.
        auto& root = b.w.create("Barrels", parent);
        root.setLocalPosition(p.position);
        // Integer arithmetic places the three drums at (0, 0), (0.68, 0) and (0, 0.68), a corner
        // shape with 4 cm between drums 0.64 m wide.
        for (int i = 0; i < 3; ++i) {
            auto& r =
                b.part("Barrel", eng::Mesh::cylinder(0.32f, 0.9f, 16),
                       {(i % 2) * 0.68f, 0.45f, (i / 2) * 0.68f}, V(1),
                       i % 2 ? C{0.2f, 0.35f, 0.6f, 1} : C{0.7f, 0.2f, 0.12f, 1}, "metal", &root);
            r.object().add<physics::BoxCollider>(V(0.64f, 0.9f, 0.64f));
        }
        break;
    }
    default:
        themeProp(b, parent, p);
        break;
    }
}

void props(ThemeBuild& b) {
    // The step is held to at least 0.5 m, because a row with a step of 0 would never reach `to`. A
    // row whose `from` is not below `to` builds nothing.
    for (const PropRow& row : b.c->rows)
        for (float z = row.from; z < row.to; z += std::max(row.step, 0.5f))
            prop(b, nullptr, PropPlacement{row.kind, V(row.x, row.y, z)});
    for (const PropPlacement& p : b.c->props)
        prop(b, nullptr, p);
}

// --- missions ---

// The mission's fighting strength on one of its armed hostiles.
void toughen(kits::Enemy& e, const Difficulty& d) {
    // Hit points are not set here: they go in through the Setup when the enemy is created, so both
    // callers have to copy them beforehand. The mission's sight range is used as the range of
    // attack.
    e.shotDamage = d.shotDamage;
    e.shotInterval = d.shotInterval;
    e.reactionTime = d.reactionTime;
    e.inaccuracy = d.inaccuracy;
    e.attackRange = d.sightRange;
}

// Hit points and patrol go into the Setup, the rest of the difficulty onto the finished enemy. `n`
// only makes the name unique within the mission.
eng::Object& soldier(ThemeBuild& b, eng::Object& parent, const SoldierPlacement& s, int n,
                     const Difficulty& d) {
    kits::Enemy::Setup setup;
    setup.name = "Soldier" + std::to_string(n);
    setup.patrolPoints = s.patrol;
    setup.hitPoints = d.hitPoints;
    // Soldiers play their fall rather than drop as rag dolls, so the mission's last one still
    // stands when the bullet camera's bullet reaches him and falls as it strikes.
    setup.deathByAnimation = true;
    kits::Enemy& enemy = kits::Enemy::create(b.w, s.position, s.heading, setup, &parent);
    toughen(enemy, d);
    return enemy.object();
}

} // namespace

// Only a civilian uses the world's generator, at most twice: for the shirt when the table gives
// none, then for the height when it gives none. The other kinds have fixed looks, so adding one to
// a mission leaves the draws untouched.
kits::Humanoid::Style walkerStyle(eng::World& w, const WalkerPlacement& wp) {
    using K = WalkerPlacement::Kind;
    using Headwear = kits::Humanoid::Style::Headwear;
    switch (wp.kind) {
    case K::Civilian: {
        kits::Humanoid::Style s = kits::Enemy::civilianStyle();
        const C shirts[] = {{0.75f, 0.62f, 0.3f, 1},
                            {0.3f, 0.55f, 0.7f, 1},
                            {0.7f, 0.3f, 0.35f, 1},
                            {0.85f, 0.85f, 0.8f, 1}};
        // -1 marks a shirt given by the table. The array is then not read, and the test for the
        // cap below fails, so such a civilian goes bareheaded.
        const int pick = wp.shirt ? -1 : static_cast<int>(worldRand01(w) * 4) % 4;
        s.shirt = wp.shirt ? *wp.shirt : shirts[pick];
        // A height of 0 or less counts as unset and draws one between 1.7 and 1.85 m.
        s.height = wp.height > 0 ? wp.height : 1.7f + worldRand01(w) * 0.15f;
        // Some wear a cap against the sun.
        if (pick == 1) {
            // The cap hangs on the shirt's pick instead of a draw of its own: about one in four of
            // the civilians with a drawn shirt wears one.
            s.headwear = Headwear::Cap;
            s.headwearColor = {0.85f, 0.85f, 0.82f, 1};
        }
        return s;
    }
    case K::Fleeing: {
        // The man everyone guards: a dark suit, white collar and a red tie.
        kits::Humanoid::Style s;
        s.shirt = {0.12f, 0.13f, 0.16f, 1};
        s.trousers = {0.1f, 0.1f, 0.12f, 1};
        s.hair = {0.05f, 0.05f, 0.05f, 1};
        s.tie = {0.7f, 0.08f, 0.08f, 1};
        s.shoes = {0.04f, 0.03f, 0.03f, 1};
        return s;
    }
    case K::Bomber: {
        // A bulky padded coat, too warm for the weather, and a knitted cap.
        kits::Humanoid::Style s = kits::Enemy::civilianStyle();
        s.shirt = {0.5f, 0.44f, 0.32f, 1};
        s.trousers = {0.25f, 0.24f, 0.22f, 1};
        s.longSleeves = true;
        s.coat = true;
        s.headwear = Headwear::Beanie;
        s.headwearColor = {0.3f, 0.3f, 0.32f, 1};
        return s;
    }
    case K::Gunman:
        // Leaves the switch for the gunman's look below it, the only case that does not return by
        // itself.
        break;
    default: {
        // A kind this table has no look for: said once, and drawn plain rather than not at all.
        w.log().warning("Person kind " + std::to_string(static_cast<int>(wp.kind)) +
                        " has no look; drawn in plain clothes");
        kits::Humanoid::Style s;
        s.shirt = {0.55f, 0.55f, 0.55f, 1};
        s.trousers = {0.35f, 0.35f, 0.36f, 1};
        return s;
    }
    }
    // A gunman: black hood over the face, a dark jacket and boots, no uniform.
    kits::Humanoid::Style s = kits::Enemy::soldierStyle();
    s.shirt = {0.16f, 0.17f, 0.2f, 1};
    s.trousers = {0.2f, 0.21f, 0.24f, 1};
    s.shirtTexture = s.trousersTexture = "fabric";
    s.headwear = Headwear::Balaclava;
    s.headwearColor = {0.07f, 0.07f, 0.08f, 1};
    s.vest = false;
    return s;
}

namespace {

// The bomber's vest, strapped to its chest so it bends and falls with the figure.
void bombVest(ThemeBuild& b, kits::Enemy& bomber) {
    // The scene is still being built: the character has not woken and found its pose yet.
    auto* pose = bomber.object().get<kits::HumanoidPose>();
    eng::Object* chest = pose ? pose->joints().chest.get() : nullptr;
    // Without a pose or a chest joint there is nothing to strap the vest to, and the bomber goes
    // without one.
    if (!chest) return;
    auto& vest = b.w.create("BombVest", chest);
    vest.setLocalPosition({0, 0.12f, 0});
    vest.add<eng::MeshRenderer>(eng::Mesh::box({0.44f, 0.36f, 0.3f}), C{0.32f, 0.33f, 0.22f, 1},
                                "fabric");
    for (int i = 0; i < 3; ++i) {
        auto& stick = b.w.create("Charge", &vest);
        // Three charges side by side at x -0.13, 0 and 0.13, with their centres 1 cm in front of
        // the vest's face, so half of each shows.
        stick.setLocalPosition({-0.13f + i * 0.13f, 0, 0.16f});
        stick.add<eng::MeshRenderer>(eng::Mesh::cylinder(0.045f, 0.26f, 10),
                                     C{0.75f, 0.2f, 0.12f, 1});
    }
    auto& light = b.w.create("Blinker", &vest);
    light.setLocalPosition({0.12f, 0.14f, 0.17f});
    light.add<eng::MeshRenderer>(eng::Mesh::sphere(0.025f, 8, 6), C{1, 0.15f, 0.1f, 1})
        .material.unlit = true;
}

// Builds one person on a path: the kit's Enemy gives body and health, a PathFollower holds the
// route, and HumanController the mission's rules. The kind decides the rest: gunmen are armed and
// get the mission's difficulty, fleeing targets and bombers fail the mission on arrival, and a
// bomber also carries a vest and a waiting explosion.
eng::Object& walker(ThemeBuild& b, eng::Object& parent, const WalkerPlacement& wp, int n,
                    const Difficulty& d) {
    using K = WalkerPlacement::Kind;
    // In the order of WalkerPlacement::Kind, which indexes it; a new kind has to be added at the
    // same place. A value beyond the array is named "Person".
    const char* names[] = {"Civilian", "Target", "Bomber", "Gunman"};
    const auto kind = static_cast<std::size_t>(wp.kind);
    kits::Enemy::Setup setup;
    setup.name = (kind < std::size(names) ? names[kind] : "Person") + std::to_string(n);
    setup.civilian = wp.kind == K::Civilian;
    // Walkers die through their death animation, so their own behaviour stops them and
    // takes them away.
    setup.deathByAnimation = true;
    setup.bomber = wp.kind == K::Bomber;
    setup.armed = wp.kind == K::Gunman;
    setup.style = walkerStyle(b.w, wp);
    // An empty path would start at the origin. checkTheme counts that as fatal, so a registered
    // theme does not get here with one.
    const V start = wp.path.empty() ? V(0) : wp.path.front();
    float heading = 0;
    if (wp.path.size() >= 2) {
        // Inside this block `d` is the first step of the path and hides the difficulty of the same
        // name, which is in use again after the brace.
        const V d = wp.path[1] - wp.path[0];
        // x comes first so that a heading of 0 looks along +z: a first step of (5, 0, 0) gives 90
        // degrees. With a single point the heading stays 0.
        heading = glm::degrees(std::atan2(d.x, d.z));
    }
    // Only gunmen take the mission's hit points; the others keep the Setup's default.
    if (setup.armed) setup.hitPoints = d.hitPoints;
    kits::Enemy& enemy = kits::Enemy::create(b.w, start, heading, setup, &parent);
    enemy.returnsFire = false;
    if (setup.armed) toughen(enemy, d);
    eng::Object& o = enemy.object();
    auto& mover = o.add<kits::PathFollower>();
    mover.points = wp.path;
    mover.closed = wp.closed;
    mover.endMode =
        wp.closed ? kits::PathFollower::EndMode::Loop : kits::PathFollower::EndMode::Stop;
    auto& hc = o.add<HumanController>();
    hc.WalkSpeed = wp.walkSpeed;
    hc.RunSpeed = wp.runSpeed;
    // Reaching the end counts against the player only for the man who gets away and for the
    // bomber. Such a path should be open, since a closed one loops instead of stopping at its end.
    hc.FailOnReached = wp.kind == K::Fleeing || wp.kind == K::Bomber;
    hc.HumanBomber = wp.kind == K::Bomber;
    hc.FindCover = wp.kind == K::Gunman;
    if (wp.kind == K::Bomber) {
        bombVest(b, enemy);
        auto& boom = b.w.create("Explosion", &o);
        auto& burst = boom.add<ExplosionBurst>();
        // The burst is told which body to throw, when the enemy has a pose to take the root joint
        // from.
        if (auto* pose = o.get<kits::HumanoidPose>()) burst.blownAway = {pose->joints().root};
        // Switched off until needed; HumanController holds the handle to it. Left active, the
        // explosion would be live from the mission's start.
        boom.setActive(false);
        hc.Explosion = &boom;
    }
    if (auto* params = o.get<kits::AnimatorParams>()) params->setBool("Idle", true);
    return o;
}

// A power cell on the street: a glowing core that spins while it charges, a halo while
// charging, a beam of light once charged (seen from anywhere on the street), and the soldiers
// that come for it while it charges.
void powerCell(ThemeBuild& b, eng::Object& root, eng::Object& objects, const CellObjective& co) {
    auto& o = b.w.create("Cell", &objects);
    o.setPosition(co.position);
    // The trigger reaches 3.5 m to each side of the cell and 3 m up, far beyond the drawn pad of
    // 1.1 m radius. It is a volume to stand in, not an obstacle.
    o.add<physics::BoxCollider>(V(7, 3, 7), V(0, 1.5f, 0)).setTrigger(true);
    o.add<eng::AudioSource>();
    auto& cell = o.add<Cell>();
    cell.ChargeTime = co.chargeTime;
    b.part("Pad", eng::Mesh::cylinder(1.1f, 0.08f, 32), {0, 0.04f, 0}, V(1),
           {0.2f, 0.22f, 0.26f, 1}, "metal", &o);
    // Everything that turns hangs under this object, so Cell needs just the one handle. Pad, halo
    // and beam are outside it and stay still.
    auto& core = b.w.create("CellObj", &o);
    core.setLocalPosition({0, 1.1f, 0});
    auto& glow = b.part("Core", eng::Mesh::cylinder(0.22f, 0.9f, 24), {0, 0, 0}, V(1),
                        {0.35f, 0.95f, 1.f, 1}, "white", &core);
    glow.material.unlit = true;
    for (int k = 0; k < 2; ++k)
        b.part(k ? "CapTop" : "CapBottom", eng::Mesh::cylinder(0.3f, 0.12f, 24),
               {0, k ? 0.5f : -0.5f, 0}, V(1), {0.55f, 0.58f, 0.62f, 1}, "metal", &core);
    // The core and its caps are round and would look the same at every angle; this flat plate is
    // what makes the turning visible.
    b.part("Fin", eng::Mesh::box(), {0, 0, 0}, {0.9f, 0.7f, 0.04f}, {0.55f, 0.58f, 0.62f, 1},
           "metal", &core);
    auto& charging = b.w.create("ParticleCharging", &o);
    auto& halo = b.part("Halo", eng::Mesh::sphere(0.5f, 24, 16), {0, 1.1f, 0}, V(1),
                        {0.4f, 0.9f, 1.f, 0.3f}, "white", &charging);
    halo.material.unlit = true;
    halo.castsShadows = false;
    auto& active = b.w.create("ParticleActive", &o);
    auto& beam = b.part("Beam", eng::Mesh::cylinder(0.35f, 30.f, 16), {0, 15.f, 0}, V(1),
                        {0.5f, 1.f, 0.7f, 0.4f}, "white", &active);
    beam.material.unlit = true;
    beam.castsShadows = false;
    cell.ParticleCharging = &charging;
    cell.ParticleActive = &active;
    cell.CellObj = &core;
    cell.ChargeClip = b.w.audio().clip(std::string(sound::panelOpen));
    cell.ChargeLoop = b.w.audio().clip(std::string(sound::cellHum));
    cell.ReadyClip = b.w.audio().clip(std::string(sound::cellReady));
    cell.CollectClip = b.w.audio().clip(std::string(sound::select));

    // Hung from the mission's root and not from Chars, because controller() counts each child of
    // Chars as a mission target, and a spawner is none.
    auto& region = b.w.create("CellRegionNPCs", &root);
    auto& spawner = region.add<kits::EnemySpawner>();
    spawner.spawnPoints = co.spawnPoints;
    spawner.interval = co.spawnInterval;
    spawner.count = co.spawnCount;
    spawner.spawnOnStart = true;
    spawner.shootOnSpawn = true;
    // Kept inactive although spawnOnStart is set, so the soldiers wait until the region is
    // switched on. The cell gets the handle for that on the next line.
    region.setActive(false);
    cell.CellRegionNPCs = &region;

    // The arrow walks with the player, ahead and below the eye, and is shown once the player
    // has somewhere to go back to.
    auto& dm = b.w.create("DirectionManager", &root);
    auto& arrow = b.w.create("ArrowObj", &dm);
    arrow.setLocalPosition({0, 1.05f, 1.4f});
    auto& shaft = b.part("Shaft", eng::Mesh::box(), {0, 0, -0.08f}, {0.06f, 0.02f, 0.22f},
                         {1.f, 0.8f, 0.2f, 1}, "white", &arrow);
    shaft.material.unlit = true;
    shaft.castsShadows = false;
    // Two bars turned 35 degrees opposite ways meet at the front and form the arrow's head; offset
    // and angle share the sign, so they mirror each other.
    for (int side = -1; side <= 1; side += 2) {
        auto& barb = b.part("Head", eng::Mesh::box(), {0.05f * float(side), 0, 0.06f},
                            {0.03f, 0.02f, 0.16f}, {1.f, 0.8f, 0.2f, 1}, "white", &arrow);
        barb.object().setLocalEulerAngles({0, -35.f * float(side), 0});
        barb.material.unlit = true;
        barb.castsShadows = false;
    }
    arrow.setActive(false);
    dm.add<DirectionManager>().ArrowObj = &arrow;
    // The player is not built until a later slice, so the manager is only remembered here and
    // controller() gives it the player.
    b.cellArrow = &dm;
}

// An ammo refill station: an olive crate with a round of brass on its lid, on a painted pad
// that marks the volume the player stands in while the refill ring fills.
void refillStation(ThemeBuild& b, eng::Object& objects, V at) {
    auto& o = b.w.create("RefillAmmo", &objects);
    o.setPosition(at);
    // The trigger's half width is 1.5 m and the painted pad's radius 1.45 m, so what the player
    // sees on the ground closely matches where the refill works. Change the two together.
    o.add<physics::BoxCollider>(V(3, 2.5f, 3), V(0, 1.25f, 0)).setTrigger(true);
    o.add<eng::AudioSource>();
    auto& station = o.add<RefillAmmo>();
    station.pickupSound = b.w.audio().clip(std::string(sound::select));
    station.fullSound = b.w.audio().clip(std::string(sound::reload));
    b.part("Pad", eng::Mesh::cylinder(1.45f, 0.03f, 32), {0, 0.015f, 0}, V(1),
           {0.85f, 0.7f, 0.2f, 1}, "concrete", &o)
        .castsShadows = false;
    // Its top is a few millimetres above the outer pad's, so it covers the middle and leaves a
    // yellow ring 0.2 m wide.
    b.part("PadInner", eng::Mesh::cylinder(1.25f, 0.035f, 32), {0, 0.018f, 0}, V(1),
           {0.3f, 0.32f, 0.28f, 1}, "concrete", &o)
        .castsShadows = false;
    auto& crate = b.w.create("AmmoBase", &o);
    crate.setLocalEulerAngles({0, 15, 0});
    b.solid("Box", {0, 0.3f, 0}, {0.95f, 0.6f, 0.6f}, {0.33f, 0.4f, 0.22f, 1}, "metal", &crate);
    b.part("Band", eng::Mesh::box(), {0, 0.42f, 0}, {0.97f, 0.1f, 0.62f}, {0.9f, 0.75f, 0.2f, 1},
           "white", &crate);
    for (int i = 0; i < 4; ++i)
        b.part("Round", eng::Mesh::cylinder(0.03f, 0.16f, 10), {-0.2f + 0.13f * float(i), 0.68f, 0},
               V(1), {0.85f, 0.65f, 0.25f, 1}, "metal", &crate);
    // Links the crate back to the station. AmmoBase sits on the crate, the only part of the
    // station with a solid box, while the trigger and sounds belong to the root.
    crate.add<AmmoBase>().Refiller = &station;
}

// Makes every mission of the theme at once, each under its own "Level" root with its things in
// Objects and its people in Chars, and then the one camera that overlooks the street. The two
// lists the AlertManager gets are filled while the people are made, because they point at the
// finished objects.
void missions(ThemeBuild& b) {
    const auto& table = b.c->missions;
    for (std::size_t m = 0; m < table.size(); ++m) {
        const MissionContent& mc = table[m];
        const std::string n = std::to_string(m + 1);
        auto& root = b.w.create("Level" + n);
        auto& alerts = root.add<AlertManager>();
        alerts.TargetKills = mc.targetKills;
        auto& objects = b.w.create("Objects", &root);
        for (const CoverPiece& piece : mc.cover)
            prop(b, &objects, piece);
        auto& chars = b.w.create("Chars", &root);
        int k = 0;
        for (const SoldierPlacement& s : mc.soldiers) {
            eng::Object& o = soldier(b, chars, s, ++k, mc.difficulty);
            // Only soldiers marked as attackers go into this list; walkers marked as alerted go
            // into the other one below.
            if (s.attacker) alerts.FirstShotAttackers.emplace_back(&o);
        }
        // Two counters, so a mission with one civilian, a bomber and a gunman names them
        // Civilian1, Bomber1 and Gunman2: all hostile kinds share one sequence.
        int civilians = 0, hostiles = 0;
        for (const WalkerPlacement& wp : mc.walkers) {
            eng::Object& o =
                walker(b, chars, wp, wp.hostile() ? ++hostiles : ++civilians, mc.difficulty);
            if (wp.alerted) alerts.FirstShotAlerts.emplace_back(&o);
        }
        if (mc.cell) powerCell(b, root, objects, *mc.cell);
        if (mc.refillStation) refillStation(b, objects, *mc.refillStation);
        auto& marker = b.w.create("PlayerPos" + n);
        // checkTheme refuses a theme with a mission that has no start position, so the fallback to
        // the origin is not used by a registered one.
        marker.setPosition(mc.playerPosition.value_or(V(0)));
        marker.setEulerAngles({0, mc.playerHeading, 0});
        // These four pushes belong together, one of each per mission, whatever the mission
        // contains.
        b.markers.emplace_back(&marker);
        b.levelRoots.push_back(&root);
        b.levelObjects.push_back(&objects);
        b.levelChars.push_back(&chars);
    }
    // Overlooks the street while the mission is introduced; the briefing's close switches it off.
    auto& cam = b.w.create("LevelCamera");
    cam.setPosition(b.c->cameraPosition);
    cam.lookAt(b.c->cameraLookAt);
    cam.add<eng::Camera>(55.f, 1.f);
    b.levelCamera = &cam;
}

// --- the interface ---

eng::Object& panel(eng::World& w, eng::Object& parent, const std::string& name, eng::Vec2 size,
                   C color) {
    auto& img =
        eng::ui::image(w, parent, name, eng::Anchors::center(), {0, 0}, size, color, "rounded");
    img.setRounded(true);
    return img.object();
}

eng::Button& opButton(eng::World& w, eng::Object& parent, eng::Anchors a, eng::Vec2 at,
                      eng::Vec2 size, C color, GameManager& gm, const std::string& name,
                      const std::string& op, eng::Value arg, const std::string& caption) {
    // The button finds the GameManager's operation by its text name, so a misspelt `op` passes the
    // compiler. `arg` is moved in last and travels with the call: RESUME sends "PauseGame" with
    // false.
    eng::Button& btn =
        parts::button(w, parent, a, at, size, color, gm, op, caption, std::move(arg));
    // The name is more than a label: the font tweaks below and the paths in backKey() look buttons
    // up by it, so renaming one here means changing it there.
    btn.object().setName(name);
    return btn;
}

// The mark over each hostile: a red ring with a dot, kept small so it points the way
// without covering the target.
eng::Object& enemyIndicator(eng::World& w) {
    auto& o = w.create("EnemyIndicator");
    o.add<eng::RectTransform>(eng::Anchors::bottomLeft(), eng::Vec2(20, 20));
    o.add<kits::EnemyMarker>();
    eng::ui::image(w, o, "Ring", eng::Anchors::center(), {0, 0}, {20, 20},
                   {0.95f, 0.2f, 0.15f, 0.85f}, "ring")
        .setRaycastTarget(false);
    eng::ui::image(w, o, "Dot", eng::Anchors::center(), {0, 0}, {6, 6}, {0.95f, 0.2f, 0.15f, 0.85f},
                   "circle")
        .setRaycastTarget(false);
    return o;
}

// Health, ammunition, the countdown and the weapon icons (the crosshair and pause are among
// the mission controls).
void readouts(eng::World& w, eng::Object& hud, GameManager& gm) {
    auto& bar = eng::ui::image(w, hud, "HealthBar", eng::Anchors::topLeft(), {170, -40}, {280, 26},
                               {0, 0, 0, 0.55f}, "rounded");
    // Stretched over the bar and 6 units smaller in each direction, which leaves a dark border of
    // 3 round it. It starts full and is shortened by its fill, not by its size.
    auto& fill = eng::ui::image(w, bar.object(), "HealthBarFill", eng::Anchors::stretch(), {0, 0},
                                {-6, -6}, {0.85f, 0.16f, 0.14f, 0.95f});
    fill.setFill(eng::FillMethod::Horizontal, eng::FillOrigin::Left, 1.f);
    gm.HealthBarFill = &fill;
    auto& healthText = eng::ui::label(w, bar.object(), "HealthText", eng::Anchors::stretch(),
                                      {0, 0}, {0, 0}, "100/100", 18);
    healthText.setBold(true);
    healthText.object().add<eng::Shadow>();
    gm.HealthText = &healthText;

    // Top right, beside the pause button: the bottom-right corner is the fire button's.
    auto& ammo = eng::ui::label(w, hud, "AmmoText", eng::Anchors::topRight(), {-260, -75},
                                {180, 44}, "0/0", 32);
    ammo.setBold(true);
    ammo.object().add<eng::Shadow>();
    gm.AmmoText = &ammo;

    // A countdown for whatever mission wants one; idle and blank until something starts it.
    auto& timerText =
        eng::ui::label(w, hud, "Timer", eng::Anchors::top(), {0, -42}, {200, 48}, "", 36);
    timerText.setBold(true);
    timerText.object().add<eng::Shadow>();
    timerText.object().add<Timer>().text = &timerText;

    // The weapons' icons, drawn from their models; the combat readout sets their pictures.
    auto& cur = eng::ui::image(w, hud, "curwepIcon", eng::Anchors::topLeft(), {100, -92}, {160, 60},
                               {1, 1, 1, 0.95f}, "white");
    cur.setRaycastTarget(false);
    gm.curwepIcon = &cur;
    auto& next = eng::ui::image(w, hud, "nextwepIcon", eng::Anchors::topLeft(), {235, -92},
                                {96, 36}, {1, 1, 1, 0.6f}, "white");
    next.setRaycastTarget(false);
    next.object().setActive(false);
    gm.nextwepIcon = &next;
}

// The refill ring and the power cell's read-outs (its controls are among the mission controls).
void objectiveControls(eng::World& w, eng::Object& hud, GameManager& gm) {
    auto& refill = eng::ui::image(w, hud, "RefillCircle", eng::Anchors::center(), {0, -90},
                                  {90, 90}, {0.3f, 0.85f, 0.4f, 0.9f}, "ring");
    // Starts empty and fills clockwise or back from the top as the station works; the ring below
    // it stays whole as the measure.
    refill.setFill(eng::FillMethod::Radial360, eng::FillOrigin::Top, 0.f);
    // A faint full ring shows how far the fill has to go; the caption says what fills.
    eng::ui::image(w, refill.object(), "Track", eng::Anchors::stretch(), {0, 0}, {0, 0},
                   {1, 1, 1, 0.22f}, "ring")
        .setRaycastTarget(false);
    auto& refillCaption = eng::ui::label(w, refill.object(), "Caption", eng::Anchors::stretch(),
                                         {0, 0}, {0, 0}, "AMMO", 18);
    refillCaption.setBold(true);
    refillCaption.object().add<eng::Shadow>();
    gm.RefillCircle = &refill;
    auto& charging =
        eng::ui::element(w, hud, "chargingHUD", eng::Anchors::top(), {0, -100}, {420, 26});
    eng::ui::image(w, charging, "Track", eng::Anchors::stretch(), {0, 0}, {8, 8}, {0, 0, 0, 0.55f});
    auto& chargeStatus = eng::ui::image(w, charging, "ChargeStatus", eng::Anchors::stretch(),
                                        {0, 0}, {0, 0}, {0.35f, 0.9f, 1.f, 0.95f});
    eng::ui::label(w, charging, "Caption", eng::Anchors::top(), {0, 24}, {420, 30},
                   "CHARGING THE CELL", 22)
        .setBold(true);
    chargeStatus.setFill(eng::FillMethod::Horizontal, eng::FillOrigin::Left, 0.f);
    charging.setActive(false);
    gm.chargingHUD = &charging;
    gm.ChargeStatus = &chargeStatus;
    auto& collect = eng::ui::label(w, hud, "CollectText", eng::Anchors::top(), {0, -130}, {500, 40},
                                   "Collect the cell!", 28);
    collect.object().setActive(false);
    gm.CollectText = &collect.object();
}

void helpPanels(eng::World& w, eng::Object& game, GameManager& gm) {
    // Help panels; the shooting and weapon-switch helps close with a tap on them. Each marks
    // the side of the screen its control is on.
    struct HelpPanel {
        const char* name;
        const char* text;
        const char* closeOp; // nullptr: no close control
        // The handle in the GameManager that receives the finished panel, so one loop can serve
        // four separate fields.
        eng::Handle<eng::Object>* field;
        bool right;
    };
    const HelpPanel helps[] = {
        {"Help1", "Drag on the right to look around", nullptr, &gm.Help1, true},
        {"Help2", "Use the stick to move", nullptr, &gm.Help2, false},
        {"Help3", "Press FIRE to shoot", "hideShootHelp", &gm.Help3, true},
        {"Help4", "Tap SWITCH to change weapon", "hideSwitchHelp", &gm.Help4, true},
    };
    for (const HelpPanel& hp : helps) {
        auto& h = panel(w, game, hp.name, {520, 90}, {0, 0, 0, 0.6f});
        // Below the radio's place, so a lesson and the radio can show together.
        h.get<eng::RectTransform>()->setAnchoredPosition({0, 75});
        eng::ui::label(w, h, "Text", eng::Anchors::stretch(), {0, 0}, {-20, 0}, hp.text, 26);
        // The whole panel becomes the button, so there is no small target to hit. The first two
        // have no such operation and do not react to a tap.
        if (hp.closeOp) h.add<eng::Button>().onClick().add(gm, hp.closeOp);
        h.add<HelpDone>().right = hp.right;
        h.setActive(false);
        *hp.field = &h;
    }
}

void radioAndFirstHelp(eng::World& w, eng::Object& canvasMain, eng::Object& game, GameManager& gm,
                       const ThemeContent& c) {
    // The radio message typed where the help panels stand when the play view first shows, one
    // dialogue per mission with its own lines, of which the radio switches on the mission's. In
    // the first mission it waits under the first-mission help, which holds the game, and types
    // once that is tapped away; it closes by itself. Nothing on it takes a pointer, so taps
    // and drags reach the controls and the look area beneath.
    auto& tint = eng::ui::image(w, game, "Tint", eng::Anchors::center(), {0, 180}, {780, 112},
                                {0.02f, 0.05f, 0.03f, 0.55f}, "rounded");
    tint.setRounded(true);
    tint.setRaycastTarget(false);
    tint.object().setActive(false);
    auto& radioHolder = eng::ui::element(w, game, "Radio", eng::Anchors::stretch(), {0, 0}, {0, 0});
    auto& radio = radioHolder.add<MissionRadio>();
    for (std::size_t m = 0; m < c.missions.size(); ++m) {
        // The same choice that checkTheme makes when it looks for missing lines: a mission's own
        // lines win, and the theme's are used only when it has none at all.
        const auto& lines = c.missions[m].radio.empty() ? c.radio : c.missions[m].radio;
        auto& dialogue =
            panel(w, radioHolder, m == 0 ? "HelpDialogue" : "HelpDialogue" + std::to_string(m + 1),
                  {740, 84}, {0.05f, 0.12f, 0.07f, 0.85f});
        dialogue.get<eng::RectTransform>()->setAnchoredPosition({0, 180});
        dialogue.get<eng::Image>()->setRaycastTarget(false);
        auto& typed = eng::ui::label(w, dialogue, "TextMsg", eng::Anchors::stretch(), {0, 0},
                                     {-40, -12}, "", 24, {0.65f, 1.f, 0.7f, 1});
        typed.setAlignment(eng::TextAlignment::Left);
        auto& writer = dialogue.add<TypeWriter>();
        writer.letterPause = 0.03f;
        writer.TextMsg = &typed;
        // All dialogues share the one tint behind them, which is why it is made before the loop
        // and not under any of them.
        writer.Tint = &tint.object();
        writer.autoClose = true;
        writer.AllMessages = lines;
        dialogue.setActive(false);
        // Each mission gets a dialogue, even one with no lines, so that a mission's index is also
        // its dialogue's index.
        radio.Dialogues.emplace_back(&dialogue);
    }
    // Copies the handle that helpPanels() has just stored; called before that function, this would
    // copy an empty one.
    gm.Level1Help = gm.Help1;
    auto& newHelp = panel(w, canvasMain, "NewHelp", {640, 200}, {0, 0, 0, 0.7f});
    eng::ui::label(w, newHelp, "Text", eng::Anchors::stretch(), {0, 10}, {-30, -30},
                   "Drag to aim, hold FIRE to shoot.\nTap anywhere to start.", 28);
    newHelp.setActive(false);
    gm.NewHelp = &newHelp;
}

void briefing(eng::World& w, eng::Object& canvasMain, GameManager& gm) {
    auto& brief = panel(w, canvasMain, "MissionObjects", {760, 380}, {0.08f, 0.1f, 0.13f, 0.92f});
    eng::ui::label(w, brief, "Title", eng::Anchors::top(), {0, -45}, {700, 50}, "MISSION", 38,
                   {0.95f, 0.8f, 0.3f, 1})
        .setBold(true);
    auto& text = eng::ui::label(w, brief, "MissionTextHUD", eng::Anchors::center(), {0, 40},
                                {680, 160}, "", 28);
    gm.MissionTextHUD = &text;
    // Every panel control a thumb's width high.
    opButton(w, brief, eng::Anchors::bottom(), {0, 75}, {260, kMinControl}, {0.2f, 0.55f, 0.25f, 1},
             gm, "ShowMission", "ShowMission", false, "START");
    if (eng::Object* b = brief.find("ShowMission"))
        if (eng::Object* t = b->find("Text")) t->get<eng::Label>()->setFontSize(34);
    // Unlike the pause and revive panels, this one is not switched off: the scene opens with it.
    // Its text stays empty here, while controller() has given the GameManager the briefings.
    gm.MissionObjects = &brief;
}

void pausePanel(eng::World& w, eng::Object& canvasMain, GameManager& gm) {
    // The ways on and out in a row, the look settings under them; every control a thumb's
    // width high.
    auto& pause = panel(w, canvasMain, "PausePanel", {720, 440}, {0.08f, 0.1f, 0.13f, 0.94f});
    eng::ui::label(w, pause, "Title", eng::Anchors::top(), {0, -50}, {480, 50}, "PAUSED", 40)
        .setBold(true);
    const eng::Vec2 size{200, kMinControl};
    opButton(w, pause, eng::Anchors::center(), {-215, 20}, size, {0.2f, 0.55f, 0.25f, 1}, gm,
             "Resume", "PauseGame", false, "RESUME");
    opButton(w, pause, eng::Anchors::center(), {0, 20}, size, {0.25f, 0.4f, 0.65f, 1}, gm, "Replay",
             "Replay", {}, "REPLAY");
    opButton(w, pause, eng::Anchors::center(), {215, 20}, size, {0.55f, 0.25f, 0.2f, 1}, gm, "Home",
             "Home", {}, "HOME");
    // The buttons are looked up again by the names given above, and each step checks for null, so
    // a renamed button would quietly keep the smaller type.
    for (const char* name : {"Resume", "Replay", "Home"})
        if (eng::Object* b = pause.find(name))
            if (eng::Object* t = b->find("Text")) t->get<eng::Label>()->setFontSize(32);
    buildLookSettings(w, pause, {0, -125});
    pause.setActive(false);
    gm.PausePanel = &pause;
}

// The revive offer over a dark overlay.
void revivePanel(eng::World& w, eng::Object& canvasMain, GameManager& gm) {
    auto& fade = eng::ui::image(w, canvasMain, "FadeImage", eng::Anchors::stretch(), {0, 0}, {0, 0},
                                {0.25f, 0, 0, 0.6f});
    gm.FadeImage = &fade;
    auto& save = panel(w, canvasMain, "SavePopUp", {600, 340}, {0.08f, 0.1f, 0.13f, 0.95f});
    eng::ui::label(w, save, "Title", eng::Anchors::top(), {0, -55}, {560, 50}, "YOU ARE DOWN", 40,
                   {0.95f, 0.35f, 0.3f, 1})
        .setBold(true);
    eng::ui::label(w, save, "Text", eng::Anchors::center(), {0, 20}, {540, 60},
                   "Watch a short video to get back up and finish the job?", 24);
    // Reviving takes a rewarded video; the text says so before the player taps.
    opButton(w, save, eng::Anchors::bottom(), {-130, 75}, {220, kMinControl},
             {0.2f, 0.55f, 0.25f, 1}, gm, "saveAndResume", "saveAndResume", {}, "REVIVE");
    opButton(w, save, eng::Anchors::bottom(), {130, 75}, {220, kMinControl},
             {0.55f, 0.25f, 0.2f, 1}, gm, "LetHimDie", "LetHimDie", {}, "GIVE UP");
    for (const char* name : {"saveAndResume", "LetHimDie"})
        if (eng::Object* b = save.find(name))
            if (eng::Object* t = b->find("Text")) t->get<eng::Label>()->setFontSize(32);
    save.setActive(false);
    gm.SavePopUp = &save;
}

// The banner of a won mission, the templates, and the page shown while leaving.
void banners(eng::World& w, eng::Object& canvasMain, GameManager& gm) {
    auto& complete =
        panel(w, canvasMain, "MissionCompleteObj", {700, 140}, {0.1f, 0.35f, 0.15f, 0.9f});
    eng::ui::label(w, complete, "Text", eng::Anchors::stretch(), {0, 0}, {0, 0}, "MISSION COMPLETE",
                   54, {1, 0.95f, 0.6f, 1})
        .setBold(true);
    complete.setActive(false);
    gm.MissionCompleteObj = &complete;

    // Templates: the pop-up text and the enemy indicator are copied, never shown themselves.
    auto& pop = eng::ui::label(w, canvasMain, "PopUpTextRef", eng::Anchors::center(), {0, 120},
                               {500, 60}, "", 40, {1, 0.85f, 0.25f, 1});
    pop.setBold(true);
    pop.object().add<eng::Shadow>();
    pop.object().setActive(false);
    gm.PopUpTextRef = &pop;

    // Opaque, over the full canvas and made after the other panels, so it covers them once it is
    // switched on.
    auto& loading = eng::ui::image(w, canvasMain, "Loadingpage", eng::Anchors::stretch(), {0, 0},
                                   {0, 0}, {0.05f, 0.06f, 0.08f, 1});
    eng::ui::label(w, loading.object(), "Text", eng::Anchors::center(), {0, 0}, {600, 80},
                   "LOADING...", 44)
        .setBold(true);
    loading.object().setActive(false);
    gm.Loadingpage = &loading.object();
}

// Hit marks, wounds, low health and the reload cue, on a canvas of their own beneath the
// mission's interface, so the controls and panels stay on top of them.
CombatHUD& combatFeedback(eng::World& w) {
    auto& o = eng::ui::canvas(w, "CombatHUD", 0);
    o.add<eng::AudioSource>();
    auto& hud = o.add<CombatHUD>();
    hud.hitClip = w.audio().clip(std::string(sound::hitMarker));
    hud.headClip = w.audio().clip(std::string(sound::headShotMarker));
    hud.killClip = w.audio().clip(std::string(sound::killMarker));
    hud.heartbeatClip = w.audio().clip(std::string(sound::heartbeat));
    return hud;
}

// Back in a mission: the topmost panel answers first (the revive offer is declined, the pause
// panel resumes, the briefing starts the mission); in play it pauses. Nothing while the
// first-mission card waits for a tap, the mission ending plays out or the loading page is up.
void backKey(eng::World& w) {
    // Steps are listed in order of priority and name objects by path. A step with two paths gives
    // the panel to look for and the button to press in its place; one with a single path takes the
    // key and does nothing. Renaming a panel or button without changing these strings breaks the
    // key without an error.
    parts::backKey(w, "Loadingpage")
        .then("SavePopUp", "SavePopUp/LetHimDie")
        .then("PausePanel", "PausePanel/Resume")
        .then("MissionObjects", "MissionObjects/ShowMission")
        .then("NewHelp")
        .then("MissionCompleteObj")
        .then("HUD/PauseGame", "HUD/PauseGame");
}

// Builds the interface and fills the GameManager's handles as it goes. The order carries meaning
// in places: the combat readout borrows icons that readouts() makes, the radio's part needs Help1
// from helpPanels(), and controller() needs gm.HUD afterwards. Objects made later under one parent
// are drawn on top of earlier ones.
void interface(ThemeBuild& b, GameManager& gm) {
    eng::World& w = b.w;
    CombatHUD& combat = combatFeedback(w);
    auto& canvasMain = eng::ui::canvas(w, "CanvasMain", 1);
    gm.CanvasMain = &canvasMain;
    // The kit's registry copies the template for every character; the controller hands it over.
    w.registerTemplate("EnemyIndicator", enemyIndicator);
    // Besides the registered template, the GameManager gets a hidden copy on its canvas as its own
    // reference.
    auto& indicator = enemyIndicator(w);
    indicator.setParent(&canvasMain, false);
    indicator.setActive(false);
    gm.EnemyIndicator = &indicator;

    // In-game interface: health, ammunition, pause, zoom, objective controls.
    auto& game =
        eng::ui::element(w, canvasMain, "GameCanvas", eng::Anchors::stretch(), {0, 0}, {0, 0});
    gm.GameCanvas = &game;
    // Made before the HUD so the controls stay on top of it.
    buildScopeView(w, game, gm);
    auto& hud = eng::ui::element(w, game, "HUD", eng::Anchors::stretch(), {0, 0}, {0, 0});
    gm.HUD = &hud;

    readouts(w, hud, gm);
    // Only valid after readouts(), which fills both handles.
    combat.weaponIcon = gm.curwepIcon;
    combat.nextWeaponIcon = gm.nextwepIcon;
    objectiveControls(w, hud, gm);
    helpPanels(w, game, gm);
    radioAndFirstHelp(w, canvasMain, game, gm, *b.c);
    briefing(w, canvasMain, gm);
    pausePanel(w, canvasMain, gm);
    revivePanel(w, canvasMain, gm);
    banners(w, canvasMain, gm);
    backKey(w);
}

// Joins what the earlier slices left in ThemeBuild: the player, markers, level objects and people
// all have to exist before this runs. It also builds the interface, and after that the controls,
// which hang on the HUD made there.
void controller(ThemeBuild& b) {
    auto& o = b.w.create("GameManager");
    auto& gm = o.add<GameManager>();
    for (const auto& mc : b.c->missions)
        gm.MissionTexts.push_back(mc.briefing);
    gm.Player = b.player;
    gm.PlayerPos = b.markers;
    // Completes what powerCell() could not do, as the player did not exist then.
    if (b.cellArrow)
        if (auto* dm = b.cellArrow->get<DirectionManager>()) dm->Player = b.player;
    for (std::size_t m = 0; m < b.levelRoots.size(); ++m) {
        gm.Levels.emplace_back(b.levelRoots[m]);
        gm.LevelMissions.emplace_back(b.levelObjects[m]);
        gm.LevelChars.emplace_back(b.levelChars[m]);
        // Every direct child of Chars becomes a mission target, civilians as well as soldiers.
        // Helpers such as spawners therefore must not be put there.
        for (auto& ch : b.levelChars[m]->children())
            gm.MissionTargets.emplace_back(ch.get());
    }
    interface(b, gm);
    // The controls drive the player through its InputControl, so without one they are not built
    // and the zoom button stays unset.
    if (auto* bridge = b.player ? b.player->get<InputControl>() : nullptr) {
        MissionControls mc = buildMissionControls(b.w, *gm.HUD, *bridge, gm);
        gm.ZoomBtn = mc.zoom;
    }
}

void player(ThemeBuild& b) {
    // Needs at least one mission, which checkTheme ensures by asking for exactly five. The player
    // is made at the first one's start; the markers hold the places for the others.
    const auto& first = b.c->missions.front();
    auto& fps = kits::FpsPlayer::create(b.w, first.playerPosition.value_or(V(0)));
    fps.hurtSound = b.w.audio().clip(std::string(sound::hurt));
    b.player = &fps.object();
    if (auto* inv = b.player->get<kits::WeaponInventory>()) equipInventory(*inv);
    b.player->add<InputControl>();
}

// The theme's ambient loop and its weather. A loop the sounds do not hold is reported and the
// desert wind plays in its place, so the mission still has its air.
void atmosphere(ThemeBuild& b) {
    const ThemeContent& c = *b.c;
    if (!c.ambientSound.empty()) {
        eng::ClipRef clip = b.w.audio().clip(c.ambientSound);
        // Looks at the whole list of clips first: when no sound is loaded at all, the missing name
        // is not the table's mistake, so nothing is reported and no replacement is looked up.
        if (!clip && !b.w.audio().clips().empty()) {
            b.w.log().warning("Content " + c.name +
                              " mission 0 field ambientSound: no clip named \"" + c.ambientSound +
                              "\"; the desert wind plays instead");
            clip = b.w.audio().clip(std::string(sound::desertAmbient));
        }
        auto& o = b.w.create("Ambience");
        auto& src = o.add<eng::AudioSource>();
        src.clip = clip;
        src.loop = true;
        src.volume = 0.55f;
        // The source is made even without a clip but then does not try to play.
        src.playOnAwake = clip != nullptr;
    }
    // For rain, `flakes` is the number of drops. Only one of the two components is made, and
    // neither when the count is 0.
    if (c.weather.flakes > 0 && c.weather.kind == Weather::Kind::Rain) {
        auto& o = b.w.create("Rainfall");
        auto& rain = o.add<Rainfall>();
        rain.drops = c.weather.flakes;
        rain.radius = c.weather.radius;
        rain.height = c.weather.height;
        rain.fallSpeed = c.weather.fallSpeed;
        rain.color = c.weather.color;
        // Both pointers are copied now, so this slice has to follow missions(), which makes the
        // camera, and player().
        rain.follow = {b.levelCamera, b.player};
    } else if (c.weather.flakes > 0) {
        auto& o = b.w.create("Snowfall");
        auto& snow = o.add<Snowfall>();
        snow.flakes = c.weather.flakes;
        snow.radius = c.weather.radius;
        snow.height = c.weather.height;
        snow.fallSpeed = c.weather.fallSpeed;
        snow.color = c.weather.color;
        snow.follow = {b.levelCamera, b.player};
    }
}

} // namespace

// Makes a varied row without a random draw: widths, heights, colors and cladding run through their
// lists at different paces, so equal houses do not stand in step. The last facade may reach past
// `length`; buildings() trims it to the street.
std::vector<Facade> facadeCycle(float length, const std::vector<float>& widths,
                                const std::vector<float>& heights, int colors, int alternateEvery) {
    std::vector<Facade> out;
    if (widths.empty() || heights.empty()) return out;
    float z = 0;
    for (std::size_t i = 0; z < length; ++i) {
        Facade f;
        // At least 1 m, so z grows each round and the loop ends even when a list holds a 0.
        f.width = std::max(widths[i % widths.size()], 1.f);
        // Steps of 7 jump about in the list, and the second term shifts the pattern by one each
        // time the list has been used up. With four heights the indices run 0, 3, 2, 1 and then 1,
        // 0, 3, 2.
        f.height = heights[(i * 7 + i / heights.size()) % heights.size()];
        // Counts from 1, in effect: with 3, the facades at i = 2, 5 and 8 are alternates. At 0 or
        // below there are none, and the test comes first, so the remainder never divides by 0.
        f.alternate = alternateEvery > 0 && i % static_cast<std::size_t>(alternateEvery) ==
                                                static_cast<std::size_t>(alternateEvery - 1);
        f.color = colors > 0 ? static_cast<int>((i * 5 + 1) % static_cast<std::size_t>(colors)) : 0;
        out.push_back(f);
        z += f.width;
    }
    return out;
}

std::vector<V> pavementLoop(float x, float z0, float z1, float kerb) {
    const float s = x < 0 ? -1.f : 1.f;
    // Up along the given line, 1.6 m outwards, and back, so a walker on it passes both ways beside
    // itself. For x = -9 from z 10 to 40 the corners are (-9, 10), (-9, 40), (-10.6, 40) and
    // (-10.6, 10). The last leg back to the start exists only on a closed path.
    return {V(x, kerb, z0), V(x, kerb, z1), V(x + s * 1.6f, kerb, z1), V(x + s * 1.6f, kerb, z0)};
}

// --- checking a table ---

std::vector<ContentProblem> checkTheme(ThemeContent& c) {
    // Collects everything that is wrong in one pass and mends what it can in the table itself,
    // which is why it takes a reference that is not const. A fatal problem is left as it is; most
    // of the others are replaced by a value the builders can work with.
    std::vector<ContentProblem> out;
    // Mission 0 stands for the theme as a whole; missions count from 1 in the messages.
    auto problem = [&](int mission, std::string field, std::string what, bool fatal) {
        out.push_back({mission, std::move(field), std::move(what), fatal});
    };
    if (c.name.empty()) problem(0, "name", "the theme has no scene name", true);
    if (c.ground.end <= c.ground.start)
        problem(0, "ground", "the street ends before it starts", true);
    if (c.missions.size() != 5)
        problem(0, "missions",
                "a theme holds 5 missions, this one " + std::to_string(c.missions.size()), true);
    for (std::size_t i = 0; i < c.missions.size(); ++i) {
        MissionContent& mc = c.missions[i];
        const int m = static_cast<int>(i) + 1;
        if (!mc.playerPosition) problem(m, "playerPosition", "no start position", true);
        // Soldiers all count as hostile, and walkers are added when they say so. The total is what
        // the kill target is measured against further down.
        int hostiles = static_cast<int>(mc.soldiers.size());
        for (WalkerPlacement& wp : mc.walkers) {
            if (wp.hostile()) ++hostiles;
            if (wp.path.empty()) {
                problem(m, "walkers.path", "a walker without a path", true);
            } else if (wp.path.size() == 1) {
                problem(m, "walkers.path", "a path of one point: the walker stands there", false);
                // A single point gives nothing to walk to or to loop over, so the path is opened
                // and the speed set to 0.
                wp.closed = false;
                wp.walkSpeed = 0;
            }
        }
        // Raised before the comparison with the hostiles, so a mission without any always gets as
        // far as the check for a cell below.
        if (mc.targetKills < 1) {
            problem(m, "targetKills", "a kill target below 1 becomes 1", false);
            mc.targetKills = 1;
        }
        // A target of 8 with five hostiles placed is lowered to 5, or the mission could not be
        // won. With no hostile placed it is fatal, unless the mission has a cell; then the target
        // is left alone.
        if (mc.targetKills > hostiles) {
            if (hostiles == 0 && !mc.cell) {
                problem(m, "targetKills", "no hostile is placed and there is no cell", true);
            } else if (hostiles > 0) {
                problem(m, "targetKills",
                        "kill target " + std::to_string(mc.targetKills) + " above the " +
                            std::to_string(hostiles) + " hostiles placed: lowered to them",
                        false);
                mc.targetKills = hostiles;
            }
        }
        if (mc.cell) {
            CellObjective& cell = *mc.cell;
            if (cell.spawnPoints.empty()) {
                problem(m, "cell.spawnPoints",
                        "a spawner with no spawn points: they come from round the cell", false);
                // Two points 8 m to either side of the cell and 14 m further along z, which is up
                // the street.
                for (float dx : {-8.f, 8.f})
                    cell.spawnPoints.push_back(cell.position + V(dx, 0, 14));
            }
            if (cell.chargeTime <= 0) {
                problem(m, "cell.chargeTime", "a charge time of 0 or less becomes 45 s", false);
                cell.chargeTime = 45.f;
            }
            // A negative count becomes 0 without a message.
            if (cell.spawnCount < 0) cell.spawnCount = 0;
        }
        if (mc.briefing.empty()) problem(m, "briefing", "no briefing text", false);
    }
    for (std::size_t m = 0; m < c.missions.size(); ++m) {
        const auto& mc = c.missions[m];
        const int n = static_cast<int>(m) + 1;
        // Judges the lines the mission will really use, so a theme-wide line about civilians is
        // reported for each mission that has none and does not bring lines of its own.
        const auto& lines = mc.radio.empty() ? c.radio : mc.radio;
        if (lines.empty()) problem(n, "radio", "no radio lines: the radio stays quiet", false);
        const bool civilians = std::any_of(mc.walkers.begin(), mc.walkers.end(),
                                           [](const WalkerPlacement& wp) { return !wp.hostile(); });
        // The first letter is left out so that the search finds the word with a capital and
        // without.
        const bool spoken = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("ivilian") != std::string::npos;
        });
        if (spoken && !civilians)
            problem(n, "radio", "the radio warns of civilians the mission does not have", false);
    }
    return out;
}

std::string describe(const ThemeContent& c, const ContentProblem& p) {
    // A full line reads: Content Theme1 mission 2 field briefing: no briefing text.
    return "Content " + (c.name.empty() ? std::string("(unnamed)") : c.name) + " mission " +
           std::to_string(p.mission) + " field " + p.field + ": " + p.what +
           (p.fatal ? " (the theme is not available)" : "");
}

// Takes the table by value because the check repairs it in place. All problems are logged before
// the answer is given, so an author sees the whole list at once; if any was fatal, false is
// returned and no scene is registered.
bool registerTheme(eng::World& world, ThemeContent content) {
    bool playable = true;
    for (const ContentProblem& p : checkTheme(content)) {
        if (p.fatal) {
            world.log().error(describe(content, p));
            playable = false;
        } else {
            world.log().warning(describe(content, p));
        }
    }
    if (!playable) return false;
    // From here on the table is shared and const. The repairs above have to be finished by now,
    // and each build of the scene reads this same copy.
    auto shared = std::make_shared<const ThemeContent>(std::move(content));
    const std::string name = shared->name;
    world.registerScene(name, [shared](eng::SceneBuild& build) { buildTheme(build, shared); });
    return true;
}

// Splits the build into slices that hold the shared state through a shared pointer, so it lives
// until the last of them is gone, even after this function has returned. The order in which they
// are added is the order the later ones depend on.
void buildTheme(eng::SceneBuild& build, std::shared_ptr<const ThemeContent> content) {
    auto b = std::make_shared<ThemeBuild>(build.world(), std::move(content));
    build.slice([b] {
        // Called for its effect and not its result, before ground() adds the first colliders of
        // the scene.
        physics::PhysicsWorld::of(b->w);
        light(*b);
        ground(*b);
    });
    // One slice for each row of buildings keeps any single slice small. The lambda takes the index
    // by value, since the loop variable is gone by the time it runs.
    for (std::size_t r = 0; r < b->c->buildings.size(); ++r)
        build.slice([b, r] { buildings(*b, b->c->buildings[r]); });
    build.slice([b] { props(*b); });
    build.slice([b] { missions(*b); });
    build.slice([b] { player(*b); });
    // The same two conditions atmosphere() tests inside, checked here so that a theme with neither
    // sound nor weather has no empty slice.
    if (!b->c->ambientSound.empty() || b->c->weather.flakes > 0)
        build.slice([b] { atmosphere(*b); });
    build.slice([b] { controller(*b); });
}

} // namespace scenes
