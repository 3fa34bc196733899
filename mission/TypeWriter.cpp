#include "TypeWriter.h"

#include "engine/Label.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "progress/ProgressKeys.h"

namespace {

constexpr float kOpenDelay = 0.6f; // lets the panel grow before the first letter
constexpr float kAfterMessage = 0.1f;
constexpr float kBetweenMessages = 1.f; // reading time before the text clears

// Bytes of the UTF-8 sequence that starts at `i`, so a letter is never typed in halves.
std::size_t letterLength(const std::string& s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (lead >= 0xF0)
        n = 4;
    else if (lead >= 0xE0)
        n = 3;
    else if (lead >= 0xC0)
        n = 2;
    std::size_t end = i + 1;
    while (end < s.size() && end < i + n && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        ++end;
    return end - i;
}

} // namespace

TypeWriter::TypeWriter() {
    op("StartTyping", &TypeWriter::StartTyping);
    op("CloseHelp", &TypeWriter::CloseHelp);
}

void TypeWriter::start() {
    eng::World& w = world();
    Tint->setActive(true);
    const eng::Vec3 own = object().localScale();
    w.tweens().scaleFrom(object(), {0.f, 0.f, own.z}, 1.f);
    w.tweens().fadeFrom(*Tint, 0.f, 5.f);

    totalMsgs = static_cast<std::int32_t>(AllMessages.size());
    if (totalMsgs == 0) return;
    // Nothing in the game writes the name yet, so the greeting usually stays as it is.
    if (callName) AllMessages.front() += progress::playerName(w.store());
    message = AllMessages.front();
    invoke("StartTyping", kOpenDelay);
}

void TypeWriter::StartTyping() {
    startRoutine(typing());
}

eng::Routine TypeWriter::typing() {
    for (std::size_t i = 0; i < message.size();) {
        const std::size_t n = letterLength(message, i);
        TextMsg->setText(TextMsg->text() + message.substr(i, n));
        i += n;
        co_await eng::NextFrame{};
        co_await eng::WaitSeconds{letterPause};
    }
    ++msgCount;
    co_await eng::WaitSeconds{kAfterMessage};
    if (msgCount < totalMsgs) {
        co_await eng::WaitSeconds{kBetweenMessages};
        TextMsg->setText("");
        // The list may have been cut short since the count was taken.
        if (static_cast<std::size_t>(msgCount) >= AllMessages.size()) co_return;
        message = AllMessages[static_cast<std::size_t>(msgCount)];
        StartTyping();
        co_return;
    }
    if (autoClose)
        CloseHelp();
    else if (eng::Object* ok = OkBtn.get())
        ok->setActive(true);
}

void TypeWriter::CloseHelp() {
    object().setActive(false);
    Tint->setActive(false);
}
