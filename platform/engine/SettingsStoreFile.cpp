// Reading SQLite's file format directly: the database header, b-tree index pages with their
// cells and overflow chains, the free list, records, and the write-ahead log's frames.
#include "SettingsStoreFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

namespace eng::storefile {

namespace {

using Value = SettingsStore::Value;

std::uint32_t be16(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 8) | std::uint8_t(b[at + 1]);
}

std::uint32_t be32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) |
           (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint8_t(b[at + 3]);
}

// The file's bytes, or nothing if it is missing, unreadable or too large.
std::optional<std::string> readBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > kMaxBytes + (std::size_t(1) << 20)) {
            std::fclose(f);
            return std::nullopt;
        }
        out.append(buf, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

// A page size as the header stores it (1 stands for 65536); 0 when it is not one.
std::size_t pageSizeOf(std::uint32_t stored) {
    const std::size_t s = stored == 1 ? 65536 : stored;
    return s >= 512 && s <= 65536 && (s & (s - 1)) == 0 ? s : 0;
}

// The log's checksum: two running sums over pairs of 32-bit words, read in the byte order the
// log's magic number names.
void checksum(std::string_view b, std::size_t at, std::size_t len, bool bigEndian,
              std::uint32_t& s0, std::uint32_t& s1) {
    auto word = [&](std::size_t i) {
        const std::uint32_t v = be32(b, i);
        return bigEndian ? v
                         : ((v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24));
    };
    for (std::size_t i = at; i + 8 <= at + len; i += 8) {
        s0 += word(i) + s1;
        s1 += word(i + 4) + s0;
    }
}

struct Committed {
    std::size_t pageSize = 0;
    std::uint32_t pages = 0;                          // database size after the last commit
    std::map<std::uint32_t, std::size_t> frameOfPage; // page -> offset of its newest data
};

// The committed frames of a write-ahead log; nothing when it holds no whole commit.
std::optional<Committed> committedFrames(std::string_view wal) {
    if (wal.size() < 32) return std::nullopt;
    const std::uint32_t magic = be32(wal, 0);
    if (magic != 0x377f0682u && magic != 0x377f0683u) return std::nullopt;
    const bool bigEndian = (magic & 1) != 0;
    Committed c;
    c.pageSize = pageSizeOf(be32(wal, 8));
    if (c.pageSize == 0) return std::nullopt;
    std::uint32_t s0 = 0, s1 = 0;
    checksum(wal, 0, 24, bigEndian, s0, s1);
    if (s0 != be32(wal, 24) || s1 != be32(wal, 28)) return std::nullopt;
    const std::uint32_t salt1 = be32(wal, 16), salt2 = be32(wal, 20);

    std::map<std::uint32_t, std::size_t> pending;
    for (std::size_t at = 32; at + 24 + c.pageSize <= wal.size(); at += 24 + c.pageSize) {
        if (be32(wal, at + 8) != salt1 || be32(wal, at + 12) != salt2) break;
        checksum(wal, at, 8, bigEndian, s0, s1);
        checksum(wal, at + 24, c.pageSize, bigEndian, s0, s1);
        if (s0 != be32(wal, at + 16) || s1 != be32(wal, at + 20)) break;
        const std::uint32_t page = be32(wal, at);
        if (page == 0) break;
        pending[page] = at + 24;
        if (const std::uint32_t size = be32(wal, at + 4); size != 0) {
            for (const auto& [p, off] : pending)
                c.frameOfPage[p] = off;
            pending.clear();
            c.pages = size;
        }
    }
    if (c.pages == 0) return std::nullopt;
    return c;
}

// A varint of the file format: up to nine bytes, big-endian, seven bits a byte but all eight
// in the ninth. Nothing if it runs past `end`.
std::optional<std::uint64_t> varint(std::string_view b, std::size_t& at, std::size_t end) {
    std::uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return std::nullopt;
        const auto byte = std::uint8_t(b[at++]);
        if (i == 8) return (v << 8) | byte;
        v = (v << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return v;
    }
    return v;
}

// A record of exactly two columns, a text key and an integer or text value.
std::optional<std::pair<std::string, Value>> recordOf(std::string_view rec) {
    std::size_t at = 0;
    const auto headerSize = varint(rec, at, rec.size());
    if (!headerSize || *headerSize > rec.size() || *headerSize < at) return std::nullopt;
    const std::size_t headerEnd = std::size_t(*headerSize);
    std::uint64_t types[2];
    for (auto& t : types) {
        const auto v = varint(rec, at, headerEnd);
        if (!v) return std::nullopt;
        t = *v;
    }
    if (at != headerEnd) return std::nullopt; // more than two columns

    std::size_t body = headerEnd;
    auto text = [&](std::uint64_t type) -> std::optional<std::string> {
        if (type < 13 || type % 2 == 0) return std::nullopt;
        const std::uint64_t len = (type - 13) / 2;
        if (len > rec.size() - body) return std::nullopt;
        std::string s(rec.substr(body, std::size_t(len)));
        body += std::size_t(len);
        return s;
    };
    auto key = text(types[0]);
    if (!key) return std::nullopt;
    const std::uint64_t t = types[1];
    if (t == 8 || t == 9) return std::pair{std::move(*key), Value(std::int64_t(t - 8))};
    if (t >= 1 && t <= 6) {
        static constexpr std::size_t widths[] = {0, 1, 2, 3, 4, 6, 8};
        const std::size_t w = widths[t];
        if (w > rec.size() - body) return std::nullopt;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < w; ++i)
            v = (v << 8) | std::uint8_t(rec[body + i]);
        if (w < 8 && (v >> (8 * w - 1)) & 1) v |= ~std::uint64_t(0) << (8 * w); // sign
        return std::pair{std::move(*key), Value(static_cast<std::int64_t>(v))};
    }
    auto value = text(t);
    if (!value) return std::nullopt; // null, real or blob: never written by the store
    return std::pair{std::move(*key), Value(std::move(*value))};
}

