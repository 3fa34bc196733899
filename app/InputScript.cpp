// Parsing and playing input scripts. Parsing is strict (a script that silently skipped a
// mistyped line would make a test pass for the wrong reason); playing is forgiving, because
// a missing object is a fact about the game under test, which the log then shows.
#include "InputScript.h"

#include "engine/Camera.h"

#include "device/Pointers.h"

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ParseNumber.h"
#include "engine/PointerHandler.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// Heading: degrees clockwise from +z seen from above; pitch: degrees above the horizon.
void logPose(eng::World& world) {
    // Fetched anew for each pose, so the line describes the object that carries the tag at that
    // moment.
    eng::Object* player = world.findWithTag("Player");
    if (!player) {
        world.log().info("Pose: no object tagged Player");
        return;
    }
    const eng::Vec3 p = player->position();
    const eng::Vec3 f = player->forward();
    // The arguments are x then z, not the usual y then x, which puts zero at +z and counts
    // clockwise: facing +x gives atan2(1, 0), or 90, and facing -x gives -90.
    const double heading = std::atan2(double(f.x), double(f.z)) * 180.0 / M_PI;
    // These zeros are what the log shows when there is no main camera, or for fov when it has no
    // Camera component.
    double pitch = 0, fov = 0;
    if (eng::Object* cam = world.findWithTag("MainCamera")) {
        const eng::Vec3 c = cam->forward();
        // Rounding can leave a unit vector's y a hair beyond 1, where asin would return NaN; the
        // clamp keeps straight up at 90.
        pitch = std::asin(std::clamp(double(c.y), -1.0, 1.0)) * 180.0 / M_PI;
        if (const auto* camera = cam->get<eng::Camera>()) fov = camera->fieldOfView;
    }
    char text[160];
    std::snprintf(text, sizeof text, "Pose %.2f %.2f %.2f heading %.2f pitch %.2f fov %.2f", p.x,
                  p.y, p.z, heading, pitch, fov);
    world.log().info(text);
}

// A view into the tokenized line, so a token must not outlive the text it was cut from. The offset
// lets parseLine() take the rest of a line with its inner blanks intact.
struct Token {
    std::string_view text;
    std::size_t offset; // where it starts in the line
};

// '\r' counts as a blank, so a line that ends in "\r\n" parses like one that ends in "\n".
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Runs of blanks separate tokens and never produce an empty one: "1.5  tap 10 20" gives four
// tokens at offsets 0, 5, 9 and 12.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        if (i >= line.size()) break;
        std::size_t s = i;
        while (i < line.size() && !isSpace(line[i]))
            ++i;
        out.push_back({line.substr(s, i - s), s});
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// On failure `out` keeps its old value, so callers must test the result before they use it.
bool parseNumber(std::string_view s, double& out) {
    const auto v = eng::parseReal(s);
    if (v) out = *v;
    return v.has_value();
}

bool parseId(std::string_view s, int& out) {
    const auto v = eng::parseInteger<int>(s, 0);
    if (v) out = *v;
    return v.has_value();
}

