// Small writers for the sprite tests: the ".spr", ".kan" and ".kvf" layouts
// and uncompressed TGA pictures, byte by byte, so that fixtures can be built
// in memory or in a temporary working folder.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace spritetest {

// Appends values in little-endian order: U32(0x01020304) adds the bytes 04 03 02 01.
struct Bytes {
    std::string data;

    Bytes& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    // Copies the float's bit pattern unchanged, so 1.0f is written as 00 00 80 3F.
    Bytes& F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return U32(u);
    }
    Bytes& U8(uint8_t v) {
        data.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& Raw(const std::string& s) {
        data += s;
        return *this;
    }
    // Writes a 4-byte length, then the raw characters with no terminator: "AB" becomes 02 00 00 00
    // 41 42.
    Bytes& Text(const std::string& s) { return U32(static_cast<uint32_t>(s.size())).Raw(s); }
};

struct PictureSpec {
    std::string image;
    uint32_t key = 0x00FFFFFF;
    uint32_t drawMode = 0;
    // Only the value 1 makes PutPicture write the four rectangle values; any other value writes
    // none.
    uint32_t hasRect = 0;
    int32_t rect[4] = {0, 0, 0, 0};
};

struct LayerSpec {
    std::string name;
    std::vector<std::optional<PictureSpec>> pictures;
    std::vector<float> frameTimes;
    std::vector<std::optional<std::pair<float, float>>> positionKeys;
    std::vector<float> positionTimes;
    std::vector<std::optional<float>> alphaKeys;
    std::vector<float> alphaTimes;
    uint32_t flags[5] = {0, 0, 0, 0, 0};  // loop frames, loop pos, interp pos, loop alpha, interp alpha

    // One picture from time 0 at one position.
    static LayerSpec Still(const PictureSpec& picture, float x, float y) {
        LayerSpec l;
        l.pictures.push_back(picture);
        l.frameTimes.push_back(0.0f);
        l.positionKeys.push_back(std::make_pair(x, y));
        l.positionTimes.push_back(0.0f);
        return l;
    }
};

struct AnimSpec {
    std::string name;
    std::vector<std::optional<LayerSpec>> layers;
};

struct SpriteSpec {
    std::string name;
    std::vector<AnimSpec> anims;
};

inline void PutPicture(Bytes& b, const PictureSpec& p) {
    b.Text(p.image).U32(p.key).U32(p.drawMode).U32(p.hasRect);
    if (p.hasRect == 1)
        b.I32(p.rect[0]).I32(p.rect[1]).I32(p.rect[2]).I32(p.rect[3]);
}

inline void PutTimes(Bytes& b, const std::vector<float>& times) {
    b.U32(static_cast<uint32_t>(times.size()));
    for (float t : times)
        b.F32(t);
}

// Every optional entry is preceded by a presence word: 1 followed by its data, or 0 alone. The
// sections follow in the order pictures, frame times, position keys, position times, alpha keys,
// alpha times, then the five flags.
inline void PutLayer(Bytes& b, const LayerSpec& l) {
    b.Text(l.name);
    b.U32(static_cast<uint32_t>(l.pictures.size()));
    for (const auto& p : l.pictures) {
        b.U32(p ? 1 : 0);
        if (p)
            PutPicture(b, *p);
    }
    PutTimes(b, l.frameTimes);
    b.U32(static_cast<uint32_t>(l.positionKeys.size()));
    for (const auto& k : l.positionKeys) {
        b.U32(k ? 1 : 0);
        if (k)
            b.F32(k->first).F32(k->second);
    }
    PutTimes(b, l.positionTimes);
    b.U32(static_cast<uint32_t>(l.alphaKeys.size()));
    for (const auto& a : l.alphaKeys) {
        b.U32(a ? 1 : 0);
        if (a)
            b.F32(*a);
    }
    PutTimes(b, l.alphaTimes);
    for (uint32_t f : l.flags)
        b.U32(f);
}

