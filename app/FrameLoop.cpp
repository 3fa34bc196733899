// The loop keeps its own clock for script timing: frame k of a fixed-step run happens at
// k x dt exactly, whatever the world does with the time scale or with long frames.
#include "FrameLoop.h"

#include "InputScript.h"

#include "device/Display.h"
#include "device/Renderer.h"
#include "device/SdlInput.h"
#include "device/SoundOutput.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/MissionHooks.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <utility>

namespace app {

namespace {

// CPU time of the calling thread: a frame that waits on a worker, the driver or the disk shows
// as wall time beyond it.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

} // namespace

FrameLoop::FrameLoop(eng::World& world, FrameLoopConfig config)
    : world_(world), config_(std::move(config)) {}

void FrameLoop::setDisplay(dev::Display* display, dev::Renderer* renderer) {
    display_ = display;
    renderer_ = renderer;
}

void FrameLoop::setScript(InputScript* script,
                          std::function<std::string(std::string_view)> resolveKey) {
    script_ = script;
    resolveKey_ = std::move(resolveKey);
}

void FrameLoop::carryOutRequests() {
    eng::DeviceRequests& r = world_.requests();
    for (auto& url : r.urlsToOpen) {
        // A headless run must not start a browser; the log shows what would have opened.
        if (config_.headless || !display_)
            world_.log().info("Open URL: " + url);
        else if (SDL_OpenURL(url.c_str()) != 0)
            world_.log().info("Could not open URL " + url + ": " + SDL_GetError());
    }
    r.urlsToOpen.clear();
    if (r.keepScreenAwake != screenAwake_ && display_ && !config_.headless) {
        if (r.keepScreenAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    screenAwake_ = r.keepScreenAwake;
}

bool FrameLoop::onSystemNotices(const dev::SdlInput::PollResult& r) {
    eng::Log& log = world_.log();
    if (r.background) {
        background_ = true;
        if (auto* hooks = world_.service<kits::MissionHooks>()) hooks->appBackgrounded();
        if (sound_) sound_->setPaused(true);
        // Every write is committed as it is made; one that could not be (the file was busy or
        // full) gets another try, as the system may end a background app without a word.
        const bool saved = world_.store().saveNow();
        log.info(saved ? "Background: paused, sound held, progress saved"
                       : "Background: paused, sound held; some progress could not be saved yet");
    }
    if (r.foreground) {
        background_ = false;
        if (sound_) sound_->setPaused(false);
        log.info("Foreground: sound on again");
        // A phone may have taken the context while the app was away.
        if (display_ && renderer_ && !display_->makeCurrent() && !rebuildGpu()) return false;
    }
    if (r.lowMemory && renderer_) log.info(renderer_->dropCaches());
    if (r.deviceReset && display_ && renderer_ && !rebuildGpu()) return false;
    return true;
}

bool FrameLoop::rebuildGpu() {
    std::string why;
    if (!display_->makeCurrent() && !display_->recreateContext(why)) {
        error_ = "the GL context was lost and a new one cannot be made: " + why;
        world_.log().error(error_ + "; the game ends, its progress saved");
        return false;
    }
    if (!renderer_->rebuild(why)) {
        error_ = "the GL context was lost and the renderer cannot start again: " + why;
        world_.log().error(error_ + "; the game ends, its progress saved");
        return false;
    }
    rendered_ = false;
    world_.log().info("GL context lost: every GPU object made again");
    return true;
}

void FrameLoop::deliverScriptNotices() {
    auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    };
    for (const auto& n : script_->takeSystemNotices()) {
        if (n == "background") {
            push(SDL_APP_WILLENTERBACKGROUND);
            push(SDL_APP_DIDENTERBACKGROUND);
        } else if (n == "foreground") {
            push(SDL_APP_WILLENTERFOREGROUND);
            push(SDL_APP_DIDENTERFOREGROUND);
        } else if (n == "low-memory") {
            push(SDL_APP_LOWMEMORY);
        } else if (n == "terminate") {
            push(SDL_APP_TERMINATING);
        } else if (n == "context-lost") {
            // What a phone does: the context goes with everything in it, and SDL says so.
            std::string why;
            if (display_ && !display_->recreateContext(why))
                world_.log().error("context-lost: no new context could be made: " + why);
            push(SDL_RENDER_DEVICE_RESET);
        }
    }
}

bool FrameLoop::writeScreenshot(const std::string& path) {
    if (!renderer_ || !rendered_) {
        error_ = "cannot write the screenshot " + path + ": no frame has been rendered";
        return false;
    }
    // Scripts name files like "shots/pause.png"; make the folder rather than fail on it.
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string why;
    if (!renderer_->screenshot(path, why)) {
        error_ = "cannot write the screenshot " + path + ": " + why;
        return false;
    }
    return true;
}

int FrameLoop::run() {
    const bool realTime = config_.fixedDt <= 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double tick = double(SDL_GetPerformanceFrequency());
    double clock = 0;
    std::vector<std::string> shots;

    while (!config_.frames || frames_ < *config_.frames) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = config_.frameTimes ? threadCpuMs() : 0;
        double dt = config_.fixedDt;
        if (realTime) {
            const Uint64 now = SDL_GetPerformanceCounter();
            dt = frames_ == 0 ? 1.0 / 60.0 : std::clamp(double(now - last) / tick, 0.0, 0.25);
            last = now;
        }
        clock = realTime ? clock + dt : double(frames_ + 1) * config_.fixedDt;

        // 1. input
        world_.input().beginFrame();
        if (deviceInput_) {
            const dev::SdlInput::PollResult r = deviceInput_->poll();
            if (r.quit) break;
            if (r.resized && display_) world_.setScreenSize(display_->width(), display_->height());
            if (!onSystemNotices(r)) return 2;
        }
        if (script_) {
            script_->play(clock, world_, shots, resolveKey_);
            // Sent as SDL events, they reach the game the way the system's do, next frame.
            deliverScriptNotices();
        }

        // 2. the world's frame, 3. what it asked of the device
        world_.advance(float(dt));
        carryOutRequests();

        // 4. picture. A headless run draws only the frames someone looks at (the first, and
        // those a screenshot takes): the software rasteriser is by far the slowest part of a
        // frame, and what is never read cannot differ from what a window would show. Timing
        // runs ask for every frame.
        // Nothing is drawn in the background: the surface belongs to the system then.
        const bool wanted = !background_ && (!config_.headless || config_.drawAll || frames_ == 0 ||
                                             !shots.empty());
        // Screenshots read the frame before it is presented: a swap leaves it undefined.
        if (renderer_ && display_ && wanted) {
            renderer_->render(world_);
            rendered_ = true;
        }
        for (const auto& path : shots)
            if (!writeScreenshot(path)) return 2;
        shots.clear();
        if (renderer_ && display_ && wanted) display_->present();
        // A run that ends with this frame has no use for it.
        if (afterFirstFrame_) {
            auto work = std::exchange(afterFirstFrame_, nullptr);
            if (!config_.frames || frames_ + 1 < *config_.frames) work();
        }

        // 5. sound
        if (sound_)
            sound_->drain(world_.audio());
        else
            world_.audio().takeEvents();

        if (config_.frameTimes) {
            // Both clocks are read before the line is written, so the writing counts in neither
            // and the CPU figure never runs past the wall figure.
            const double cpu = threadCpuMs() - cpuStart;
            const std::chrono::duration<double, std::milli> wall =
                std::chrono::steady_clock::now() - wallStart;
            // Flushed a line at a time, so a run killed in a stall still shows where it hung.
            *config_.frameTimes << frames_ << ' ' << wall.count() << ' ' << cpu << std::endl;
        }
        ++frames_;
        if (world_.requests().quitRequested) break;
    }
    if (!config_.finalScreenshot.empty()) {
        // The last frame again: it may not have been drawn (headless), and a drawn one has
        // been presented since. Drawing changes nothing in the world, so it is the same frame.
        if (renderer_ && display_) {
            renderer_->render(world_);
            rendered_ = true;
        }
        if (!writeScreenshot(config_.finalScreenshot)) return 2;
    }
    return 0;
}

} // namespace app
