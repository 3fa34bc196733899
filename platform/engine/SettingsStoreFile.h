// The store's file read byte by byte, without SQLite's locks or its b-tree code: the state of
// its last commit (the file with its write-ahead log laid over it), for reading a store that
// another program holds locked, and the rows still lying on its pages, for recovering a store
// whose tree is damaged. Every offset read from the bytes is checked against their length.
#pragma once

#include "SettingsStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::storefile {

// Files larger than this are not stores of this game and are not read into memory.
constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

struct Image {
    // The database as its last commit left it: the file's pages with every page of the
    // log's committed frames in place, padded to the page count its header gives, and marked
    // as not in WAL mode so that SQLite can open the bytes in memory.
    std::string bytes;
    bool fromLog = false; // some pages came from the write-ahead log
};

// The committed state of the store at `path`; nothing when the file cannot be read or is
// larger than kMaxBytes. A log whose frames do not check out (wrong salts or checksums, a
// commit never finished) adds only the commits before the first bad frame.
std::optional<Image> committedImage(const std::string& path);

// Every record of a key table's pages (leaves and inner pages of an index tree, pages on the
// free list left out) that is a text key with an integer or text value, in page order. Rows
// whose cells are damaged are skipped; so are pages that are no tree page at all.
std::vector<std::pair<std::string, SettingsStore::Value>> rowsOnPages(std::string_view image);

} // namespace eng::storefile
