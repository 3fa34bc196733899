#include "autotypetext.h"

#include "engine/Label.h"
#include "engine/World.h"

#include <algorithm>

namespace {
constexpr double kLetterPause = 0.03;

// Bytes of one UTF-8 character starting at `lead`: a letter with an accent stays whole.
std::size_t charLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
} // namespace

autotypetext::autotypetext() {
    op("ShowAll", &autotypetext::ShowAll);
}

void autotypetext::start() {
    eng::Label* label = object().get<eng::Label>();
    if (!label) return;
    message = label->text();
    label->setText("");
    typing_ = true;
    routine_ = startRoutine(type());
}

void autotypetext::ShowAll() {
    if (!typing_) return;
    stopRoutine(routine_);
    typing_ = false;
    if (eng::Label* label = object().get<eng::Label>()) label->setText(message);
}

eng::Routine autotypetext::type() {
    for (std::size_t i = 0; i < message.size();) {
        const std::size_t n = std::min(charLength((unsigned char)message[i]), message.size() - i);
        if (eng::Label* label = object().get<eng::Label>())
            label->setText(label->text() + message.substr(i, n));
        i += n;
        // The whole text is on the label with its last letter, even while the last pause runs.
        if (i >= message.size()) typing_ = false;
        co_await eng::NextFrame{};
        co_await eng::WaitSeconds{kLetterPause};
    }
    typing_ = false;
}
