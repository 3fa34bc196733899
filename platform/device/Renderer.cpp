#include "Renderer.h"

#include "Screenshot.h"
#include "Shaders.h"

#include "engine/Camera.h"
#include "engine/Concurrent.h"
#include "engine/Label.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

namespace dev {

namespace {

// A colour texture that a 3-D view is drawn into and the post pass reads: one level, linear
// sampling, clamped at the edges.
GLuint makeViewTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// A frame buffer drawing into `texture`, left bound.
GLuint makeTextureTarget(GLuint texture) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return fbo;
}

} // namespace

Renderer::Renderer(Display& display) : display_(display) {}

Renderer::~Renderer() {
    destroySceneTarget();
    destroyPost();
    scene_.destroy();
    canvas_.destroy();
    text_.destroy();
    textures_.destroy();
}

Renderer::Preparation Renderer::prepare(Pictures morePictures, FirstAtlas first) {
    Preparation p;
    p.morePictures = morePictures; // made again after a lost context
    if (first == FirstAtlas::PanelsFirst) {
        // The first screen draws panels and text only: a small atlas of the panels now, and
        // the whole one after the first frame.
        p.laterWanted = true;
        p.later = std::move(morePictures);
        p.atlas = eng::startSoon(
            [] { return Textures::makeAtlas({}, Textures::AtlasPictures::PanelsOnly); });
        return p;
    }
    p.atlas = eng::startSoon([more = std::move(morePictures)] {
        return Textures::makeAtlas(more ? more() : std::vector<eng::PictureImage>{});
    });
    return p;
}

void Renderer::startLaterPictures() {
    if (!laterWanted_) return;
    laterWanted_ = false;
    laterAtlas_ = eng::startSoon([more = std::exchange(laterPictures_, nullptr)] {
        return Textures::makeAtlas(more ? more() : std::vector<eng::PictureImage>{});
    });
}

void Renderer::joinLaterPictures(const eng::World& world) {
    if (!laterWanted_ && !laterAtlas_.valid()) return;
    if (!firstSceneSeen_) {
        firstScene_ = world.sceneName();
        firstSceneSeen_ = true;
    }
    const bool needed = world.sceneName() != firstScene_;
    if (!laterAtlas_.valid()) {
        if (!needed) return;
        startLaterPictures();
    }
    if (!needed && !eng::resultAtHand(laterAtlas_)) return;
    // At the start of a frame, so nothing drawn yet refers to the atlas being replaced.
    textures_.adoptAtlas(laterAtlas_.get());
}

bool Renderer::init(std::string& error) {
    return init(error, Preparation{});
}

bool Renderer::init(std::string& error, Preparation prepared) {
    ready_ = false;
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        const std::string_view r(name);
        softwareRasteriser_ = r.find("llvmpipe") != r.npos || r.find("softpipe") != r.npos ||
                              r.find("Software") != r.npos;
    }
    if (!scene_.init(error, &programCache_)) return false;
    scene_.setFullShading(!softwareRasteriser_);
    textures_.setCheapFiltering(softwareRasteriser_);
    if (!canvas_.init(error, &programCache_)) return false;
    if (fontDirectory_.empty()) {
        auto found = DataPaths::fromProcess().findFontDir(error);
        if (!found) return false;
        fontDirectory_ = *found;
    }
    if (!text_.open(fontDirectory_, error)) return false;
    // Interface pictures now; surface textures as scenes first ask for them.
    // Made again after a lost context, with the pictures the first atlas was given.
    if (prepared.morePictures) textures_.setPictureMaker(std::move(prepared.morePictures));
    textures_.adoptAtlas(prepared.atlas.valid() ? prepared.atlas.get()
                                                : Textures::makeAtlas(textures_.morePictures()));
    laterWanted_ = prepared.laterWanted;
    laterPictures_ = std::move(prepared.later);
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        error = fmt::format("OpenGL ES error 0x{:x} while setting up the renderer", e);
        return false;
    }
    pinLoadedLibraries(); // what the shader compiler and the fonts pulled in
    ready_ = true;
    return true;
}