// Writes only the layer list; PutSprite writes the animation's name before it.
inline void PutAnim(Bytes& b, const AnimSpec& a) {
    b.U32(static_cast<uint32_t>(a.layers.size()));
    for (const auto& l : a.layers) {
        b.U32(l ? 1 : 0);
        if (l)
            PutLayer(b, *l);
    }
}

inline void PutSprite(Bytes& b, const SpriteSpec& s) {
    b.Text(s.name).U32(static_cast<uint32_t>(s.anims.size()));
    for (const auto& a : s.anims) {
        b.Text(a.name);
        PutAnim(b, a);
    }
}

inline Bytes SpriteFileBytes(const SpriteSpec& s, uint32_t version = 1) {
    Bytes b;
    // The magic is length-prefixed like any text: 14, then its 14 characters, then the version.
    b.Text("KORVANE_SPRITE").U32(version);
    PutSprite(b, s);
    return b;
}

inline Bytes CollectionFileBytes(const std::vector<std::optional<SpriteSpec>>& sprites, uint32_t version = 1) {
    Bytes b;
    // The sprite count includes absent entries, each of which is written as a single 0.
    b.Text("KORVANE_SPRITECOLLECTION").U32(version).U32(static_cast<uint32_t>(sprites.size()));
    for (const auto& s : sprites) {
        b.U32(s ? 1 : 0);
        if (s)
            PutSprite(b, *s);
    }
    return b;
}

// ".kvf" metrics; the mask runs (already encoded) follow W and H.
struct FontSpec {
    std::string name = "TEST";
    int32_t markShiftX = 0, markShiftY = 0;
    int32_t x[256] = {}, y[256] = {}, w[256] = {}, h[256] = {};
    uint32_t maskW = 0, maskH = 0;
    std::string runs;
};

inline Bytes FontFileBytes(const FontSpec& f) {
    Bytes b;
    // Three fixed values follow the name, then the two mark shifts.
    b.Text(f.name).I32(7).I32(8).I32(9).I32(f.markShiftX).I32(f.markShiftY);
    // Four tables of 256 signed values each, in the order x, y, w, h, for 4096 bytes in all.
    for (const int32_t* table : {f.x, f.y, f.w, f.h}) {
        for (int i = 0; i < 256; ++i)
            b.I32(table[i]);
    }
    // The runs are written raw, without a length prefix, after the mask width and height.
    b.U32(f.maskW).U32(f.maskH).Raw(f.runs);
    return b;
}

// Uncompressed TGA, rows written bottom-up as the format stores them.
// pixel(x, y) gives 0xAARRGGBB; withAlpha writes 32 bits, else 24.
template <class PixelFn>
std::string TgaBytes(int width, int height, bool withAlpha, PixelFn pixel) {
    Bytes b;
    // An 18-byte TGA header: no image id, no colour map, and image type 2 for uncompressed true
    // colour. The zeroes that follow cover the colour-map fields and the x/y origin.
    b.U8(0).U8(0).U8(2);
    b.U8(0).U8(0).U8(0).U8(0).U8(0);
    b.U8(0).U8(0).U8(0).U8(0);
    // Width and height are 16-bit little-endian values: 300 is written as 2C 01.
    b.U8(width & 0xFF).U8(width >> 8).U8(height & 0xFF).U8(height >> 8);
    // A descriptor of 8 gives eight alpha bits. Its origin bit stays clear, meaning bottom-left,
    // which is why the rows are written from the last one down.
    b.U8(withAlpha ? 32 : 24).U8(withAlpha ? 8 : 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixel(x, y);
            // Each pixel goes out as blue, green, red, then alpha when present, taken from the
            // 0xAARRGGBB value.
            b.U8(p & 0xFF).U8((p >> 8) & 0xFF).U8((p >> 16) & 0xFF);
            if (withAlpha)
                b.U8(p >> 24);
        }
    }
    return b.data;
}

}  // namespace spritetest
