// A help dialogue of the mission interface: over a tinted backdrop it types a list of messages
// out letter by letter, one after another, then closes itself or shows its OK control. It
// starts the first time its panel is switched on; switching the panel off and on again does
// not start the messages over.
#pragma once

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Label;
}

class TypeWriter : public eng::Behaviour {
public:
    TypeWriter();

    float letterPause = 0.2f; // scaled seconds after each letter
    eng::ClipRef sound;       // nothing plays it
    eng::Handle<eng::Label> TextMsg;
    std::vector<std::string> AllMessages;
    std::int32_t totalMsgs = 0;
    std::int32_t msgCount = 0;
    eng::Handle<eng::Object> OkBtn; // may be absent
    bool autoClose = false;
    bool callName = false; // the first message greets the stored player by name
    eng::Handle<eng::Object> HelpRoot;
    eng::Handle<eng::Object> FingerHelp1;
    eng::Handle<eng::Object> FingerHelp2;
    eng::Handle<eng::Object> Tint;

    void start() override;
    void StartTyping();
    void CloseHelp();

    // The message being typed.
    const std::string& currentMessage() const { return message; }

private:
    std::string message;

    eng::Routine typing();
};
