// The frame loop that joins the device and the engine. One frame, always in this order:
//   1. input.beginFrame(); device events and due script events become input and pointers;
//   2. world.advance(dt);
//   3. the world's requests are carried out (open URLs, keep the screen awake, quit);
//   4. render and present (headless: only frames a screenshot takes, and the first, unless
//      every frame is asked for);
//      screenshots asked for in this frame are written;
//   5. the audio queue is drained into the sound output (or dropped when there is none).
// Work that need not hold up the first picture (opening the sound device, which can take a
// tenth of a second) runs once between steps 4 and 5 of the first frame.
// The system's life-cycle notices are carried out with the frame's input: going to the
// background pauses a mission in play, holds the sound, saves what the store still holds and
// stops drawing (a phone has taken the surface away); coming back lets the sound go on (play
// stays paused until the player resumes); low memory frees what the renderer can make again;
// a lost GL context has the renderer make every GPU object again.
// Headless runs with a fixed frame time are deterministic: same input, same log. A frame-time
// log gets one line a frame once its sound step is done: "index wall-ms cpu-ms", the index
// counted from 0, the wall and main-thread CPU time spent from the frame's input to its end.
#pragma once

#include "device/SdlInput.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}
namespace dev {
class Display;
class Renderer;
class SoundOutput;
} // namespace dev

namespace app {

class InputScript;

struct FrameLoopConfig {
    bool headless = false;
    double fixedDt = 0; // seconds per frame; 0 follows the real clock
    std::optional<long> frames;
    std::string finalScreenshot; // written from the last frame rendered
    bool drawAll = false;        // headless runs draw every frame, as a window does
    std::ostream* frameTimes = nullptr;
};

class FrameLoop {
public:
    FrameLoop(eng::World& world, FrameLoopConfig config);

    // Each part is optional: a loop without a display renders nothing (tests).
    void setDisplay(dev::Display* display, dev::Renderer* renderer);
    void setSound(dev::SoundOutput* sound) { sound_ = sound; }
    void setDeviceInput(dev::SdlInput* input) { deviceInput_ = input; }
    void setScript(InputScript* script, std::function<std::string(std::string_view)> resolveKey);
    // Runs once, right after the first frame is shown and before its sound step, unless the
    // run ends with that frame; it may call setSound.
    void afterFirstFrame(std::function<void()> work) { afterFirstFrame_ = std::move(work); }

    // Runs until the window closes, the game asks to quit, or --frames is reached. Returns
    // the process exit status: 0, or 2 when a screenshot cannot be written.
    int run();

    long framesRun() const { return frames_; }
    // The reason run() returned 2, for the caller to print.
    const std::string& error() const { return error_; }

private:
    void carryOutRequests();
    // Returns false when the run cannot go on (a GL context that cannot be made again).
    bool onSystemNotices(const dev::SdlInput::PollResult& r);
    void deliverScriptNotices();
    bool rebuildGpu();
    bool writeScreenshot(const std::string& path);

    eng::World& world_;
    FrameLoopConfig config_;
    dev::Display* display_ = nullptr;
    dev::Renderer* renderer_ = nullptr;
    dev::SoundOutput* sound_ = nullptr;
    dev::SdlInput* deviceInput_ = nullptr;
    InputScript* script_ = nullptr;
    std::function<std::string(std::string_view)> resolveKey_;
    std::function<void()> afterFirstFrame_;
    long frames_ = 0;
    bool rendered_ = false;
    bool screenAwake_ = false;
    bool background_ = false;
    std::string error_;
};

} // namespace app
