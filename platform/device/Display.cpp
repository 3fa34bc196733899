/*
 * Opens SDL video, a window and a GL ES context in that order, and releases them in reverse.
 * Display::open() builds the object step by step and returns null with a reason at the first
 * failure, leaving the destructor to undo whatever had been set up. The context can later be made
 * current again or replaced while the window stays. Libraries that arrive with the driver are
 * pinned by comparing the loaded list with the one taken at startup. Headless and windowed
 * displays differ in video driver, window flags, swap interval and how a frame is finished.
 */
#include "Display.h"

#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <link.h>

#include <fmt/format.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace dev {

namespace {

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}

std::vector<std::string> loadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is reported with an empty name, which could not be opened by name
            // later, so it is left out.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            // A nonzero value would stop the walk at this library.
            return 0;
        },
        &names);
    return names;
}

// The libraries the program started with, read before main: the dynamic linker never unloads
// those, so only what was opened since (the GL driver stack) needs pinning.
const std::vector<std::string> kStartupLibraries = loadedLibraries();

} // namespace

void pinLoadedLibraries() {
    // Each library is pinned once; opening one by name to pin it costs a search of every
    // loaded library, which for the whole list was a millisecond of the start.
    static std::mutex mutex;
    static std::set<std::string> pinned(kStartupLibraries.begin(), kStartupLibraries.end());
    std::lock_guard lock(mutex);
    // The names are gathered first and dlopen runs after the walk has ended, not inside its
    // callback. RTLD_NOLOAD only finds a library that is already resident, and RTLD_NODELETE marks
    // it to stay; the insert result limits this to names not seen before.
    for (const std::string& name : loadedLibraries())
        if (pinned.insert(name).second)
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

bool Display::createContext(std::string& error) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = fmt::format("cannot create an OpenGL ES 3.0 context{}: {}",
                            headless_ ? " (offscreen driver through EGL)" : "", sdlError());
        return false;
    }
    // Starts at 0 so that a context which does not know this query, as before ES 3.0, leaves it
    // unchanged and fails the version test below.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    auto str = [](GLenum e) {
        auto s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    // Filled in before the version test because the error message quotes it.
    description_ = fmt::format("{} ({})", str(GL_VERSION), str(GL_RENDERER));
    if (major < 3) {
        error = fmt::format("the context is not OpenGL ES 3.0 or later: {}", description_);
        // The rejected context stays in context_, so the destructor or the next recreateContext()
        // deletes it.
        return false;
    }
    return true;
}

bool Display::makeCurrent() {
    return context_ && SDL_GL_MakeCurrent(window_, context_) == 0;
}

bool Display::recreateContext(std::string& error) {
    // The interval belongs to the current context, so it is read before the old one goes and
    // applied again to the new one.
    const int interval = SDL_GL_GetSwapInterval();
    if (context_) {
        // Unbinds the context before deleting it. Clearing the pointer afterwards makes
        // makeCurrent() return false if no new context can be made.
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (!createContext(error)) return false;
    SDL_GL_SetSwapInterval(interval);
    return true;
}

std::unique_ptr<Display> Display::open(const DisplayOptions& o, std::string& error) {
    // Held by the unique_ptr from the start, so each early return below runs the destructor, which
    // releases only the parts already set.
    std::unique_ptr<Display> d(new Display());
    d->headless_ = o.headless;

    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
        // SDL runs one video driver per process, so a second display can join only if it is of the
        // same kind, offscreen or not.
        if (o.headless != offscreen) {
            error = fmt::format("video is already running on the '{}' driver; cannot open a {} "
                                "display beside it",
                                driver ? driver : "?", o.headless ? "headless" : "windowed");
            return nullptr;
        }
    } else if (o.headless) {
        // Override an inherited SDL_VIDEODRIVER: headless means offscreen whatever the shell says.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER); // an earlier headless display may have set it
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = o.headless
                    ? fmt::format("cannot start SDL's offscreen video driver: {}", sdlError())
                    : fmt::format("no display available ({}); use --headless to render offscreen",
                                  sdlError());
        return nullptr;
    }
    // Set only after the start succeeded. SDL counts these starts, so each Display gives back
    // exactly its own and another one keeps video running.
    d->ownsVideo_ = true;
    if (!o.headless) {
        // With no display server SDL falls back to drivers that show nothing; a window nobody
        // can see is no window.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            error = "no display available (no display server found); use --headless to render "
                    "offscreen";
            return nullptr;
        }
    }

    // These attributes are global to SDL and are read when the window and context are created, so
    // leftovers are cleared and the new values set before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own framebuffers, so the window needs no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.headless)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Each dimension falls back by itself: 0 x 600 opens as 1280 x 600.
    int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    d->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w, h, flags);
    if (!d->window_) {
        error = fmt::format("cannot create a {}x{} window: {}", w, h, sdlError());
        return nullptr;
    }
    if (!d->createContext(error)) return nullptr;
    pinLoadedLibraries();
    if (o.headless)
        SDL_GL_SetSwapInterval(0);
    else if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    else if (!o.vsync)
        SDL_GL_SetSwapInterval(0);
    return d;
}

Display::~Display() {
    // The context goes before its window, and both go before the video subsystem they depend on.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float Display::dpi() const {
    if (!window_) return 0;
    const int index = SDL_GetWindowDisplayIndex(window_);
    float diagonal = 0;
    if (index < 0 || SDL_GetDisplayDPI(index, &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal > 0 ? diagonal : 0;
}

eng::Ui::SafeInsets Display::safeInsets([[maybe_unused]] float dpi) const {
#ifdef __ANDROID__
    // There are 25.4 mm to an inch, so at 400 dpi the 4 mm band is 400 * 4 / 25.4, about 63
    // pixels.
    const float side = dpi > 0 ? dpi * kPhoneCutoutMm / 25.4f : kPhoneCutoutPixels;
    return {side, side, 0, 0};
#else
    return {};
#endif
}

int Display::width() const {
    int w = 0, h = 0;
    // Asked of SDL on each call, since a resize changes it; on a high-DPI display it can be larger
    // than the window size requested in open().
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Display::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Display::present() {
    if (headless_) {
        // The hidden window is not swapped; waiting for the GL commands to complete means the
        // frame is fully rendered on return.
        glFinish();
        return;
    }
    SDL_GL_SwapWindow(window_);
}

} // namespace dev
