/*
 * Builds a PNG file in memory, as one string of bytes. PngOfCanvas reads each pixel once, chooses
 * between a palette and RGB by the number of colours found, and lays out the rows, which Stored
 * wraps as a zlib stream. PutChunk frames each part with its length and the checksum from Crc32.
 * The chunks must come in this order: IHDR, PLTE when there is a palette, IDAT, IEND.
 */
#include "window/field_png.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/canvas.h"
#include "platform/color.h"

namespace {

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    // Built on the first call and kept, one entry for each byte value, so the loop below goes by
    // bytes, not bits.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts after the four
    // length bytes.
    const std::size_t typed = out.size();
    out.append(type, 4);
    out += data;
    PutBig32(out, Crc32(out, typed));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed on any target,
// and a field's few colours a byte a pixel keep it at a few hundred kilobytes.
std::string Stored(const std::string& data) {
    std::string out = "\x78\x01";
    std::size_t at = 0;
    do {
        // A stored block's length has 16 bits: 70000 bytes become blocks of 65535 and 4465, the
        // second marked as final. Empty data still gets one final block, as the loop tests at its
        // end.
        const std::size_t length = std::min<std::size_t>(data.size() - at, 65535);
        out.push_back(at + length == data.size() ? '\x01' : '\x00');
        const auto size = static_cast<std::uint16_t>(length);
        out.push_back(static_cast<char>(size & 0xFFu));
        out.push_back(static_cast<char>(size >> 8));
        out.push_back(static_cast<char>(~size & 0xFFu));
        out.push_back(static_cast<char>((~size >> 8) & 0xFFu));
        out.append(data, at, length);
        at += length;
    } while (at < data.size());
    // The Adler-32 sum that ends a zlib stream, taken over the data without the block headers.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : data) {
        a = (a + static_cast<unsigned char>(byte)) % 65521u;
        b = (b + a) % 65521u;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string PngOfCanvas(const TCanvas& canvas, int width, int height) {
    std::vector<TColor> colors;
    colors.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::map<TColor, std::size_t> palette;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            colors.push_back(canvas.Pixel(x, y));
            // A colour already in the map keeps its index, so indices run from 0 in order of first
            // appearance.
            palette.emplace(colors.back(), palette.size());
        }
    }
    const bool indexed = palette.size() <= 256;
    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, then colour type 3 (palette) or 2 (RGB). The explicit length keeps the zero
    // bytes, which would otherwise end the literal.
    header +=
        indexed ? std::string("\x08\x03\x00\x00\x00", 5) : std::string("\x08\x02\x00\x00\x00", 5);
    std::string rows;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i % static_cast<std::size_t>(width) == 0) {
            rows.push_back('\0');  // no filter
        }
        const TColor color = colors[i];
        if (indexed) {
            rows.push_back(static_cast<char>(palette[color]));
        } else {
            rows.push_back(static_cast<char>(color & 0xFFu));
            rows.push_back(static_cast<char>((color >> 8) & 0xFFu));
            rows.push_back(static_cast<char>((color >> 16) & 0xFFu));
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    if (indexed) {
        std::string entries(palette.size() * 3, '\0');
        // The map runs in order of colour value, so each entry is placed by its index, which the
        // rows refer to.
        for (const auto& [color, index] : palette) {
            entries[index * 3] = static_cast<char>(color & 0xFFu);
            entries[index * 3 + 1] = static_cast<char>((color >> 8) & 0xFFu);
            entries[index * 3 + 2] = static_cast<char>((color >> 16) & 0xFFu);
        }
        PutChunk(png, "PLTE", entries);
    }
    PutChunk(png, "IDAT", Stored(rows));
    PutChunk(png, "IEND", "");
    return png;
}
