// lastshot: parses the command line, sets up the world, the device and the first scene, and
// hands over to the frame loop. Every way of failing before the first frame prints one line
// and exits with status 2.
#include "FrameLoop.h"
#include "InputScript.h"
#include "Options.h"
#include "UserFolders.h"
#include "Version.h"

#include "device/DataPaths.h"
#include "device/Display.h"
#include "device/Renderer.h"
#include "device/SdlInput.h"
#include "device/SoundOutput.h"
#include "device/StorePath.h"
#include "device/SystemLog.h"
#include "engine/Concurrent.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "flow/SceneNames.h"
#include "progress/ProgressKeys.h"
#include "scenes/InputBindings.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"
#include "scenes/Weapons.h"

#include <SDL.h>
#include <fmt/format.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

int fail(const std::string& message) {
    // Messages quote names from the command line, which may hold line breaks.
    std::fprintf(stderr, "lastshot: %s\n", eng::Log::oneLine(message).c_str());
    return 2;
}

// Without a runtime folder and without an absolute socket path (or an inherited socket), no
// Wayland compositor can be reached, and probing for one only makes libwayland print its own
// complaint about XDG_RUNTIME_DIR before our line. Then SDL is asked to try its other video
// drivers, in its own order; a driver the user chose through SDL_VIDEODRIVER is left alone.
void keepOutUnreachableWayland() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && v[0];
    };
    if (set("SDL_VIDEODRIVER") || set("WAYLAND_SOCKET") || set("XDG_RUNTIME_DIR")) return;
    if (const char* display = std::getenv("WAYLAND_DISPLAY"); display && display[0] == '/') return;
    std::string others;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || std::strcmp(name, "wayland") == 0) continue;
        others += (others.empty() ? "" : ",") + std::string(name);
    }
    if (!others.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

// A window needs a real video driver. SDL falls back to its offscreen driver when no display
// server answers, which would open an invisible "window"; that is --headless's job, so it
// counts as no display here.
bool displayAvailable(std::string& why) {
    keepOutUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL cannot start video: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        why = std::string("SDL found only its '") + (driver ? driver : "?") + "' video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

bool knownKey(std::string_view name) {
    const eng::Binding* b = scenes::findBinding(name);
    return (b && !b->positive.empty()) || dev::SdlInput::isRawKeyName(name);
}

// A named button is pressed through the first key it is bound to.
std::string rawKeyFor(std::string_view name) {
    if (const eng::Binding* b = scenes::findBinding(name); b && !b->positive.empty())
        return b->positive.front();
    return std::string(name);
}

int run(const app::Options& o) {
    // A bad script stops the run before anything opens.
    app::InputScript script;
    if (!o.input.empty()) {
        std::string error;
        if (!script.loadFile(o.input, knownKey, error)) return fail(error);
    }

    eng::WorldOptions wo;
    wo.seed = o.seed ? *o.seed : o.headless ? 1u : std::random_device{}();
    wo.screenWidth = o.width;
    wo.screenHeight = o.height;
    eng::World world(wo);
    // The log: --log FILE alone, or standard output; a window also keeps it in the state
    // folder, where a player finds it for a bug report. The version comes first in every one.
    const std::string logPath = o.log.empty() ? "-" : o.log;
    if (!world.log().openFile(logPath)) return fail("cannot write the log file " + o.log);
    std::string stateLogTrouble;
    if (!o.headless && o.log.empty()) {
        const std::string stateLog = app::defaultLogPath();
        std::string why;
        if (!app::addStateLog(world.log(), stateLog, why))
            stateLogTrouble = "cannot write the log file " + stateLog + " (" + why +
                              "); the log goes to standard output only";
    }
    dev::routeToSystemLog(world.log());
    world.log().info(app::versionLine());
    if (!stateLogTrouble.empty()) world.log().warning(stateLogTrouble);

    scenes::bindInputs(world.input());
    scenes::registerScenes(world);
    if (!world.hasScene(o.scene)) {
        std::string names;
        for (const auto& n : world.sceneNames())
            names += (names.empty() ? "" : ", ") + n;
        return fail("there is no scene '" + o.scene + "'; the scenes are: " + names);
    }

    // A store folder that cannot be made is said once, and the game plays on with the store in
    // memory: a phone that cannot keep progress should still play, not close at start. A folder
    // that exists but will not take the file is the store's own to report the same way.
    const std::string storePath = o.store.empty() ? dev::defaultStorePath() : o.store;
    bool storeInMemory = false;
    if (std::string why; !storePath.empty() && !app::makeFolderFor(storePath, why)) {
        world.log().warning("cannot create the folder of the settings store " + storePath + " (" +
                            why +
                            "); progress will not be saved this run (set XDG_DATA_HOME to a "
                            "writable folder or pass --store PATH)");
        storeInMemory = true;
    }

    // The fonts are looked up before anything opens, so a missing one is one line, not a
    // renderer that fails half-way.
    std::string why;
    const auto fontDir = dev::DataPaths::fromProcess().findFontDir(why);
    if (!fontDir) return fail(why);
    world.log().info("Fonts: " + *fontDir);

    if (!o.headless && !displayAvailable(why))
        return fail("no display (" + why + "); run with --headless to play without a window");
    // The store is read (or made) on a worker while the display and the renderer start, which
    // log nothing: the first frame need not wait for its file. It is taken before the next
    // line of the log.
    auto storeOpening =
        eng::startSoon([&world, storePath, inMemory = storePath.empty() || storeInMemory] {
            return inMemory
                       ? eng::SettingsStore::inMemory()
                       : eng::SettingsStore::open(storePath, world.log(), progress::storeOptions());
        });
    // The interface pictures and the weapons' icons are made while the display starts, unless
    // the run starts on the loading screen, which draws only panels and text: then only the
    // panels are, and the rest is made after its first frame, while it loads the next scene,
    // which waits for them if need be.
    auto prepared =
        o.scene == flow::scene::loading
            ? dev::Renderer::prepare(scenes::weaponIcons, dev::Renderer::FirstAtlas::PanelsFirst)
            : dev::Renderer::prepare(scenes::weaponIcons);
    dev::DisplayOptions dopts;
    dopts.width = o.width;
    dopts.height = o.height;
    dopts.headless = o.headless;
    // On a phone Back reaches the game as a key instead of closing the activity, and the
    // screen stays in landscape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    auto display = dev::Display::open(dopts, why);
    if (!display) return fail(o.headless ? why : "no display: " + why);
    dev::Renderer renderer(*display);
    renderer.setFontDirectory(*fontDir);
    renderer.setProgramCacheFolder(dev::ProgramCache::defaultFolder());
    if (!renderer.init(why, std::move(prepared))) return fail("the renderer cannot start: " + why);
    storeOpening.wait();
    world.setScreenSize(display->width(), display->height());
    // The interface's density and safe area: the display's, unless the command line says.
    const float dpi = o.dpi ? float(*o.dpi) : display->dpi();
    world.ui().setDpi(dpi);
    if (o.safeInset) {
        const auto& i = *o.safeInset;
        world.ui().setSafeInsets({float(i[0]), float(i[2]), float(i[1]), float(i[3])});
    } else {
        world.ui().setSafeInsets(display->safeInsets(dpi));
    }
    if (dpi > 0)
        world.log().info(fmt::format("Display: {:.0f} dpi, a canvas unit {:.3f} mm", dpi,
                                     world.ui().millimetresPerUnit()));
    if (o.lowQuality) world.renderSettings().highQuality = false;

    dev::SdlInput deviceInput(world, display->window(), !o.headless);

    if (storePath.empty())
        world.log().warning("no folder to keep progress in on this device; progress is kept in "
                            "memory for this run only");
    auto store = storeOpening.get();
    if (!store)
        return fail("the settings store " + storePath +
                    " is in use by another run of the game; close that one first");
    world.setStore(std::move(store));
    if (o.level) progress::setSelectedLevel(world.store(), *o.level);
    // The clips' samples are made only where they can be heard: with a sound device, on the
    // sound output's worker while the first frames draw; headless, never.
    scenes::addSounds(world.audio());

    world.onSceneOpened = [&world](const std::string& name) {
        world.log().info("Scene opened: " + name);
    };
    if (!world.loadSceneNow(o.scene)) return fail("the scene '" + o.scene + "' cannot be opened");

    std::ofstream frameTimes;
    if (!o.frameTimes.empty()) {
        frameTimes.open(o.frameTimes, std::ios::trunc);
        if (!frameTimes) return fail("cannot write the frame-time log " + o.frameTimes);
        frameTimes.setf(std::ios::fixed);
        frameTimes.precision(3);
    }

    app::FrameLoopConfig fc;
    fc.headless = o.headless;
    fc.drawAll = o.drawAll;
    if (frameTimes.is_open()) fc.frameTimes = &frameTimes;
    fc.fixedDt = o.frameTime();
    fc.frames = o.frames;
    fc.finalScreenshot = o.screenshot;
    // Headless runs have no sound device at all: the audio queue is drained and dropped. A
    // window opens its sound device once the first frame is on screen, since finding one can
    // take longer than drawing that frame.
    std::unique_ptr<dev::SoundOutput> sound;
    app::FrameLoop loop(world, fc);
    loop.setDisplay(display.get(), &renderer);
    loop.afterFirstFrame([&] {
        renderer.startLaterPictures();
        if (o.headless) return;
        sound = std::make_unique<dev::SoundOutput>();
        if (!sound->open(world.log())) {
            sound.reset();
            return;
        }
        sound->prepare(world.audio());
        loop.setSound(sound.get());
    });
    loop.setDeviceInput(&deviceInput);
    if (!o.input.empty()) loop.setScript(&script, rawKeyFor);
    const int status = loop.run();
    if (status != 0) return fail(loop.error());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // One heap for every thread. By default each thread that allocates gets a heap of its own,
    // and what the loading workers and the rasteriser's threads free stays held in theirs:
    // about 7 MiB of a mission's peak. Those threads allocate little while a frame is drawn,
    // so sharing one heap costs no frame time.
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    mallopt(M_ARENA_MAX, 1);
#endif
    // Past a file-size limit a write must fail (and the store say so and go on in memory),
    // not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto parsed = app::parseCommandLine(argc, argv);
    if (parsed.exitStatus) {
        std::fputs(parsed.message.c_str(), *parsed.exitStatus == 0 ? stdout : stderr);
        std::fputc('\n', *parsed.exitStatus == 0 ? stdout : stderr);
        return *parsed.exitStatus;
    }
    int status = run(parsed.options);
    SDL_Quit();
    return status;
}
