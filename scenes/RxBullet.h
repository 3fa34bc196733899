// The object template "RX_Bullet": the last kill's bullet with its own camera, three brass
// shell pieces that break away with sparks and smoke, the framing presets, a trail, the
// slow-motion rush and the death sound. The character kit instantiates it by name.
#pragma once

namespace eng {
class Object;
class World;
} // namespace eng

namespace scenes {

// Depth of the bullet's camera: above the player's (0) and the level overview (1).
inline constexpr float kBulletCameraDepth = 10.f;

// Builds one copy of the template (the World calls it on each instantiate).
eng::Object& buildRxBullet(eng::World& world);

// Registers every object template the game instantiates by name.
void registerTemplates(eng::World& world);

} // namespace scenes
