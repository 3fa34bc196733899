// The interface system: lays out the canvas against the reference size and delivers pointer
// events to the topmost widget that takes them.
#pragma once

namespace eng {

class World;

class Ui {
public:
    explicit Ui(World& world) : world_(world) {}

private:
    World& world_;
};

} // namespace eng
