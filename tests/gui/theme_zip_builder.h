#pragma once
// Writes ZIP archives byte by byte for theme-pack tests, so that a test can
// also make archives that lie: sizes in the headers that do not match the
// data, cut-off archives, damaged compressed data.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pixalto::test {

struct ZipEntry {
    ZipEntry(std::string entryName, std::string bytes) : name(std::move(entryName)), data(std::move(bytes)) {}
    // An entry whose deflated bytes are given, with the unpacked size the
    // headers are to claim.
    static ZipEntry prepacked(std::string entryName, std::string deflated, int64_t claimed) {
        ZipEntry entry(std::move(entryName), "");
        entry.packed = std::move(deflated);
        entry.claimedSize = claimed;
        return entry;
    }

    std::string name;
    std::string data;                  // the unpacked bytes
    bool deflate = true;               // false: stored as they are
    int64_t claimedSize = -1;          // unpacked size written in the headers; -1: the true one
    std::string packed;                // when set: the deflated bytes to store in place of data's
};

inline std::string deflateRaw(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A deflate stream of count zero bytes, made without holding them all.
inline std::string deflatedZeros(size_t count) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    static const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (size_t left = count;;) {
        const size_t now = std::min(left, zeros.size());
        left -= now;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(now);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
        if (left == 0) break;
    }
    deflateEnd(&stream);
    return out;
}

inline void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

inline std::string zipArchive(const std::vector<ZipEntry>& entries) {
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        const std::string packed = !entry.packed.empty() ? entry.packed
                                   : entry.deflate   ? deflateRaw(entry.data)
                                                     : entry.data;
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        const uint32_t size = static_cast<uint32_t>(entry.claimedSize >= 0 ? entry.claimedSize : entry.data.size());
        const uint32_t offset = static_cast<uint32_t>(archive.size());
        const auto common = [&](std::string& out) {
            putLe(out, 20, 2);                          // version needed
            putLe(out, 0, 2);                           // flags
            putLe(out, entry.deflate ? 8 : 0, 2);       // method
            putLe(out, 0, 2);                           // time
            putLe(out, 0x5c21, 2);                      // date (2026-01-01)
            putLe(out, crc, 4);
            putLe(out, static_cast<uint32_t>(packed.size()), 4);
            putLe(out, size, 4);
            putLe(out, static_cast<uint32_t>(entry.name.size()), 2);
            putLe(out, 0, 2);                           // extra length
        };
        putLe(archive, 0x04034b50, 4);
        common(archive);
        archive += entry.name;
        archive += packed;

        putLe(directory, 0x02014b50, 4);
        putLe(directory, 20, 2);                        // made by
        common(directory);
        putLe(directory, 0, 2);                         // comment length
        putLe(directory, 0, 2);                         // disk
        putLe(directory, 0, 2);                         // internal attributes
        putLe(directory, 0, 4);                         // external attributes
        putLe(directory, offset, 4);
        directory += entry.name;
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    archive += directory;
    putLe(archive, 0x06054b50, 4);
    putLe(archive, 0, 2);
    putLe(archive, 0, 2);
    putLe(archive, static_cast<uint32_t>(entries.size()), 2);
    putLe(archive, static_cast<uint32_t>(entries.size()), 2);
    putLe(archive, static_cast<uint32_t>(directory.size()), 4);
    putLe(archive, directoryOffset, 4);
    putLe(archive, 0, 2);
    return archive;
}

}  // namespace pixalto::test