// Whether `name` is one of the '|'-separated names of `list`.
bool namedIn(std::string_view list, std::string_view name) {
    // Each piece is trimmed and then compared whole, case included: "Resume | Play" holds "Play"
    // but not "play". For the last piece `bar` is npos, and substr() then takes everything that is
    // left.
    while (!list.empty()) {
        const std::size_t bar = list.find('|');
        if (trim(list.substr(0, bar)) == name) return true;
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
    return false;
}

// The object's own handler takes a press (a click, or a press of its own as a hold-to-fire
// button takes), and is switched on.
bool takesPress(const eng::Object& o) {
    for (eng::PointerHandler* ph : o.getAll<eng::PointerHandler>()) {
        // A handler that is not a Behaviour has no switch of its own, so the null cast below
        // counts as switched on.
        auto* b = dynamic_cast<eng::Behaviour*>(ph);
        if ((ph->pointerKinds() & (eng::PointerHandler::Click | eng::PointerHandler::Down)) &&
            (!b || b->enabled()))
            return true;
    }
    return false;
}

// The controls on screen that take a press, each with the pixel (bottom-left, as the interface
// takes them) of its centre, in rows from the top-left. A control counts only where a press on
// its centre reaches it: one hidden under a panel, off screen or switched off does not.
std::vector<std::pair<eng::Vec2, const eng::Object*>> pressablePoints(eng::World& world) {
    std::vector<std::pair<eng::Vec2, const eng::Object*>> out;
    const eng::Vec2 screen(float(world.screenWidth()), float(world.screenHeight()));
    // An explicit stack walks the object tree; the order of the visits matters little, since the
    // result is sorted at the end.
    std::vector<const eng::Object*> stack;
    for (const eng::Object* r : world.roots())
        stack.push_back(r);
    while (!stack.empty()) {
        const eng::Object* o = stack.back();
        stack.pop_back();
        // Skipping an object here skips its whole subtree, as its children have not been pushed
        // yet.
        if (!o->activeInHierarchy() || o->markedForDestroy()) continue;
        for (const auto& c : o->children())
            stack.push_back(c.get());
        // Tested after the children are pushed, so a button inside a plain container is still
        // found.
        if (!takesPress(*o)) continue;
        const std::optional<eng::Vec2> at = world.ui().screenCenterOf(*o);
        // Written as a negated "inside" test so that a NaN coordinate is rejected too. The right
        // and top edges are outside: on a screen 1280 wide, x may reach just under 1280.
        if (!at || !(at->x >= 0.f && at->y >= 0.f && at->x < screen.x && at->y < screen.y))
            continue;
        // The topmost thing at the centre is often a label inside the button. Climbing to the
        // nearest ancestor that takes a press finds who would receive it: a label leads up to its
        // button, while a covering panel with a press handler stops the climb at itself.
        const eng::Object* hit = world.ui().hitTest(*at);
        while (hit && hit != o && !takesPress(*hit))
            hit = hit->parent();
        if (hit == o) out.emplace_back(*at, o);
    }
    // y grows upwards here, so the larger y comes first: (300, 500), (100, 500), (50, 200) become
    // (100, 500), (300, 500), (50, 200). Rows are exact: a difference of a fraction of a pixel in
    // y separates two controls.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y > b.first.y : a.first.x < b.first.x;
    });
    return out;
}

} // namespace

