// The content table of a theme scene: its light and sky, the ground of its street, the rows of
// buildings on both sides, the props along it, its ambient loop and radio lines, and its five
// missions. The theme kit (ThemeKit.h) builds a scene from one of these; a new theme is a new
// table. Values a table leaves unset (a car's paint, a civilian's shirt) are drawn from the
// world's seeded generator when the scene is built.
#pragma once

#include "Missions.h"

#include "engine/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace scenes {

// A surface of the ground or a building: its tint, the generated texture on it and how many
// times that texture repeats a metre (0: stretched once over the face).
struct Surface {
    eng::Color color{1, 1, 1, 1};
    std::string texture = "white";
    float tilesPerMetre = 0;
};

struct ThemeLook {
    eng::Vec3 sunDirection{-0.45f, -0.85f, 0.3f}; // normalised when applied
    eng::Color sunColor{1, 1, 1, 1};
    float sunIntensity = 1;
    eng::Color ambient{0.5f, 0.5f, 0.5f, 1};
    eng::Color sky{0.4f, 0.6f, 0.88f, 1};
    bool fog = true;
    eng::Color fogColor{0.74f, 0.8f, 0.88f, 1};
    float fogStart = 40, fogEnd = 200;
};

// The street every theme is laid along, in z from `start` to `end`: a road, lines painted on
// it, a raised walk and a kerb on each side, walls across both ends and an open field (land
// or water) under it all.
struct StreetGround {
    float start = -60, end = 150;
    float roadWidth = 14;
    float edgeLineX = 6.6f, kerbX = 7.1f; // from the centre line
    float pavementX = 9.6f, pavementWidth = 5.f;
    Surface road, dash, edgeLine, pavement, kerb, endWall, field;
    bool dashes = true;    // a dashed centre line
    bool edgeLines = true; // a line along each edge of the road
    float fieldSize = 400;
    float fieldScroll = 0; // texture scroll of the field a second (moving water), 0: still
    // More town beyond each end wall, so the street does not end against the sky: plain blocks
    // (no collision, no shadow) scattered over `depth` metres behind the wall, each in a color
    // of the palette, clad in `wall` (a "window" wall gets a window a bay and a storey).
    struct Skyline {
        int blocks = 0; // at each end; 0: none
        float minHeight = 12, maxHeight = 30;
        float minWidth = 8, maxWidth = 16;
        float depth = 70;
        float spread = 1.6f; // across, as a share of the wall's width
        Surface wall{{1, 1, 1, 1}, "window", 0};
        std::vector<eng::Color> palette;
        // Shares of the blocks drawn round (upright cylinders: tanks, stacks) and as domes
        // (half spheres sunk in the field: hills, crowns of trees); the rest are boxes.
        float roundShare = 0, domeShare = 0;
        // Shown at their own color, not lit by the sun: lit windows in a night town.
        bool glowing = false;
    } skyline;
};

// One building of a row, from the street's start onwards.
struct Facade {
    float width = 12; // along the street; the last one is cut at the street's end
    float height = 9;
    bool alternate = false; // clad in the row's alternate surface instead of its wall
    int color = 0;          // index into the row's palette (wraps)
};

// A row of buildings standing back from one side of the street. Either the facades are listed,
// or `generated` of them are drawn from the world's generator within the row's ranges.
struct BuildingRow {
    float side = -1; // -1 west (negative x), 1 east
    std::vector<Facade> facades;
    struct Ranges {
        float minWidth = 11, maxWidth = 20;
        int minStoreys = 0, maxStoreys = 6; // storeys above the base height
        float baseHeight = 9, storey = 3.4f;
        float alternateChance = 0.3f;
    } ranges;
    bool generated = false;
    std::string namePrefix = "Building";
    float depth = 16;
    float setback = 12.1f; // from the street's centre to the building's front
    std::vector<eng::Color> palette{{1, 1, 1, 1}};
    Surface wall{{1, 1, 1, 1}, "window", 0};    // windows: one per bay and storey
    float bayWidth = 3.2f, storeyHeight = 3.4f; // of the window texture
    Surface alternate{{1, 1, 1, 1}, "brick", 0.33f};
    Surface base{{0.62f, 0.6f, 0.57f, 1}, "plaster", 0.3f}; // the ground floor band
    float baseHeight = 3.6f;                                // 0: none
    Surface roof{{0.7f, 0.68f, 0.64f, 1}, "concrete", 0};
    bool shopfronts = true;
    std::optional<eng::Color> shopfrontLight; // set: the shop windows are lit in this light
    std::vector<eng::Color> awnings;          // in turn along the row; empty: no awnings
};

// The same prop repeated along the street: at x, from z `from` while below `to`, every `step`.
struct PropRow {
    PropKind kind = PropKind::Lamp;
    float x = 0, y = 0;
    float from = 0, to = 0, step = 10;
};

// Particles falling round the player, snow or rain: how many, how far round, how fast.
struct Weather {
    enum class Kind { Snow, Rain };
    Kind kind = Kind::Snow;
    int flakes = 0; // 0: none
    float radius = 18, height = 12, fallSpeed = 1.2f;
    eng::Color color{1, 1, 1, 0.9f};
};

struct ThemeContent {
    std::string name;   // the scene's name, "Theme1", ...
    int firstLevel = 1; // the level number of mission 1 of this theme
    ThemeLook look;
    StreetGround ground;
    std::vector<BuildingRow> buildings;
    std::vector<PropRow> rows; // built before the single props
    std::vector<PropPlacement> props;
    Weather weather;
    std::string ambientSound; // a looping clip played while the mission runs ("": none)
    eng::Vec3 cameraPosition{-9, 14, -20}; // the camera over the street during the briefing
    eng::Vec3 cameraLookAt{0, 1, 40};
    // What the radio says when the play view first shows, in a mission without lines of its own.
    std::vector<std::string> radio;
    std::vector<MissionContent> missions;
};

} // namespace scenes
