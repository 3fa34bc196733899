// Desktop defaults: WASD and arrows to walk, the left mouse button or ctrl to fire, Q and E or
// the wheel to switch weapons, digits for the weapon slots, and an Xbox-style controller
// layout. Raw names follow eng::Input's convention.
#include "InputBindings.h"

namespace scenes {

namespace {

eng::Binding keys(std::vector<std::string> positive) {
    eng::Binding b;
    b.positive = std::move(positive);
    return b;
}

eng::Binding axis(std::vector<std::string> positive, std::vector<std::string> negative,
                  std::vector<std::string> analog = {}, float analogScale = 1.f) {
    eng::Binding b;
    b.positive = std::move(positive);
    b.negative = std::move(negative);
    b.analog = std::move(analog);
    b.analogScale = analogScale;
    return b;
}

std::vector<std::pair<std::string, eng::Binding>> makeTable() {
    std::vector<std::pair<std::string, eng::Binding>> t = {
        // The input bridge's named buttons and axes.
        {"Forward", keys({"w", "up"})},
        {"Back", keys({"s", "down"})},
        {"Left", keys({"a", "left"})},
        {"Right", keys({"d", "right"})},
        {"Fire", keys({"mouse 0", "left ctrl", "right ctrl", "pad right trigger"})},
        {"Fire Mode", keys({"v"})},
        {"Jump", keys({"space", "pad a"})},
        {"Crouch", keys({"c", "pad b"})},
        {"Prone", keys({"x"})},
        {"Lean Left", keys({","})},
        {"Lean Right", keys({"."})},
        {"Use", keys({"u"})},
        {"Throw Grenade", keys({"g"})},
        {"Toggle Deadzone Aiming", keys({"k"})},
        {"Melee Attack", keys({"f", "pad right stick"})},
        {"Toggle Flashlight", keys({"l"})},
        {"Holster Weapon", keys({"h"})},
        {"Drop Weapon", keys({"backspace"})},
        {"Bullet Time", keys({"b"})},
        {"Help", keys({"f1"})},
        {"Main Menu", keys({"m", "pad back"})},
        {"Pause", keys({"p", "pad start"})},
        // The system's Back: Android's Back button ("ac back") and Escape. Each screen says
        // what it does there (BackKey): a mission pauses and resumes with it.
        {"Cancel", keys({"escape", "ac back"})},
        {"Select Next Weapon", keys({"e", "pad right shoulder"})},
        {"Select Previous Weapon", keys({"q", "pad left shoulder"})},
        {"Select Next Grenade", keys({"n"})},
        // The wheel reports notches per frame; the game reads the raw count.
        {"Mouse Scroll Wheel", axis({}, {}, {"mouse wheel"})},
        {"Xbox Dpad X", axis({"pad dpad right"}, {"pad dpad left"})},
        {"Xbox Dpad Y", axis({"pad dpad up"}, {"pad dpad down"})},

        // Desktop stand-ins for what a touch screen does with on-screen controls: the keys
        // that press the reload and zoom buttons, sprint, and mouse or stick look and walk.
        {"Reload", keys({"r", "pad x"})},
        {"Zoom", keys({"z", "pad left trigger"})},
        {"Sprint", keys({"left shift", "pad left stick"})},
        {"Mouse Look", keys({"mouse 1"})},
        {"Toggle Mouse Look", keys({"tab"})},
        {"Look X", axis({}, {}, {"mouse x", "pad right x"})},
        {"Look Y", axis({}, {}, {"mouse y", "pad right y"})},
        {"Move X", axis({}, {}, {"pad left x"})},
        {"Move Y", axis({}, {}, {"pad left y"})},
    };
    for (int i = 1; i <= 9; ++i)
        t.push_back({"Select Weapon " + std::to_string(i), keys({std::to_string(i)})});
    t.push_back({"Select Weapon 0", keys({"0"})});
    return t;
}

} // namespace

const std::vector<std::pair<std::string, eng::Binding>>& inputBindings() {
    static const auto table = makeTable();
    return table;
}

void bindInputs(eng::Input& input) {
    for (const auto& [name, binding] : inputBindings())
        input.bind(name, binding);
}

const eng::Binding* findBinding(std::string_view name) {
    for (const auto& [n, b] : inputBindings())
        if (n == name) return &b;
    return nullptr;
}

} // namespace scenes