std::optional<InputScript::Event> InputScript::parseLine(std::string_view line, int lineNumber,
                                                         const KeyCheck& knownKey,
                                                         std::string& error) {
    // An empty result has two meanings, told apart by `error`: still empty for a blank or comment
    // line, filled for a line that is wrong. Clearing it first keeps an old message from
    // condemning a good line.
    error.clear();
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    std::string_view body = trim(line);
    if (body.empty() || body.front() == '#') return std::nullopt;
    // A trailing comment needs a blank before its '#', so "shots/#1.png" stays a file name.
    for (std::size_t i = 1; i < body.size(); ++i)
        if (body[i] == '#' && isSpace(body[i - 1])) {
            body = trim(body.substr(0, i));
            break;
        }

    // The body is not empty at this point, so there is at least one token and tokens[0] can be
    // read.
    auto tokens = tokenize(body);
    Event e;
    e.line = lineNumber;
    if (!parseNumber(tokens[0].text, e.time) || e.time < 0)
        return fail("the time '" + std::string(tokens[0].text) +
                    "' is not a number of seconds (0 or more)");
    if (tokens.size() < 2) return fail("a verb must follow the time");
    const std::string_view verb = tokens[1].text;
    // Everything after the verb, for names and paths that may hold blanks.
    const std::string_view rest =
        tokens.size() > 2 ? trim(body.substr(tokens[2].offset)) : std::string_view();

    // Reads the two tokens from `first` on without a bounds check, so each verb checks its token
    // count before it calls this. The position is set only when both numbers parse.
    auto point = [&](std::size_t first) -> bool {
        double x = 0, y = 0;
        if (!parseNumber(tokens[first].text, x) || !parseNumber(tokens[first + 1].text, y))
            return false;
        e.position = eng::Vec2(float(x), float(y));
        return true;
    };

    if (verb == "tap") {
        e.verb = Verb::Tap;
        // The count includes the time and the verb: "2 tap 100 50" is four tokens.
        if (tokens.size() != 4) return fail("tap takes X Y");
        if (!point(2)) return fail("tap takes X Y as numbers of pixels");
    } else if (verb == "down" || verb == "move" || verb == "up") {
        e.verb = verb == "down" ? Verb::Down : verb == "move" ? Verb::Move : Verb::Up;
        if (tokens.size() != 5) return fail(std::string(verb) + " takes ID X Y");
        if (!parseId(tokens[2].text, e.id))
            return fail("the finger id '" + std::string(tokens[2].text) +
                        "' is not a whole number (0 or more)");
        if (!point(3)) return fail(std::string(verb) + " takes X Y as numbers of pixels");
    } else if (verb == "tap-on") {
        e.verb = Verb::TapOn;
        if (rest.empty()) return fail("tap-on takes the path of an object, e.g. PausePanel/Resume");
        // Takes the rest of the line rather than one token, because object names may hold blanks.
        e.text = std::string(rest);
    } else if (verb == "tap-button") {
        e.verb = Verb::TapButton;
        double f = 0;
        // The comparison is negated so that NaN fails as well; play() turns the fraction into an
        // index and relies on this range.
        if (tokens.size() < 3 || !parseNumber(tokens[2].text, f) || !(f >= 0 && f <= 1))
            return fail("tap-button takes a fraction from 0 to 1, then names to prefer");
        // The fraction travels in position.x, and play() reads it there; this verb has no point on
        // the screen.
        e.position = eng::Vec2(float(f), 0.f);
        if (tokens.size() > 3) e.text = std::string(trim(body.substr(tokens[3].offset)));
    } else if (verb == "key") {
        e.verb = Verb::Key;
        if (tokens.size() < 4) return fail("key takes NAME down|up");
        // The state is the last token and everything between the verb and it is the name, so a key
        // name may have several words. They are joined by single blanks: "2 key left   shift down"
        // gives "left shift".
        const std::string_view state = tokens.back().text;
        if (state != "down" && state != "up")
            return fail("key takes NAME down|up, not '" + std::string(state) + "'");
        e.down = state == "down";
        std::string name;
        for (std::size_t i = 2; i + 1 < tokens.size(); ++i) {
            if (!name.empty()) name += ' ';
            name += tokens[i].text;
        }
        // Without a check function any name is accepted.
        if (knownKey && !knownKey(name))
            return fail("'" + name + "' is neither a named button nor a key");
        e.text = std::move(name);
    } else if (verb == "screenshot") {
        e.verb = Verb::Screenshot;
        if (rest.empty()) return fail("screenshot takes a file name");
        e.text = std::string(rest);
    } else if (verb == "pose") {
        e.verb = Verb::Pose;
        if (tokens.size() != 2) return fail("pose takes nothing");
    } else if (verb == "system") {
        e.verb = Verb::System;
        // Refused here because the frame loop passes over a notice name it does not know, and a
        // typing mistake would then go unseen.
        if (tokens.size() != 3 || !isSystemNotice(tokens[2].text))
            return fail("system takes one of background, foreground, low-memory, terminate, "
                        "context-lost");
        e.text = std::string(tokens[2].text);
    } else {
        return fail("unknown verb '" + std::string(verb) +
                    "' (tap, down, move, up, tap-on, tap-button, key, screenshot, pose or "
                    "system)");
    }
    return e;
}

bool InputScript::isSystemNotice(std::string_view name) {
    // These names must match the ones FrameLoop::deliverScriptNotices() acts on; a name added only
    // here would parse and then do nothing.
    for (const char* n : {"background", "foreground", "low-memory", "terminate", "context-lost"})
        if (name == n) return true;
    return false;
}

bool InputScript::load(std::istream& in, const KeyCheck& knownKey, std::string& error) {
    return loadFrom(
        [&in](char* buf, std::size_t size, std::string& why) -> long {
            in.read(buf, std::streamsize(size));
            // Only bad() is an error. The last short read sets the fail and end bits as well, yet
            // its bytes count; the next call then gets 0 from gcount(), which ends the load.
            if (in.bad()) {
                why = "read error";
                return -1;
            }
            return long(in.gcount());
        },
        knownKey, error);
}