bool Renderer::rebuild(std::string& error) {
    // Pictures still to join the atlas join it now, so the atlas made again has them.
    startLaterPictures();
    if (laterAtlas_.valid()) textures_.adoptAtlas(laterAtlas_.get());
    // The names held belong to the lost context; in the new one they name nothing, so
    // deleting them is harmless, and it empties every cache that refers to them.
    destroySceneTarget();
    destroyPost();
    scene_.destroy();
    canvas_.destroy();
    text_.destroy();
    textures_.destroy();
    warmedUp_ = 0;
    warmStep_ = 0;
    haveFrame_ = false;
    surfacesAsked_ = false;
    programsPrepared_ = false;
    clearTextWarm();
    glGetError(); // errors of the lost context are no concern of the new one
    return init(error);
}

std::string Renderer::dropCaches() {
    const std::size_t pages = text_.dropCaches();
    // Nothing is made ahead again while memory is short; sizes met later still are.
    labelTexts_.clear();
    characterSets_.clear();
    const std::size_t surfaces = textures_.dropSurfacesExcept(scene_.texturesDrawn());
    return fmt::format("Low memory: freed {} glyph atlas page(s) and {} surface texture(s) not "
                       "on screen; they are made again when needed",
                       pages, surfaces);
}

void Renderer::destroyPost() {
    if (postVao_) glDeleteVertexArrays(1, &postVao_);
    postVao_ = 0;
    post_.destroy();
    copy_.destroy();
    postState_ = Post::NotBuilt;
}

void Renderer::destroySceneTarget() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    if (viewTexture_) glDeleteTextures(1, &viewTexture_);
    if (postFbo_) glDeleteFramebuffers(1, &postFbo_);
    if (postTexture_) glDeleteTextures(1, &postTexture_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = resolveColor_ = viewTexture_ = 0;
    postFbo_ = postTexture_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
}

