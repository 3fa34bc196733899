// Generated textures, made by name from code: surface patterns for the city ("asphalt",
// "concrete", "brick", "plaster", "window", "grass", "wood", "metal", "camo", "fabric",
// "checker", "white"), surfaces of the other themes ("sand", "snow", "water", "stucco",
// "corrugated", "rock") and pictures for the interface ("circle", "ring", "scope", "rounded",
// "arrow", "gradient", "shade"). Generation is deterministic: the same name always gives the same
// pixels. Surface patterns tile seamlessly and repeat; interface pictures are clamped.
#pragma once

#include "engine/ModelPicture.h"

namespace eng {
class Object;
class World;
} // namespace eng

#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dev {

class Textures {
public:
    struct Image {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba; // row 0 is v = 0, the bottom of the picture
        std::uint8_t* at(int x, int y) {
            return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        }
        const std::uint8_t* at(int x, int y) const {
            return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        }
    };

    static bool known(std::string_view name);
    static bool isPicture(std::string_view name); // interface picture: clamped, not repeated
    static const std::vector<std::string>& names();
    // Empty image for an unknown name.
    static Image generate(std::string_view name, int size = 256);
    // The next mip level: half the size (at least 1), each texel the mean of the 2x2 texels
    // under it (an odd last row or column repeats its edge).
    static Image halve(const Image& img);
    // Inner border of a picture that stretches by nine slices (corners keep their size), as
    // a fraction of its side; 0 for pictures that stretch whole.
    static float sliceBorder(std::string_view name);

    // Where an interface picture lies: all of them share one atlas texture, so the canvas can
    // draw different pictures without switching textures.
    struct Picture {
        GLuint texture = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    // The interface pictures packed in one atlas, every mip level made: CPU work only, so it
    // can be made on any thread, before a GL context exists.
    // Pictures made elsewhere (the weapons' icons drawn from their models) are packed in
    // rows below the generated ones, and kept, so that the atlas can be made again after a
    // lost GL context.
    struct Atlas {
        std::vector<Image> levels;                            // level 0 first
        std::map<std::string, Picture, std::less<>> pictures; // texture still 0
        std::vector<eng::PictureImage> more;
        // A partial atlas (PanelsOnly): the clear cell that every picture it lacks draws from.
        std::optional<Picture> standIn;
    };
    // `PanelsOnly` packs the flat and the rounded panel alone ("white" and "rounded", what a
    // screen of panels and text draws) and a clear cell that every other picture, generated
    // or made elsewhere, draws from (`more` is left out): a small first atlas for a first
    // screen that shows none of them, until the whole atlas is made and replaces it.
    enum class AtlasPictures { All, PanelsOnly };
    static Atlas makeAtlas(std::vector<eng::PictureImage> more = {},
                           AtlasPictures which = AtlasPictures::All);
    // The pictures to pack again after a lost GL context: made anew by the maker when one is
    // set, otherwise the copies the last atlas was given.
    std::vector<eng::PictureImage> morePictures() const { return makeMore_ ? makeMore_() : more_; }
    // With a maker, an atlas adopted keeps no copy of its extra pictures: they live in the
    // texture alone and are made again only when the atlas must be.
    void setPictureMaker(std::function<std::vector<eng::PictureImage>()> make) {
        makeMore_ = std::move(make);
    }
    // The mip chain of an image, the image itself first.
    static std::vector<Image> mipChain(Image img);

    Textures() = default;
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // Uploads every known texture (needs a current GL context). Otherwise each is made the
    // first time it is asked for.
    void createAll();
    // Starts making every surface pattern not made yet on worker threads (CPU work only), so
    // a scene that opens later finds them ready instead of making them in its first frame.
    // `adoptPrepared` uploads those that are done; `get` waits for one still being made.
    void prepareSurfaces();
    // The same for the named ones only (names of pictures or of no pattern are passed over):
    // a scene's own patterns, so the ones it never draws take no memory.
    void prepareSurfaces(const std::set<std::string, std::less<>>& names);
    // The texture names the renderers and particle systems under `roots` draw with, inactive
    // ones included; the whole open scene's for the world.
    static std::set<std::string, std::less<>> namesUnder(const std::vector<eng::Object*>& roots);
    static std::set<std::string, std::less<>> namesIn(const eng::World& world);
    void adoptPrepared();
    bool preparing() const { return !preparing_.empty(); }
    // True when `get(name)` would not wait for a worker still making it.
    bool ready(std::string_view name) const;
    // Uploads an atlas made beforehand (needs a current GL context); without one, the atlas is
    // made when the first picture is asked for.
    void adoptAtlas(Atlas atlas);
    // The GL texture for a name; an unknown name gets the checker pattern and `known` false.
    GLuint get(std::string_view name, bool* known = nullptr);
    // An interface picture in the atlas; any other known texture comes whole, an unknown name
    // as the checker with `known` false.
    Picture picture(std::string_view name, bool* known = nullptr);
    void destroy();
    // Frees the surface textures not in `keep` (short of memory); they are made again when
    // next asked for. The interface atlas stays: it is one texture that every screen draws
    // from. Returns how many were freed.
    std::size_t dropSurfacesExcept(const std::set<GLuint>& keep);
    // Surface patterns made from now on are sampled from one mip level without anisotropic
    // filtering (off unless turned on; the renderer turns it on for a software rasteriser).
    void setCheapFiltering(bool on) { cheapFiltering_ = on; }

    static constexpr int kPictureSize = 256;
    static constexpr int kPictureGutter = 8; // edge pixels repeated round each picture

private:
    GLuint upload(const std::vector<Image>& levels, bool picture);
    std::map<std::string, GLuint, std::less<>> gl_;
    std::map<std::string, std::future<std::vector<Image>>, std::less<>> preparing_;
    bool cheapFiltering_ = false;
    GLuint atlas_ = 0;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::optional<Picture> standIn_;
    std::vector<eng::PictureImage> more_;
    std::function<std::vector<eng::PictureImage>()> makeMore_;
};

} // namespace dev
