// Counts the commits in a store file's write-ahead log, so a test can tell one commit of
// several keys from several commits of one key each (a crash between those loses half).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

inline int walCommits(const std::string& storePath) {
    std::ifstream in(storePath + "-wal", std::ios::binary);
    const std::string wal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (wal.size() < 32) return 0;
    auto u32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(wal[at])) << 24) |
               (std::uint32_t(std::uint8_t(wal[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(wal[at + 2])) << 8) |
               std::uint32_t(std::uint8_t(wal[at + 3]));
    };
    const std::size_t page = u32(8);
    const std::uint32_t salt1 = u32(16), salt2 = u32(20);
    int commits = 0;
    // A frame belongs to the log's current generation while its salts match the header's; a
    // commit frame records the database size after the commit.
    for (std::size_t at = 32; at + 24 + page <= wal.size(); at += 24 + page) {
        if (u32(at + 8) != salt1 || u32(at + 12) != salt2) break;
        if (u32(at + 4) != 0) ++commits;
    }
    return commits;
}

} // namespace testing_support