void Renderer::ensureSceneTarget(bool highQuality) {
    if (sceneFbo_ && highQuality == sceneHighQuality_) return;
    destroySceneTarget();
    sceneHighQuality_ = highQuality;

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A software rasteriser shades every sample on the CPU: 4x multisampling made a street
    // frame over five times slower there and cost 30 MB, so only a real GPU gets it.
    const bool multisample = highQuality && (!softwareRasteriser_ || multisampleOnSoftware_);
    samples_ = multisample ? std::min(4, static_cast<int>(maxSamples)) : 0;
    const float scale = viewScale(highQuality);
    sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));

    // The single-sampled view is a texture, for the post pass to read.
    viewTexture_ = makeViewTexture(sceneWidth_, sceneHeight_);
    if (samples_ > 0) {
        glGenRenderbuffers(1, &sceneColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, sceneWidth_,
                                         sceneHeight_);
    }
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, sceneWidth_,
                                     sceneHeight_);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (samples_ > 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  sceneColor_);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewTexture_,
                               0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (samples_ > 0) {
        // A multisampled buffer may only be resolved into one of the same format, which the
        // display's frame need not have: it resolves here first, into the view's texture.
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewTexture_,
                               0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

float Renderer::viewScale(bool highQuality) const {
    float scale = highQuality ? 1.f : kLowQualityScale;
    // A software rasteriser shades every pixel of the 3-D view on the CPU, and its frame time
    // grows with their number (about 40 ms a million pixels with four threads, on top of a
    // fixed part): a 2400x1080 view took 120 ms a frame. It draws the view with at most
    // softwareViewPixels_ pixels, scaled up to the frame (at high quality after the
    // edge-smoothing pass); the interface stays at the frame's own resolution.
    if (softwareRasteriser_ && softwareViewPixels_ > 0.f) {
        const float pixels =
            scale * scale * static_cast<float>(width_) * static_cast<float>(height_);
        if (pixels > softwareViewPixels_) scale *= std::sqrt(softwareViewPixels_ / pixels);
    }
    return scale;
}

void Renderer::warmUp(eng::World& world) {
    const bool hq = world.renderSettings().highQuality;
    const int quality = hq ? 2 : 1;
    if (warmedUp_ != quality) { // not yet, or for the other quality: from the first step
        warmedUp_ = quality;
        warmStep_ = 0;
    }
    if (warmStep_ >= kWarmSteps) return;
    // The patterns it draws with may still be being made on the workers: waiting for them
    // here would stop this frame for as long, so it waits a frame instead.
    if (!textures_.ready("asphalt") || !textures_.ready("brick")) return;
    const int step = warmStep_++;
    // A scratch scene drawn into a tiny target of the scene target's formats. A software GL
    // compiles its code for each combination of program and state at the first draw that uses
    // it, 10 to 20 ms each; the loading screen pays for that instead of the mission's first
    // frame, one kind of draw a loading frame so that none of them stalls: the shadow map, the
    // sky and a two-sided plane; a solid; a blended object; a glowing particle; last, what
    // brings a view into the display's frame.
    eng::World scratch;
    scratch.renderSettings() = world.renderSettings();
    auto& eye = scratch.create("Camera");
    eye.setPosition({0, 2, -5});
    eye.lookAt({0, 0, 0});
    eye.add<eng::Camera>();
    scratch.create("Ground").add<eng::MeshRenderer>(eng::Mesh::plane({10, 10}),
                                                    eng::Color{1, 1, 1, 1}, "asphalt");
    if (step == 1) {
        auto& solid = scratch.create("Solid");
        solid.setPosition({0, 0.5f, 0});
        solid.add<eng::MeshRenderer>(eng::Mesh::box(), eng::Color{1, 1, 1, 1}, "brick");
    } else if (step == 2) {
        auto& glass = scratch.create("Glass");
        glass.setPosition({1, 0.5f, -1});
        glass.add<eng::MeshRenderer>(eng::Mesh::box(), eng::Color{1, 1, 1, 0.5f}, "white");
    } else if (step == 3) {
        // Glowing particles blend by adding, a state of their own.
        auto& glow = scratch.create("Glow").add<eng::ParticleSystem>();
        glow.emitter.blend = eng::ParticleBlend::Additive;
        glow.add({});
    }
    if (!scene_.gather(scratch, textures_)) return;

    const bool multisample = hq && (!softwareRasteriser_ || multisampleOnSoftware_);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const GLsizei samples = multisample ? std::min(4, static_cast<int>(maxSamples)) : 0;
    // Not a power of two, like the 3-D target: a software GL compiles its sampling code apart
    // for the two, and the copies below sample this target.
    constexpr GLsizei kSide = 18;
    GLuint fbo = 0, color = 0, depth = 0, texture = 0;
    if (samples > 0) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, kSide, kSide);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    } else {
        // A texture, as the single-sampled 3-D target is, with the same sampling state.
        texture = makeViewTexture(kSide, kSide);
        fbo = makeTextureTarget(texture);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, kSide, kSide);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    scene_.draw(scratch, fbo, kSide, kSide, hq);
    // The view reaches the display's frame through the post program (a multisampled one
    // resolved by a blit first), which a software GL compiles at its first use for each kind
    // of target too (30 to 60 ms of the mission's first frame): the program, then a draw into
    // the display's frame, then one into a texture and its copy, each in its own frame, into
    // a corner of the display's frame that this frame's own picture then covers.
    const int calls = stats_.drawCalls; // the frame's figures leave the warm-up out
    const bool smooth = hq && smoothEdges_ && samples == 0;
    if (step == 4) {
        ensurePost(world);
    } else if (step == 5 && samples > 0) {
        const GLuint resolved = makeViewTexture(kSide, kSide);
        const GLuint resolveFbo = makeTextureTarget(resolved);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, kSide, kSide, 0, 0, kSide, kSide, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        drawPost(world, resolved, false, 0.f, 0, kSide, kSide);
        glDeleteFramebuffers(1, &resolveFbo);
        glDeleteTextures(1, &resolved);
    } else if (step == 5) {
        drawPost(world, texture, smooth, 0.f, 0, kSide, kSide);
        // Without smoothing that was the plain copy; the low-health state draws with the
        // effects' program instead.
        if (!smooth) drawPost(world, texture, false, 0.5f, 0, kSide, kSide);
    } else if (step == 6 && samples == 0) {
        const GLuint postTexture = makeViewTexture(kSide, kSide);
        const GLuint postFbo = makeTextureTarget(postTexture);
        drawPost(world, texture, smooth, 0.f, postFbo, kSide, kSide);
        drawPost(world, postTexture, false, 0.f, 0, 2 * kSide, 2 * kSide);
        glDeleteFramebuffers(1, &postFbo);
        glDeleteTextures(1, &postTexture);
    }
    stats_.drawCalls = calls;
    glFinish(); // the draws are compiled and run now, during the loading frame
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (texture) glDeleteTextures(1, &texture);
    glDeleteRenderbuffers(1, &depth);
}

void Renderer::clearTextWarm() {
    labelTexts_.clear();
    characterSets_.clear();
    warmKeys_.clear();
    warmed_.clear();
    warmScene_.clear();
    pendingRootsSeen_ = 0;
}

