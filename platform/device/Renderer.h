// Draws the world: the 3-D view from the camera that renders now, then the interface canvas
// over it, straight into the display's frame. No frame buffer of our own sits between: copying
// a whole frame to the display costs bandwidth on a phone, and a software GL compiled a
// format-converting blit for it that doubled the time to the first frame. The frame can be
// read back (screenshots) until the display presents it.
//
// Quality (the world's RenderSettings.highQuality) changes the cost for real: high quality
// adds a sun shadow map and 4x multisampling (on a software rasteriser, where samples cost CPU,
// an edge-smoothing post pass instead); low quality drops them, draws the 3-D view at 70%
// resolution and brings the fog (and the distance at which objects are culled) nearer. The
// post pass also drains the view's color at any quality while RenderSettings.desaturation is
// above 0 (the low-health state). A software rasteriser draws the 3-D view with at most 400,000
// pixels, scaled up to the frame, at either quality.
#pragma once

#include "CanvasPass.h"
#include "Display.h"
#include "ProgramCache.h"
#include "ScenePass.h"
#include "Text.h"
#include "Textures.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace eng {
class World;
}

namespace dev {

class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        int objects = 0;    // mesh renderers drawn
        long triangles = 0; // of the 3-D view, its shadow map included
        int widgets = 0;    // interface items drawn
    };

    explicit Renderer(Display& display);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // What the renderer can make before a GL context exists (the interface pictures), made
    // on a worker thread. Started before the display opens and handed to init, that work
    // overlaps the display's start instead of following it.
    struct Preparation {
        std::future<Textures::Atlas> atlas;
        bool laterWanted = false; // the whole atlas is still to be made after the first frame
        std::function<std::vector<eng::PictureImage>()> later;        // see prepare's PanelsFirst
        std::function<std::vector<eng::PictureImage>()> morePictures; // again after a lost context
    };
    // `morePictures`, when given, makes pictures for the atlas beyond the generated ones (the
    // weapons' icons); it runs on the worker thread too. With `PanelsFirst`, for a first
    // screen that draws only panels and text, the first atlas is a small one of the flat and
    // rounded panels, and every other picture (generated or made) draws clear from it; the
    // whole atlas is made on workers once startLaterPictures is called (after the first
    // frame) and replaces it at the start of a frame once made, at the latest before the
    // first frame of another scene than the one the first frame showed, which waits for it.
    using Pictures = std::function<std::vector<eng::PictureImage>()>;
    enum class FirstAtlas { Whole, PanelsFirst };
    static Preparation prepare(Pictures morePictures = {}, FirstAtlas first = FirstAtlas::Whole);
    void startLaterPictures();

    // The folder of the DejaVu fonts; set before init. Left empty, init looks for them in
    // DataPaths's places.
    void setFontDirectory(std::string directory) { fontDirectory_ = std::move(directory); }
    // Where linked programs are kept as binaries between runs (see ProgramCache); set before
    // init. Left empty, every program is compiled from its sources.
    void setProgramCacheFolder(std::string folder) {
        programCache_ = ProgramCache(std::move(folder));
    }
    bool init(std::string& error, Preparation prepared); // shaders, fonts, textures
    bool init(std::string& error);
    // Makes every GPU object again (programs, buffers, textures, the atlas, the glyphs) from
    // what the CPU side holds, into the context current now: after the old context was lost
    // with all of them. False with `error` when the new context will not take them.
    bool rebuild(std::string& error);
    // Short of memory: frees what can be made again (glyph caches and their textures, surface
    // textures the last frame did not draw). Returns one line saying what went.
    std::string dropCaches();
    void render(eng::World& world); // 3-D view from the active camera, then the canvas
    // The frame rendered last, read before the display presents it (a swap leaves the back
    // buffer undefined).
    bool screenshot(const std::string& path, std::string& error);
    Stats stats() const { return stats_; }

    // The last frame's pixels, RGBA rows from the bottom up, read before the display presents
    // it; false before the first frame.
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // A software rasteriser draws high quality without multisampling, which it would pay for
    // per sample on the CPU. Tests turn it on to draw the way a GPU does.
    void multisampleOnSoftware(bool on) {
        multisampleOnSoftware_ = on;
        destroySceneTarget();
    }

    // High quality without multisampling (a software rasteriser) smooths the 3-D view's edges
    // in a post pass instead; tests turn it off to compare.
    void smoothEdges(bool on) { smoothEdges_ = on; }

    static constexpr float kLowQualityScale = 0.7f;
    // The most pixels a software rasteriser draws the 3-D view with (see viewScale); tests
    // set another limit to see the scaled view on a small frame.
    static constexpr float kSoftwareViewPixels = 400000.f;
    void softwareViewPixels(float most) {
        softwareViewPixels_ = most;
        destroySceneTarget();
    }
    bool softwareRasteriser() const { return softwareRasteriser_; }
    // The share of the frame's width and height the 3-D view is drawn at.
    float viewScale(bool highQuality) const;

