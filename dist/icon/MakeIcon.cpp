// Writes the game's icon into an icon theme tree: hicolor/<N>x<N>/apps/lastshot.png for the
// usual sizes and hicolor/scalable/apps/lastshot.svg. Run at build time.
//   make_icon OUTPUT_DIR
#include "IconArt.h"

#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Returns 2 for wrong usage and 1 at the first file that cannot be written, leaving those already
// written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_DIR\n");
        return 2;
    }
    const fs::path root = fs::path(argv[1]) / "hicolor";
    // Passing an error code keeps create_directories from throwing; a folder that already exists
    // is no error.
    std::error_code ec;
    for (int size : icon::themeSizes()) {
        const std::string n = std::to_string(size);
        const fs::path dir = root / (n + "x" + n) / "apps";
        fs::create_directories(dir, ec);
        const std::string file = (dir / "lastshot.png").string();
        const auto pixels = icon::render(size);
        // A folder error is tested first, so no write is tried then. The last argument is the row
        // stride in bytes.
        if (ec || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    const fs::path dir = root / "scalable" / "apps";
    fs::create_directories(dir, ec);
    std::ofstream svg(dir / "lastshot.svg");
    svg << icon::svg();
    // Flushing before the test brings out errors of buffered writes; a file that failed to open is
    // caught here too.
    if (ec || !svg.flush()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", (dir / "lastshot.svg").c_str());
        return 1;
    }
    return 0;
}