void Renderer::warmText(eng::World& world) {
    const float scale = world.ui().canvasScale();
    if (scale != warmScale_) { // another screen size: other raster sizes
        clearTextWarm();
        warmScale_ = scale;
    }
    std::vector<eng::Label*> labels;
    if (world.loadingInBackground()) {
        // The load adds roots slice by slice; the last one seen may still be growing.
        const std::vector<eng::Object*> roots = world.pendingRoots();
        if (pendingRootsSeen_ > roots.size()) pendingRootsSeen_ = 0; // another load
        for (std::size_t i = pendingRootsSeen_ > 0 ? pendingRootsSeen_ - 1 : 0; i < roots.size();
             ++i)
            roots[i]->collectInChildren<eng::Label>(labels, true);
        pendingRootsSeen_ = roots.size();
    } else {
        pendingRootsSeen_ = 0;
        if (world.sceneName() != warmScene_) {
            warmScene_ = world.sceneName();
            labels = world.findAll<eng::Label>(true);
        }
    }
    static constexpr std::string_view kPrintable =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~";
    for (const eng::Label* l : labels) {
        Text::Style style;
        style.pixelSize = static_cast<float>(Text::rasterSize(l->fontSize() * scale));
        style.bold = l->bold();
        if (l->fontSize() * scale <= 0.5f) continue;
        const int size = static_cast<int>(style.pixelSize);
        if (warmKeys_.emplace(size, style.bold).second)
            characterSets_.push_back({style, std::string(kPrintable)});
        if (!l->text().empty() && warmed_.emplace(size, style.bold, l->text()).second)
            labelTexts_.push_back({style, l->text()});
    }
    if (labelTexts_.empty() && characterSets_.empty()) return;

    // A few milliseconds a frame: a loading frame stays well within its budget.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(3000);
    const auto timeUp = [until] { return Clock::now() >= until; };
    for (auto* queue : {&labelTexts_, &characterSets_}) {
        std::size_t next = 0;
        while (next < queue->size()) {
            TextWarm& t = (*queue)[next];
            t.done = text_.warm(t.text, t.style, t.done, timeUp);
            if (timeUp()) break; // a text just finished returns at once next frame
            ++next;
        }
        queue->erase(queue->begin(), queue->begin() + static_cast<std::ptrdiff_t>(next));
        if (!queue->empty()) return;
    }
}

void Renderer::render(eng::World& world) {
    stats_ = {};
    if (!ready_) return;
    joinLaterPictures(world);
    int w = display_.width(), h = display_.height();
    if (w <= 0 || h <= 0) return; // minimised
    // The interface lays itself out for the world's screen size: keep it that of the drawable.
    if (world.screenWidth() != w || world.screenHeight() != h) world.setScreenSize(w, h);
    bool hq = world.renderSettings().highQuality;
    if (w != width_ || h != height_) destroySceneTarget(); // the 3-D target follows the size
    width_ = w;
    height_ = h;
    // While a scene loads in the background, the loading screen's frames make what its first
    // frame would otherwise stop for: the surface patterns (on workers), the 3-D programs and
    // the code a software GL compiles for them, and the 3-D target. Not in the very first
    // frame, which a cold start waits for (the first screen starts loading the next at once).
    if (haveFrame_ && world.loadingInBackground()) {
        textures_.prepareSurfaces(Textures::namesUnder(world.pendingRoots()));
        // One step a frame, so that no loading frame pays for both: the programs, then the
        // draws a software GL compiles its code for.
        if (!programsPrepared_) {
            scene_.prepare(world);
            programsPrepared_ = true;
        } else {
            ensureSceneTarget(hq); // first: the warm-up's post pass reads the target's size
            warmUp(world);
        }
        // A short load (the first screen's) may be done before every step has had its frame:
        // the scene then opens a few frames later rather than paying for the rest itself.
        if (warmStep_ < kWarmSteps || warmedUp_ != (hq ? 2 : 1)) world.holdSceneOpening();
    }
    if (haveFrame_) {
        // A scene opened without the loading screen (a run started on it) has its surface
        // patterns made on workers from its second frame on, as a load would have made them,
        // instead of at once on the frame that first shows each.
        if (!surfacesAsked_) textures_.prepareSurfaces(Textures::namesIn(world));
        surfacesAsked_ = true;
        warmText(world);
    }
    if (textures_.preparing()) textures_.adoptPrepared();

    if (scene_.gather(world, textures_)) {
        ensureSceneTarget(hq);
        ScenePass::Result s = scene_.draw(world, sceneFbo_, sceneWidth_, sceneHeight_, hq);
        stats_.drawCalls += s.drawCalls;
        stats_.objects = s.objects;
        stats_.triangles = s.triangles;
        // The view into the display's frame: resolved first if multisampled, scaled up if
        // drawn smaller.
        GLuint view = sceneFbo_;
        if (resolveFbo_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
            glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            view = resolveFbo_;
        }
        // Without multisampling, high quality smooths the edges in the post pass; the
        // low-health state drains the color in it, at any quality. Otherwise the same program
        // copies the view, scaled up with filtering when it was drawn smaller: a software GL
        // compiles the code of a blit anew for each kind, 25 to 45 ms each, and the post
        // program's once for all of them.
        const bool smooth = hq && samples_ == 0 && smoothEdges_;
        const float grey = world.renderSettings().desaturation;
        const bool effects = smooth || grey > 0.001f;
        const bool scaled = sceneWidth_ != w || sceneHeight_ != h;
        bool drawn = false;
        if (effects && scaled && ensurePostTarget()) {
            // A view drawn smaller goes through the effects at its own size, where they cost a
            // fraction of what they would at the frame's, and is then scaled up.
            drawn =
                drawPost(world, viewTexture_, smooth, grey, postFbo_, sceneWidth_, sceneHeight_) &&
                drawPost(world, postTexture_, false, 0.f, 0, w, h);
        }
        if (!drawn) drawn = drawPost(world, viewTexture_, smooth, grey, 0, w, h);
        if (!drawn) { // no post program: a blit
            glBindFramebuffer(GL_READ_FRAMEBUFFER, view);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                              scaled ? GL_LINEAR : GL_NEAREST);
        }
    } else {
        const eng::Color c = scene_.flatColor(world);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CanvasPass::Result c = canvas_.draw(world, textures_, text_, w, h);
    stats_.drawCalls += c.drawCalls;
    stats_.widgets = c.widgets;
    haveFrame_ = true;
}