bool InputScript::loadFrom(const ReadSome& readSome, const KeyCheck& knownKey, std::string& error) {
    // A load starts from nothing: old events, the place reached in them and the fingers held are
    // forgotten. A failed load leaves no events, so half a script never plays.
    events_.clear();
    next_ = 0;
    pendingTaps_.clear();
    fingersDown_.clear();
    error.clear();
    auto failAt = [&](int line, const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        events_.clear();
        return false;
    };

    const std::string tooLong =
        "longer than " + std::to_string(kMaxLineLength) + " characters; is this an input script?";
    std::string line;
    int number = 1;
    auto takeLine = [&]() {
        // Dropped before the length is checked, so a line of exactly kMaxLineLength characters
        // passes with either kind of line break.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLineLength) return failAt(number, tooLong);
        if (number > kMaxLines)
            return failAt(number, "a script holds at most " + std::to_string(kMaxLines) + " lines");
        auto e = parseLine(line, number, knownKey, error);
        // The error text decides, not the empty optional, which blank and comment lines return
        // too.
        if (!error.empty()) {
            events_.clear();
            return false;
        }
        if (e) events_.push_back(std::move(*e));
        line.clear();
        // Counted for blank and comment lines as well, so the numbers in messages match the file.
        ++number;
        return true;
    };

    char buf[64 * 1024];
    for (;;) {
        // readSome returns the number of bytes read, 0 at the end, or a negative number with the
        // reason in `error`, which failAt() then puts behind the line number.
        const long got = readSome(buf, sizeof buf, error);
        if (got < 0) return failAt(number, error);
        if (got == 0) break;
        std::string_view chunk(buf, std::size_t(got));
        while (!chunk.empty()) {
            const std::size_t nl = chunk.find('\n');
            const std::string_view piece = chunk.substr(0, nl);
            // One byte of slack for a '\r' before the line break.
            if (line.size() + piece.size() > kMaxLineLength + 1) return failAt(number, tooLong);
            // `line` carries an unfinished line across reads: "1.5 ta" at the end of one chunk and
            // "p 10 20" at the start of the next make one tap. Its length is checked before this
            // append, so input without line breaks cannot make it grow without limit.
            line.append(piece);
            if (nl == std::string_view::npos) break; // the line goes on in the next chunk
            chunk.remove_prefix(nl + 1);
            if (!takeLine()) return false;
        }
    }
    // A last line without its line break still counts.
    if (!line.empty() && !takeLine()) return false;
    // Lines need not be in time order; equal times keep the order they were written in.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return true;
}

bool InputScript::loadFile(const std::string& path, const KeyCheck& knownKey, std::string& error) {
    auto failWith = [&](const std::string& why) {
        error = "cannot read the input script " + path + ": " + why;
        events_.clear();
        return false;
    };
    // Non-blocking, so that opening a FIFO does not wait for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failWith(std::strerror(errno));
    // Closes the descriptor on each return below, early failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failWith(std::strerror(errno));
    // open() accepts a folder for reading and only read() would fail, so it is named here in plain
    // words.
    if (S_ISDIR(st.st_mode)) return failWith("it is a folder");
    const bool fifo = S_ISFIFO(st.st_mode);
    // The flag was needed only for opening a FIFO; anything else goes back to ordinary blocking
    // reads.
    if (!fifo) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    bool first = true;
    const bool ok = loadFrom(
        [&](char* buf, std::size_t size, std::string& why) -> long {
            for (;;) {
                const ssize_t n = ::read(fd, buf, size);
                // A signal that interrupts read() has consumed nothing, so the same read is simply
                // tried again.
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && errno == EAGAIN && fifo) {
                    // A writer is there but has not written yet: now it is worth waiting.
                    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                    continue;
                }
                if (n < 0) {
                    why = std::strerror(errno);
                    return -1;
                }
                // A non-blocking read of a FIFO without a writer returns 0, just like the end of a
                // file. On the first read that means nobody is there; after some data it is the
                // normal end.
                if (n == 0 && fifo && first) {
                    why = "it is a FIFO that nothing writes to";
                    return -1;
                }
                first = false;
                return long(n);
            }
        },
        knownKey, error);
    if (!ok) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

int InputScript::freeTapId() {
    // Ids are only added to takenThisFrame_ during a frame, so the search can go on from the last
    // candidate instead of from 0. With fingers 0 and 1 held, the first tap gets 2. The id is not
    // reserved here; tapAt() does that.
    while (takenThisFrame_.count(nextFreeCandidate_))
        ++nextFreeCandidate_;
    return nextFreeCandidate_;
}