private:
    // The 3-D target only once a frame has a 3-D view, so interface-only screens never pay
    // for a multisampled buffer.
    void ensureSceneTarget(bool highQuality);
    // Draws a scratch scene offscreen once per quality while a scene loads, one step a
    // loading frame (see Renderer.cpp).
    void warmUp(eng::World& world);
    static constexpr int kWarmSteps = 7;
    int warmedUp_ = 0; // 0 not yet, 1 for low quality, 2 for high
    int warmStep_ = 0; // steps of that quality done
    // Rasterises ahead, a few milliseconds a frame, the glyphs of every label size and weight
    // that the scene being loaded (or, without a load, the scene just opened) uses, hidden
    // panels too: a panel that appears later then draws without stopping to make them.
    void warmText(eng::World& world);
    void clearTextWarm();
    struct TextWarm {
        Text::Style style;
        std::string text;
        std::size_t done = 0; // code points made so far
    };
    std::vector<TextWarm> labelTexts_;                    // each label's own text first
    std::vector<TextWarm> characterSets_;                 // then every printable character
    std::set<std::pair<int, bool>> warmKeys_;             // raster size and bold, queued
    std::set<std::tuple<int, bool, std::string>> warmed_; // label texts queued
    float warmScale_ = 0;
    std::string warmScene_;            // the open scene whose labels were queued
    std::size_t pendingRootsSeen_ = 0; // roots of the loading scene already looked at
    bool surfacesAsked_ = false;
    bool programsPrepared_ = false; // the 3-D programs built during a load
    void destroySceneTarget();
    // Draws the view's color texture through the post program into `target` (0: the
    // display's frame); false when the program cannot be built (the caller blits instead).
    // `grey` drains the color (0 none, 1 grey).
    bool drawPost(eng::World& world, GLuint texture, bool smooth, float grey, GLuint target, int w,
                  int h);
    // The post pass's own target at the view's size, for a view drawn smaller than the frame.
    bool ensurePostTarget();
    GLuint postFbo_ = 0, postTexture_ = 0;
    void destroyPost();
    bool ensurePost(eng::World& world); // links the post program on first use

    Display& display_;
    std::string fontDirectory_;
    ProgramCache programCache_{""};
    bool ready_ = false;
    Textures textures_;
    Text text_;
    ScenePass scene_;
    CanvasPass canvas_;

    // The 3-D view (multisampled in high quality); width_ and height_ are the frame's.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0; // single-sampled copy of a multisampled view
    // The single-sampled view as a texture the post pass reads: the scene target's own color
    // without multisampling, the resolved copy with it.
    GLuint viewTexture_ = 0;
    GlProgram post_, copy_; // the view's effects; its plain copy
    GLuint postVao_ = 0;
    enum class Post { NotBuilt, Ready, Failed } postState_ = Post::NotBuilt;
    bool smoothEdges_ = true;
    int width_ = 0, height_ = 0, sceneWidth_ = 0, sceneHeight_ = 0, samples_ = 0;
    bool sceneHighQuality_ = true;
    bool softwareRasteriser_ = false; // Mesa's CPU rasterisers: no multisampling
    bool multisampleOnSoftware_ = false;
    float softwareViewPixels_ = kSoftwareViewPixels;

    bool haveFrame_ = false;
    // The pictures left out of the first atlas: to be made, or being made with the whole
    // atlas, and the scene the first frame showed.
    bool laterWanted_ = false;
    std::function<std::vector<eng::PictureImage>()> laterPictures_;
    std::future<Textures::Atlas> laterAtlas_;
    std::string firstScene_;
    bool firstSceneSeen_ = false;
    void joinLaterPictures(const eng::World& world);
    Stats stats_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace dev
