/*
 * Builds the whole scene in code: first the camera, ground, boxes and figure, then the probe with
 * its audio source, and last the canvas, whose controls are tied to the probe by operation name.
 * The probe has to exist before buildCanvas() runs, because the controls take it as their target.
 * In return buildCanvas() hands the probe the two labels in which it shows its counts.
 */
#include "DeviceCheck.h"

#include "ButtonShortcut.h"
#include "DeviceProbe.h"
#include "ScreenParts.h"

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/Humanoid.h"

namespace scenes {

namespace {

using eng::Anchors;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

void buildView(eng::World& w) {
    auto& cam = w.create("MainCamera");
    cam.setTag("MainCamera");
    cam.add<eng::Camera>(60.f);
    cam.setPosition(Vec3(0, 1.9f, -6.5f));
    cam.lookAt(Vec3(0, 1.2f, 1.5f));

    auto& ground = w.create("Ground");
    eng::MeshRenderer::Material grass;
    grass.texture = "grass";
    grass.color = Color{0.55f, 0.75f, 0.45f, 1};
    grass.textureScale = Vec2(0.5f);
    grass.metricUv = true;
    ground.add<eng::MeshRenderer>(eng::Mesh::plane(Vec2(60, 60)), grass).castsShadows = false;

    struct BoxSpec {
        const char* name;
        Vec3 position, size;
        const char* texture;
        Color color;
        float heading;
    };
    // Each box's y is half its height, so it stands on the ground at y = 0: the wall is 2.5 high
    // and sits at 1.25. A changed height needs a new y as well.
    const BoxSpec boxes[] = {
        {"Crate", {-2.6f, 0.5f, 1.5f}, {1, 1, 1}, "wood", {0.85f, 0.65f, 0.42f, 1}, 20},
        {"Wall", {0.5f, 1.25f, 5.f}, {6, 2.5f, 0.4f}, "brick", {0.80f, 0.45f, 0.35f, 1}, 0},
        {"Locker", {3.2f, 0.9f, 2.f}, {0.8f, 1.8f, 0.6f}, "metal", {0.55f, 0.60f, 0.66f, 1}, -15},
    };
    for (const auto& b : boxes) {
        auto& o = w.create(b.name);
        eng::MeshRenderer::Material m;
        m.texture = b.texture;
        m.color = b.color;
        m.metricUv = true;
        o.add<eng::MeshRenderer>(eng::Mesh::box(b.size), m);
        o.setPosition(b.position);
        o.setEulerAngles(Vec3(0, b.heading, 0));
    }
    auto figure = kits::Humanoid::build(w, nullptr);
    figure.root->setPosition(Vec3(0.4f, 0, 1.6f));
    // A heading of 180 would face straight back along -z, toward the camera's side; 160 keeps the
    // front in view at a slight angle.
    figure.root->setEulerAngles(Vec3(0, 160, 0));
}

void buildCanvas(eng::World& w, DeviceProbe& probe) {
    auto& canvas = eng::ui::canvas(w, "Canvas");
    const Anchors corner = Anchors::bottomLeft();

    // Has to be created before Fire to be drawn beneath it. Reload covers x 140 to 460 and y 100
    // to 240, Fire x 300 to 620 and y 160 to 300, so they share the patch from (300, 160) to (460,
    // 240), where a touch must go to one of the two.
    auto& reload = parts::button(w, canvas, corner, {300, 170}, {320, 140},
                                 Color{0.15f, 0.35f, 0.85f, 1}, probe, "Reload", "Reload");
    auto& fire = parts::button(w, canvas, corner, {460, 230}, {320, 140},
                               Color{0.85f, 0.15f, 0.12f, 1}, probe, "Fire", "Fire");
    (void)reload;
    // No button is given, so the shortcut's awake() takes the one on its own object; it therefore
    // has to be added to the Fire button's object and nowhere else.
    fire.object().add<ButtonShortcut>("Fire");

    auto& counts = eng::ui::image(w, canvas, "Counts", Anchors::topLeft(), {190, -70}, {340, 110},
                                  Color{0, 0, 0, 0.55f});
    // The panel is only a backdrop for the counts, so it is kept out of touch picking.
    counts.setRaycastTarget(false);
    probe.FireCount = &eng::ui::label(w, counts.object(), "FireCount", Anchors::at({0.5f, 0.75f}),
                                      {0, 0}, {320, 44}, "Fire: 0", 30);
    probe.ReloadCount =
        &eng::ui::label(w, counts.object(), "ReloadCount", Anchors::at({0.5f, 0.25f}), {0, 0},
                        {320, 44}, "Reload: 0", 30);

    // Volume slider: a track, a fill that follows the value, and a handle.
    auto& track = eng::ui::image(w, canvas, "Volume", corner, {1000, 200}, {360, 36},
                                 Color{0.2f, 0.2f, 0.24f, 1});
    // The slider runs from 0 to 1 and starts at 1, which agrees with the full fill given below.
    auto& slider = track.object().add<eng::Slider>(0.f, 1.f, 1.f);
    auto& fill = eng::ui::image(w, track.object(), "Fill", Anchors::stretch(), {0, 0}, {-8, -8},
                                Color{0.95f, 0.75f, 0.2f, 1});
    fill.setFill(eng::FillMethod::Horizontal, eng::FillOrigin::Left, 1.f);
    // Fill and handle lie over the track but take no touches themselves, leaving them to the
    // track's object, which holds the slider.
    fill.setRaycastTarget(false);
    auto& handle = eng::ui::image(w, track.object(), "Handle", Anchors::left(), {0, 0}, {28, 56},
                                  Color{1, 1, 1, 1});
    handle.setRaycastTarget(false);
    slider.setFill(&fill);
    slider.setHandle(&handle.object());
    // The name must match one the probe registers in its constructor; the same goes for "Mute"
    // below.
    slider.onValueChanged().add(probe, "Volume");
    eng::ui::label(w, canvas, "VolumeCaption", corner, {1000, 245}, {360, 40}, "Volume", 26);

    auto& box = eng::ui::image(w, canvas, "Mute", corner, {1000, 120}, {48, 48},
                               Color{0.92f, 0.92f, 0.92f, 1});
    auto& toggle = box.object().add<eng::Toggle>(false);
    auto& check = eng::ui::image(w, box.object(), "Checkmark", Anchors::stretch(), {0, 0},
                                 {-14, -14}, Color{0.1f, 0.6f, 0.2f, 1});
    check.setRaycastTarget(false);
    toggle.setGraphic(&check);
    toggle.onValueChanged().add(probe, "Mute");
    eng::ui::label(w, canvas, "MuteCaption", corner, {1110, 120}, {140, 40}, "Mute", 26);

    eng::ui::label(w, canvas, "Title", Anchors::top(), {0, -30}, {900, 44}, "Device check", 30);
}

} // namespace

void buildDeviceCheck(eng::SceneBuild& build) {
    eng::World& w = build.world();
    buildView(w);
    auto& probeObject = w.create("DeviceProbe");
    auto& probe = probeObject.add<DeviceProbe>();
    // The source sits on the probe's own object. The Mute toggle silences just this source, while
    // the Volume slider sets the volume of the world's audio.
    probe.Speaker = &probeObject.add<eng::AudioSource>();
    buildCanvas(w, probe);
}

} // namespace scenes