void InputScript::play(double frameTime, eng::World& world, std::vector<std::string>& screenshots,
                       const std::function<std::string(std::string_view)>& resolveKey) {
    // A tap is a press in one frame and its release in the next. A tap due in the frame of
    // another's release takes a different id, so no frame holds two touches of one finger.
    takenThisFrame_ = fingersDown_;
    nextFreeCandidate_ = 0;
    // Releases go out before any new event of this frame, at the pixel that was pressed. Their ids
    // stay taken until the next frame.
    for (const auto& t : pendingTaps_) {
        dev::pointerUp(world, t.id, t.position);
        takenThisFrame_.insert(t.id);
    }
    pendingTaps_.clear();

    const float height = float(world.screenHeight());
    // Scripts count y from the top, the interface from the bottom: on a screen 720 high, a
    // script's y of 20 becomes 700.
    auto fromTopLeft = [height](eng::Vec2 p) { return eng::Vec2(p.x, height - p.y); };
    // Expects a pixel already counted from the bottom-left. Script points pass through
    // fromTopLeft() first, while the centres the interface reports are used as they are.
    auto tapAt = [&](eng::Vec2 px) {
        const int id = freeTapId();
        dev::pointerDown(world, id, px);
        pendingTaps_.push_back({id, px});
        takenThisFrame_.insert(id);
    };

    // Frame times are sums of frame lengths; a small allowance keeps 1.5 s from landing a
    // frame late because 90 x (1/60) came out a hair short.
    constexpr double kSlack = 1e-9;
    // Everything due by now plays in this frame, in script order, so a long frame catches up
    // instead of losing events. next_ moves past each event, so none plays twice.
    while (next_ < events_.size() && events_[next_].time <= frameTime + kSlack) {
        const Event& e = events_[next_++];
        switch (e.verb) {
        case Verb::Tap:
            tapAt(fromTopLeft(e.position));
            break;
        case Verb::TapOn: {
            eng::Object* o = world.find(e.text);
            std::optional<eng::Vec2> centre;
            // Asked for when the tap is due, not when the script is loaded, so it finds the
            // control where it is now.
            if (o) centre = world.ui().screenCenterOf(*o);
            if (centre)
                tapAt(*centre);
            else if (o)
                world.log().info("tap-on " + e.text + ": the object is not on a canvas");
            else
                world.log().info("tap-on " + e.text + ": no active object by that name");
            break;
        }
        case Verb::TapButton: {
            auto points = pressablePoints(world);
            if (!e.text.empty()) {
                // Names to prefer, '|' between them: the pick is among those on screen, if any.
                auto preferred = points;
                preferred.erase(std::remove_if(preferred.begin(), preferred.end(),
                                               [&](const auto& p) {
                                                   return !namedIn(e.text, p.second->name());
                                               }),
                                preferred.end());
                // When none of the preferred names is on screen, the choice falls back to all the
                // points.
                if (!preferred.empty()) points = std::move(preferred);
            }
            if (points.empty()) {
                world.log().info("tap-button: no control on screen takes a press");
                break;
            }
            // Scales the fraction to an index: with 4 controls, 0.5 picks index 2, logged as "3 of
            // 4". A fraction of 1 would give 4, one past the end, so min() brings it back to 3.
            // The empty list is handled above, since size() - 1 would wrap around.
            const auto i = std::min(points.size() - 1,
                                    std::size_t(double(e.position.x) * double(points.size())));
            world.log().info("tap-button " + points[i].second->name() + " (" +
                             std::to_string(i + 1) + " of " + std::to_string(points.size()) + ")");
            tapAt(points[i].first);
            break;
        }
        case Verb::Down:
            dev::pointerDown(world, e.id, fromTopLeft(e.position));
            // Held across frames until the script's own "up", so that taps in between choose other
            // ids.
            fingersDown_.insert(e.id);
            takenThisFrame_.insert(e.id);
            break;
        case Verb::Move:
            dev::pointerMove(world, e.id, fromTopLeft(e.position));
            break;
        case Verb::Up:
            dev::pointerUp(world, e.id, fromTopLeft(e.position));
            fingersDown_.erase(e.id);
            // No longer held, but still taken for this frame: a tap that follows in the same frame
            // must not press with the id just released.
            takenThisFrame_.insert(e.id);
            break;
        case Verb::Key:
            // Without a resolver the name from the script is used as the key itself.
            world.input().setKey(resolveKey ? resolveKey(e.text) : e.text, e.down);
            break;
        case Verb::Screenshot:
            // Only the path is collected; the frame loop writes the picture after this frame is
            // advanced and drawn, so it shows the effect of the events played here.
            screenshots.push_back(e.text);
            break;
        case Verb::Pose:
            // Logged at once, before the world advances, so it gives the pose the previous frame
            // ended with.
            logPose(world);
            break;
        case Verb::System:
            // Kept until the frame loop takes them after play() and sends them on as SDL events.
            notices_.push_back(e.text);
            break;
        }
    }
}

} // namespace app
