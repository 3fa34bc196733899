// Linked shader programs kept as the driver's own binaries in a folder, so that a start loads
// them instead of compiling their sources: the first compile of a run costs a software GL about
// 7 ms before anything else, where loading a binary costs half a millisecond. Each file is named
// after its program and a hash of its sources and of the GL that made it; a file that is
// damaged, from another driver or from other sources is refused (by its header or by the
// driver) and the program is compiled and saved again.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace dev {

class ProgramCache {
public:
    // Programs are read from and written to `folder` (made when first written to). An empty
    // folder keeps nothing.
    explicit ProgramCache(std::string folder) : folder_(std::move(folder)) {}

    // $XDG_CACHE_HOME/lastshot/programs (by default ~/.cache/lastshot/programs); on Android
    // the app's own folder. Empty when there is none.
    static std::string defaultFolder();
    // Whether there is a folder to keep programs in.
    bool keeps() const { return !folder_.empty(); }

    // Links `program` from the binary kept for these sources; false, with `program` as it
    // was, when there is none that the driver takes.
    bool load(GLuint program, std::string_view name, std::string_view vertexSource,
              std::string_view fragmentSource) const;
    // Keeps the binary of `program`, linked from these sources. Best effort: a folder that
    // cannot be written keeps nothing.
    void store(GLuint program, std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource) const;
    // The file a program's binary is kept in.
    std::string pathOf(std::string_view name, std::string_view vertexSource,
                       std::string_view fragmentSource) const;

private:
    struct Key {
        std::uint64_t a = 0, b = 0;
    };
    static Key keyOf(std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource);
    std::string folder_;
};

} // namespace dev
