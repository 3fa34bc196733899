// A slider: a value between a minimum and a maximum, set by dragging its handle or by
// pressing anywhere on its track (the slider's own rect). The handle object is moved along
// the track and the fill image's fill amount follows the value. Its on-changed actions get the
// new value as a float.
#pragma once

#include "Control.h"
#include "Image.h"
#include "UiActionList.h"

#include <optional>

namespace eng {

class Slider : public Control {
public:
    Slider(float minValue = 0.f, float maxValue = 1.f, float value = 0.f);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // The value is pulled into the new range (and notified if that moves it).
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);
    // Bottom to top instead of left to right.
    bool vertical() const { return vertical_; }
    void setVertical(bool on);

    float value() const { return value_; }
    // Clamped to the range (rounded with whole numbers); notifies when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    UiActionList& onValueChanged() { return onValueChanged_; }

    Object* handle() const { return handle_.get(); }
    void setHandle(Object* h);
    Image* fill() const { return fill_.get(); }
    void setFill(Image* f);

    PointerKinds pointerKinds() const override {
        return Control::pointerKinds() | BeginDrag | Drag | EndDrag;
    }
    bool usesDragThreshold() const override { return false; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void refreshLook(bool groupsInteractable) override;

private:
    float clampValue(float v) const;
    bool set(float v, bool notify);
    // Where along the track a canvas point lies, 0..1 unclamped; nullopt without a track.
    std::optional<float> trackFraction(Vec2 canvasPoint) const;
    void placeVisuals();

    float min_, max_, value_;
    bool whole_ = false;
    bool vertical_ = false;
    UiActionList onValueChanged_;
    Handle<Object> handle_;
    Handle<Image> fill_;
    std::optional<int> dragPointer_; // one finger drives the slider at a time
    float grabOffset_ = 0.f;         // where on the handle it was grabbed, so it does not jump
};

} // namespace eng
