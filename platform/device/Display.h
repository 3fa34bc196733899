// The window and its OpenGL ES 3.0 context. On a desktop it is a resizable SDL2 window; a
// headless run uses SDL's offscreen video driver, which makes the context through EGL (Mesa's
// software rasteriser when there is no GPU), so frames render without any display server.
#pragma once

#include <SDL.h>

#include "engine/Ui.h"

#include <memory>
#include <string>

namespace dev {

struct DisplayOptions {
    int width = 1280, height = 720;
    bool headless = false;
    bool vsync = true;
    std::string title = "Last Shot";
};

// Keeps every library loaded so far (the GL driver stack among them) loaded until the process
// ends. Closing the driver at shutdown buys nothing, and once its globals are unmapped the
// blocks they still point at look leaked to LeakSanitizer (or its tracer faults in them),
// failing every sanitized run. Called when the context is made and again once the renderer
// has loaded what its first shaders pulled in.
void pinLoadedLibraries();

class Display {
public:
    // nullptr and a one-line reason in `error` when no window or GL ES 3.0 context can be made.
    static std::unique_ptr<Display> open(const DisplayOptions& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int width() const; // drawable size in pixels
    int height() const;
    void present(); // swap (headless: no-op beyond finishing the frame)
    // Makes the context current again (a phone can take it while the app is away); false
    // when it is gone.
    bool makeCurrent();
    // Throws the GL context away with every object in it and makes a new one, as a phone
    // does behind the app's back. The renderer must make its GPU objects again after it.
    bool recreateContext(std::string& error);
    SDL_Window* window() const { return window_; }
    // Pixels per inch of the display the window is on (SDL's diagonal figure); 0 when the
    // system does not say (the offscreen driver never does).
    float dpi() const;
    // Pixels the interface keeps clear at each edge. SDL 2 reports no cut-outs, so a phone
    // keeps a fixed band at both short sides, where a landscape phone's cut-out lies whichever
    // way it is turned (kPhoneCutoutMm, from `dpi`, or kPhoneCutoutPixels when that is
    // unknown); a desktop window keeps nothing.
    eng::Ui::SafeInsets safeInsets(float dpi) const;
    static constexpr float kPhoneCutoutMm = 4.f;
    static constexpr float kPhoneCutoutPixels = 64.f;
    bool headless() const { return headless_; }
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)", for the log.
    const std::string& description() const { return description_; }

private:
    Display() = default;
    bool createContext(std::string& error);
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool headless_ = false;
    bool ownsVideo_ = false;
    std::string description_;
};

} // namespace dev
