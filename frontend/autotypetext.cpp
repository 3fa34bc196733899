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

void autotypetext::start() {
    eng::Label* label = object().get<eng::Label>();
    if (!label) return;
    message = label->text();
    label->setText("");
    startRoutine(type());
}

eng::Routine autotypetext::type() {
    for (std::size_t i = 0; i < message.size();) {
        const std::size_t n = std::min(charLength((unsigned char)message[i]), message.size() - i);
        if (eng::Label* label = object().get<eng::Label>())
            label->setText(label->text() + message.substr(i, n));
        i += n;
        co_await eng::NextFrame{};
        co_await eng::WaitSeconds{kLetterPause};
    }
}
