// Text on an interface element. The font size is in canvas units, so text grows with the
// screen like everything else on the canvas.
#pragma once

#include "Graphic.h"
#include "UiDrawItem.h"

#include <string>

namespace eng {

class Label : public Graphic {
public:
    Label() = default;
    explicit Label(std::string text, float fontSize = 24.f, Color c = {})
        : Graphic(c), text_(std::move(text)), fontSize_(fontSize) {}

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float s) { fontSize_ = s > 0.f ? s : 0.f; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }

    // The font size in pixels comes from the interface, which knows the canvas scale.
    void describe(UiDrawItem& item) const override {
        item.kind = UiDrawItem::Kind::Label;
        item.text = text_;
        item.fontSize = fontSize_;
        item.alignment = alignment_;
        item.bold = bold_;
        item.wrap = wrap_;
    }

private:
    std::string text_;
    float fontSize_ = 24.f;
    TextAlignment alignment_ = TextAlignment::Center;
    bool bold_ = false;
    bool wrap_ = true;
};

} // namespace eng
