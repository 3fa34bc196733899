// The `--input` script: timed input events, one a line, played into the frame loop.
//
//   1.5 tap 640 360          a press in one frame and its release in the next
//   2.0 down 1 900 300       finger 1 touches ...
//   2.1 move 1 950 310       ... moves ...
//   2.2 up 1 950 310         ... and lifts
//   3.0 tap-on PausePanel/Resume   a tap on the centre of the named active object
//   3.5 tap-button 0.25      a tap on the centre of one of the controls on screen that take a
//                            press, the one at this fraction (0 to 1) of their list, read
//                            from the top-left in rows (a random fraction: a random control)
//   3.6 tap-button 0.5 Next|Level (1)  ... among the controls of these names, if one is there
//   4.0 key Fire down        a named button of the bindings table, or a raw key ("left ctrl")
//   5.0 screenshot shots/pause.png the frame just rendered, as PNG
//   6.0 pose                 logs where the player stands and looks and how wide the view is:
//                            "Pose X Y Z heading H pitch P fov F"
//   7.0 system background    a notice from the system, as a phone sends it: background
//                            (the app leaves the screen), foreground (it is back),
//                            low-memory, terminate, or context-lost (the GL context and
//                            every GPU object in it are gone)
//
// Blank lines and lines starting with '#' are ignored, and so is a " # comment" at the end of
// a line. Coordinates are pixels with the origin top-left, as read off a screenshot; the
// player flips them to the input model's bottom-left origin. Each event fires in the first
// frame whose time reaches its own.
#pragma once

#include "engine/Math.h"

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {
class World;
}

namespace app {

class InputScript {
public:
    enum class Verb { Tap, Down, Move, Up, TapOn, TapButton, Key, Screenshot, Pose, System };

    struct Event {
        double time = 0;
        Verb verb = Verb::Tap;
        int id = 0;            // finger of down / move / up
        eng::Vec2 position{0}; // top-left pixels; for tap-button, x is the fraction
        std::string text;      // object path, key name or file
        bool down = false;     // key
        int line = 0;
    };

    // Tells whether a key name may appear in `key NAME down|up`.
    using KeyCheck = std::function<bool(std::string_view)>;

    // One line of a script. Returns the event, or nothing for a blank or comment line, or
    // nothing with `error` set ("unknown verb 'tapp'") for a bad line.
    static std::optional<Event> parseLine(std::string_view line, int lineNumber,
                                          const KeyCheck& knownKey, std::string& error);

    // Bounds on what a script may hold, so that a wrong file (a device, a log, an endless
    // stream) is refused instead of read until memory runs out.
    static constexpr std::size_t kMaxLineLength = 4096; // bytes, the line break not counted
    static constexpr int kMaxLines = 1'000'000;

    // A whole script; false with `error` naming the line ("line 3: ...") at the first bad one.
    bool load(std::istream& in, const KeyCheck& knownKey, std::string& error);
    // As load, from a file. A folder, a FIFO that nobody writes to and a file that cannot be
    // opened are refused at once, without waiting.
    bool loadFile(const std::string& path, const KeyCheck& knownKey, std::string& error);

    // The names `system` takes.
    static bool isSystemNotice(std::string_view name);

    const std::vector<Event>& events() const { return events_; }
    // The system notices played since the last call, in order, for the loop to deliver.
    std::vector<std::string> takeSystemNotices() { return std::exchange(notices_, {}); }
    bool finished() const { return next_ >= events_.size() && pendingTaps_.empty(); }

    // Plays every event due by `frameTime` (seconds since the run began) into the world's
    // input state and interface, after releasing the taps pressed in the previous frame.
    // Screenshot requests are appended to `screenshots` for the loop to write once the frame
    // is rendered. `resolveKey` turns a named button into the raw key that drives it.
    void play(double frameTime, eng::World& world, std::vector<std::string>& screenshots,
              const std::function<std::string(std::string_view)>& resolveKey);

private:
    struct PendingTap {
        int id;
        eng::Vec2 position; // bottom-left pixels
    };
    // Reads lines from `readSome` (bytes into a buffer, 0 at the end, -1 with `error` set on
    // a read error) and parses them.
    using ReadSome = std::function<long(char*, std::size_t, std::string&)>;
    bool loadFrom(const ReadSome& readSome, const KeyCheck& knownKey, std::string& error);
    int freeTapId();

    std::vector<Event> events_;
    std::size_t next_ = 0;
    std::vector<PendingTap> pendingTaps_;
    std::vector<std::string> notices_;
    std::unordered_set<int> fingersDown_;
    // Ids that no new tap may take in the frame being played: fingers down, taps pressed
    // and fingers lifted in it. Only grows during a frame, so the search for a free id can
    // go on from where it stopped.
    std::unordered_set<int> takenThisFrame_;
    int nextFreeCandidate_ = 0;
};

} // namespace app
