// Draws the world: the 3-D view from the camera that renders now, then the interface canvas
// over it, into a frame buffer of our own that is then shown on the display. Keeping the frame
// in our own buffer lets a screenshot read the last frame at any time, even after a swap.
//
// Quality (the world's RenderSettings.highQuality) changes the cost for real: high quality
// adds a sun shadow map and 4x multisampling; low quality drops both, draws the 3-D view at
// 70% resolution and brings the fog (and the distance at which objects are culled) nearer.
#pragma once

#include "CanvasPass.h"
#include "Display.h"
#include "ScenePass.h"
#include "Text.h"
#include "Textures.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace dev {

class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        int objects = 0; // mesh renderers drawn
        int widgets = 0; // interface items drawn
    };

    explicit Renderer(Display& display);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Where the DejaVu fonts are looked for; set before init.
    void setFontDirectory(std::string directory) { fontDirectory_ = std::move(directory); }
    bool init(std::string& error);  // shaders, fonts, textures
    void render(eng::World& world); // 3-D view from the active camera, then the canvas
    bool screenshot(const std::string& path, std::string& error); // the last rendered frame
    Stats stats() const { return stats_; }

    // The last frame's pixels, RGBA rows from the bottom up; false before the first frame.
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);

    static constexpr float kLowQualityScale = 0.7f;

private:
    // The finished frame at the drawable's size; the 3-D target only once a frame has a
    // 3-D view, so interface-only screens never pay for a multisampled buffer.
    void ensureFrameTarget(int width, int height);
    void ensureSceneTarget(bool highQuality);
    void destroySceneTarget();
    void destroyTargets();

    Display& display_;
    std::string fontDirectory_ = Text::kDefaultDirectory;
    bool ready_ = false;
    Textures textures_;
    Text text_;
    ScenePass scene_;
    CanvasPass canvas_;

    // The 3-D view (multisampled in high quality), and the finished frame at full size.
    GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    GLuint frameFbo_ = 0, frameColour_ = 0;
    int width_ = 0, height_ = 0, sceneWidth_ = 0, sceneHeight_ = 0, samples_ = 0;
    bool sceneHighQuality_ = true;
    bool softwareRasteriser_ = false; // Mesa's CPU rasterisers: no multisampling

    bool haveFrame_ = false;
    Stats stats_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace dev