bool Renderer::ensurePost(eng::World& world) {
    if (postState_ == Post::NotBuilt) {
        std::string error;
        postState_ = post_.build("post", shaders::kPostVertex, shaders::kPostFragment, error,
                                 &programCache_) &&
                             copy_.build("copy", shaders::kPostVertex, shaders::kCopyFragment,
                                         error, &programCache_)
                         ? Post::Ready
                         : Post::Failed;
        if (postState_ == Post::Failed)
            world.log().error("Renderer: the post pass cannot be drawn: " + error);
        else
            glGenVertexArrays(1, &postVao_);
    }
    return postState_ == Post::Ready;
}

bool Renderer::ensurePostTarget() {
    if (postFbo_) return true;
    postTexture_ = makeViewTexture(sceneWidth_, sceneHeight_);
    postFbo_ = makeTextureTarget(postTexture_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &postFbo_);
        glDeleteTextures(1, &postTexture_);
        postFbo_ = postTexture_ = 0;
    }
    return complete;
}

bool Renderer::drawPost(eng::World& world, GLuint texture, bool smooth, float grey, GLuint target,
                        int w, int h) {
    if (!ensurePost(world)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const float desaturate = std::isfinite(grey) ? std::clamp(grey, 0.f, 1.f) : 0.f;
    const bool effects = smooth || desaturate > 0.001f;
    if (effects) {
        post_.use();
        post_.set("uScene", 0);
        post_.set("uTexel", eng::Vec2(1.f / static_cast<float>(sceneWidth_),
                                      1.f / static_cast<float>(sceneHeight_)));
        post_.set("uSmoothEdges", smooth ? 1 : 0);
        post_.set("uDesaturate", desaturate);
    } else {
        copy_.use();
        copy_.set("uScene", 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(postVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // A plain copy stands where a blit stood; the frame's figures count the passes that
    // change the picture.
    if (effects) ++stats_.drawCalls;
    return true;
}

bool Renderer::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!haveFrame_) return false;
    Screenshot::readPixels(0, width_, height_, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = width_;
    height = height_;
    return true;
}

bool Renderer::screenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (!readFrame(pixels_, w, h)) {
        error = fmt::format("cannot write screenshot {}: no frame has been rendered yet", path);
        return false;
    }
    return Screenshot::writePng(path, w, h, pixels_, error);
}

} // namespace dev
