// A picture on an interface element: a generated texture by name (or a plain rectangle of
// its color), optionally filled in part: across, up, or round.
#pragma once

#include "Graphic.h"
#include "UiDrawItem.h"

#include <string>

namespace eng {

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::string picture, Color c = {}) : Graphic(c), picture_(std::move(picture)) {}

    const std::string& picture() const { return picture_; }
    void setPicture(std::string name) { picture_ = std::move(name); }

    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0..1; only shows with a fill method. Out-of-range values (and NaN) are pulled in.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float a) { fillAmount_ = a >= 0.f ? std::min(a, 1.f) : 0.f; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool cw) { fillClockwise_ = cw; }
    void setFill(FillMethod m, FillOrigin origin, float amount = 1.f, bool clockwise = true) {
        fillMethod_ = m;
        fillOrigin_ = origin;
        fillClockwise_ = clockwise;
        setFillAmount(amount);
    }

    bool rounded() const { return rounded_; }
    void setRounded(bool on) { rounded_ = on; }

    void describe(UiDrawItem& item) const override {
        item.kind = UiDrawItem::Kind::Image;
        item.picture = picture_;
        item.fillMethod = fillMethod_;
        item.fillAmount = fillAmount_;
        item.fillOrigin = fillOrigin_;
        item.fillClockwise = fillClockwise_;
        item.rounded = rounded_;
    }

private:
    std::string picture_;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.f;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    bool rounded_ = false;
};

} // namespace eng
