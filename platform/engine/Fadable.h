// Something with an opacity that a fade can drive: image and text widgets, renderers. The
// tween library fades an object through the first component of it that implements this.
#pragma once

namespace eng {

class Fadable {
public:
    virtual ~Fadable() = default;
    // 0 transparent, 1 opaque.
    virtual float alpha() const = 0;
    virtual void setAlpha(float a) = 0;
};

} // namespace eng
