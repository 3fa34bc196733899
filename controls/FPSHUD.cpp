#include "FPSHUD.h"

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/RunLong.h"
#include "engine/World.h"

#include <fmt/format.h>

eng::InstanceSlot<FPSHUD> FPSHUD::instance;

void FPSHUD::awake() {
    if (!eng::keepFirstForTheRun(instance, *this)) return;
}

void FPSHUD::onDestroy() {
    instance.release(*this);
}

// Interface graphics are drawn only beneath a canvas root, so a readout whose object is that
// root carries its label one level down.
eng::Label* FPSHUD::findLabel() const {
    if (auto* l = object().get<eng::Label>()) return l;
    return object().getInChildren<eng::Label>();
}

void FPSHUD::start() {
    eng::Label* l = findLabel();
    if (!l) {
        world().log().info("FPSHUD needs a text label on its object");
        setEnabled(false);
        return;
    }
    label_ = l;
    setShown(shown);
}

void FPSHUD::restartInterval() {
    accum = 0.f;
    frames = 0;
    timeleft = updateInterval;
}

void FPSHUD::setShown(bool on) {
    shown = on;
    if (eng::Label* l = label_.get()) l->setEnabled(on);
    // Frames counted before a hidden spell say nothing about the frames after it.
    restartInterval();
}

std::string FPSHUD::format(float fps) {
    return fmt::format("{:.2f} FPS", fps);
}

eng::Color FPSHUD::colorFor(float fps) {
    if (fps >= kGreenFrom) return kGreen;
    if (fps < kRedBelow) return kRed;
    return kWhite;
}

void FPSHUD::update() {
    eng::World& w = world();
    if (!toggleKey.empty() && w.input().getKeyDown(toggleKey)) setShown(!shown);
    if (!shown) return;

    if (logTimeScale) w.log().info(fmt::format("{}", w.timeScale()));
    const float dt = w.time().deltaTime;
    timeleft -= dt;
    // Frozen time has no scaled frame length to divide by; such frames add nothing.
    if (dt > 0.f) {
        accum += w.timeScale() / dt;
        ++frames;
    }
    if (timeleft > 0.f || frames == 0) return;

    const float fps = accum / static_cast<float>(frames);
    label_->setText(format(fps));
    label_->setColor(colorFor(fps));
    // Slow spells start a fresh interval too, so the figure recovers as soon as the game does.
    restartInterval();
}