// Pages on the free list: trunk pages and the leaves they name. Their old cells must not come
// back as rows.
std::set<std::uint32_t> freePages(std::string_view image, std::size_t page, std::uint32_t pages) {
    std::set<std::uint32_t> out;
    std::uint32_t trunk = be32(image, 32);
    while (trunk >= 1 && trunk <= pages && out.insert(trunk).second) {
        const std::size_t at = std::size_t(trunk - 1) * page;
        const std::uint32_t leaves = be32(image, at + 4);
        for (std::uint32_t i = 0; i < leaves && 8 + 4 * std::size_t(i) + 4 <= page; ++i)
            out.insert(be32(image, at + 8 + 4 * std::size_t(i)));
        trunk = be32(image, at);
    }
    return out;
}

} // namespace

std::optional<Image> committedImage(const std::string& path) {
    // The log is read before the file and checked again after: a checkpoint and a new log in
    // between would otherwise lay old frames over newer pages.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<std::string> wal = readBytes(path + "-wal");
        std::optional<std::string> file = readBytes(path);
        if (!file || file->size() > kMaxBytes) return std::nullopt;
        if (wal && wal->size() >= 32) {
            const std::optional<std::string> again = readBytes(path + "-wal");
            if (!again || again->compare(0, 32, *wal, 0, 32) != 0) continue;
        }
        Image out;
        out.bytes = std::move(*file);
        std::string& b = out.bytes;
        const std::optional<Committed> log = wal ? committedFrames(*wal) : std::nullopt;
        if (log && std::size_t(log->pages) * log->pageSize <= kMaxBytes) {
            b.resize(std::size_t(log->pages) * log->pageSize, '\0');
            for (const auto& [p, off] : log->frameOfPage)
                if (p <= log->pages)
                    b.replace(std::size_t(p - 1) * log->pageSize, log->pageSize, *wal, off,
                              log->pageSize);
            out.fromLog = true;
        } else if (b.size() >= 100) {
            // A file cut short loses only its missing pages, not the whole schema.
            const std::size_t page = pageSizeOf(be16(b, 16));
            const std::size_t pages = be32(b, 28);
            if (page != 0 && pages * page > b.size() && pages * page <= kMaxBytes)
                b.resize(pages * page, '\0');
        }
        if (b.size() >= 100) b[18] = b[19] = 1;
        return out;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, Value>> rowsOnPages(std::string_view image) {
    std::vector<std::pair<std::string, Value>> out;
    if (image.size() < 100) return out;
    const std::size_t page = pageSizeOf(be16(image, 16));
    if (page == 0) return out;
    const std::size_t reserved = std::uint8_t(image[20]);
    if (page - reserved < 480) return out;
    const std::uint32_t encoding = be32(image, 56);
    if (encoding == 2 || encoding == 3) return out; // UTF-16 texts: never written by the store
    const std::size_t usable = page - reserved;
    const auto pages = std::uint32_t(image.size() / page);
    const std::set<std::uint32_t> free = freePages(image, page, pages);
    // How much of a payload an index cell keeps on its own page.
    const std::size_t maxLocal = (usable - 12) * 64 / 255 - 23;
    const std::size_t minLocal = (usable - 12) * 32 / 255 - 23;

    for (std::uint32_t p = 1; p <= pages; ++p) {
        if (free.count(p)) continue;
        const std::size_t base = std::size_t(p - 1) * page;
        const std::size_t head = base + (p == 1 ? 100 : 0);
        const auto type = std::uint8_t(image[head]);
        if (type != 0x02 && type != 0x0a) continue; // inner and leaf pages of an index tree
        const std::size_t headLen = type == 0x02 ? 12 : 8;
        const std::size_t pointers = head + headLen;
        if (pointers >= base + usable) continue;
        // The cell pointers end where the cells begin: a garbled count is held to that, so
        // the whole cells of a page SQLite refuses still come back.
        std::size_t limit = base + usable;
        if (const std::size_t start = base + be16(image, head + 5);
            start > pointers && start < limit)
            limit = start;
        const std::size_t cells =
            std::min<std::size_t>(be16(image, head + 3), (limit - pointers) / 2);
        for (std::size_t c = 0; c < cells; ++c) {
            std::size_t at = base + be16(image, pointers + 2 * c);
            const std::size_t end = base + usable;
            if (at < pointers + 2 * cells || at >= end) continue;
            if (type == 0x02) at += 4; // the left child's page number
            const auto size = varint(image, at, end);
            if (!size || *size > kMaxBytes) continue;
            const auto payload = std::size_t(*size);
            std::size_t local = payload;
            if (payload > maxLocal) {
                local = minLocal + (payload - minLocal) % (usable - 4);
                if (local > maxLocal) local = minLocal;
            }
            if (local > end - at) continue;
            std::string record(image.substr(at, local));
            if (local < payload) {
                if (end - at - local < 4) continue;
                std::uint32_t next = be32(image, at + local);
                for (std::uint32_t hops = 0; record.size() < payload; ++hops) {
                    if (next < 1 || next > pages || hops >= pages) break;
                    const std::size_t o = std::size_t(next - 1) * page;
                    const std::size_t take = std::min(usable - 4, payload - record.size());
                    record.append(image.substr(o + 4, take));
                    next = be32(image, o);
                }
                if (record.size() < payload) continue;
            }
            if (auto row = recordOf(record)) out.push_back(std::move(*row));
        }
    }
    return out;
}

} // namespace eng::storefile
