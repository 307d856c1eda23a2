#include "content/PictureFiles.h"

#include <gif_lib.h>

#include <cstring>
#include <unordered_map>

namespace content {

// ---- TGA ------------------------------------------------------------------

namespace {

void PutTgaPixel(ByteWriter& w, const Rgba& p, bool withAlpha) {
    if (withAlpha && p.a == 0) {
        w.U32(0);
        return;
    }
    w.U8(p.b); w.U8(p.g); w.U8(p.r);
    if (withAlpha) w.U8(p.a);
}

Rgba Stored(const Rgba& p, bool withAlpha) {
    if (!withAlpha) return Rgba{p.r, p.g, p.b, 255};
    if (p.a == 0) return Rgba{};
    return p;
}

} // namespace

Bytes EncodeTga(const Image& img, bool withAlpha, bool runLength) {
    ByteWriter w;
    w.U8(0);                        // no image ID
    w.U8(0);                        // no colour map
    w.U8(runLength ? 10 : 2);       // true colour, run-length or plain
    for (int i = 0; i < 5; ++i) w.U8(0);
    w.U16(0); w.U16(0);             // origin
    w.U16(uint16_t(img.width));
    w.U16(uint16_t(img.height));
    w.U8(withAlpha ? 32 : 24);
    w.U8(withAlpha ? 8 : 0);        // alpha bits, bottom-left origin
    for (int y = img.height - 1; y >= 0; --y) {
        if (!runLength) {
            for (int x = 0; x < img.width; ++x) PutTgaPixel(w, img.At(x, y), withAlpha);
            continue;
        }
        // Packets stay within one row.
        int x = 0;
        while (x < img.width) {
            Rgba p = Stored(img.At(x, y), withAlpha);
            int run = 1;
            while (x + run < img.width && run < 128 && Stored(img.At(x + run, y), withAlpha) == p) ++run;
            if (run >= 2) {
                w.U8(uint8_t(0x80 | (run - 1)));
                PutTgaPixel(w, p, withAlpha);
                x += run;
                continue;
            }
            int lit = 1;
            while (x + lit < img.width && lit < 128) {
                Rgba a = Stored(img.At(x + lit, y), withAlpha);
                if (x + lit + 1 < img.width && Stored(img.At(x + lit + 1, y), withAlpha) == a) break;
                ++lit;
            }
            w.U8(uint8_t(lit - 1));
            for (int i = 0; i < lit; ++i) PutTgaPixel(w, img.At(x + i, y), withAlpha);
            x += lit;
        }
    }
    return w.Take();
}

std::optional<Image> DecodeTga(const Bytes& b) {
    ByteReader r(b);
    uint8_t idLength = r.U8();
    uint8_t mapType = r.U8();
    uint8_t type = r.U8();
    for (int i = 0; i < 9; ++i) r.U8();
    int width = r.U16();
    int height = r.U16();
    int bpp = r.U8();
    int desc = r.U8();
    if (!r.Ok() || mapType == 1 || (type != 2 && type != 10) || (bpp != 24 && bpp != 32)) return std::nullopt;
    if ((desc & 15) != 0 && (desc & 15) != 8) return std::nullopt;
    for (int i = 0; i < idLength; ++i) r.U8();
    const int bytes = bpp / 8;
    const size_t total = size_t(width) * size_t(height);
    // A packet of up to 128 pixels takes at least 2 bytes: refuse sizes the
    // data cannot hold before allocating.
    if (total > r.Left() * (type == 10 ? 64 : 1)) return std::nullopt;
    std::vector<Rgba> stored(total);
    auto readPixel = [&]() {
        Rgba p;
        p.b = r.U8(); p.g = r.U8(); p.r = r.U8();
        p.a = bytes == 4 ? r.U8() : 255;
        return p;
    };
    size_t k = 0;
    while (k < total && r.Ok()) {
        if (type == 2) {
            stored[k++] = readPixel();
            continue;
        }
        uint8_t h = r.U8();
        size_t n = size_t(h & 127) + 1;
        if (h & 128) {
            Rgba p = readPixel();
            for (size_t i = 0; i < n && k < total; ++i) stored[k++] = p;
        } else {
            for (size_t i = 0; i < n && k < total; ++i) stored[k++] = readPixel();
        }
    }
    if (!r.Ok() || k != total) return std::nullopt;
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.At(x, height - 1 - y) = stored[size_t(y) * size_t(width) + size_t(x)];
    return img;
}

// ---- GIF ------------------------------------------------------------------

namespace {

class BitPacker {
public:
    void Put(uint32_t code, int width) {
        m_acc |= code << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.push_back(uint8_t(m_acc));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    Bytes Finish() {
        if (m_bits > 0) m_out.push_back(uint8_t(m_acc));
        m_acc = 0;
        m_bits = 0;
        return std::move(m_out);
    }

private:
    uint32_t m_acc = 0;
    int m_bits = 0;
    Bytes m_out;
};

Bytes LzwEncode(const std::vector<uint8_t>& px, int minCodeSize) {
    const uint32_t clear = 1u << minCodeSize, eoi = clear + 1;
    uint32_t next = eoi + 1;
    int width = minCodeSize + 1;
    std::unordered_map<uint32_t, uint16_t> dict;  // looked up only, never iterated
    BitPacker out;
    // The decoder widens its codes when its next free code reaches a power of
    // two; it lags one entry behind, so the test runs before the new entry.
    auto emit = [&](uint32_t code) {
        out.Put(code, width);
        if (next >= (1u << width) && width < 12) ++width;
    };
    emit(clear);
    if (px.empty()) {
        emit(eoi);
        return out.Finish();
    }
    uint32_t prefix = px[0];
    for (size_t i = 1; i < px.size(); ++i) {
        uint32_t key = (prefix << 8) | px[i];
        auto it = dict.find(key);
        if (it != dict.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        if (next >= 4095) {
            emit(clear);
            dict.clear();
            next = eoi + 1;
            width = minCodeSize + 1;
        } else {
            dict.emplace(key, uint16_t(next++));
        }
        prefix = px[i];
    }
    emit(prefix);
    emit(eoi);
    return out.Finish();
}

} // namespace

Bytes EncodeGif(const IndexedImage& img) {
    int bits = 1;  // colour table of 2^bits entries
    while ((1u << bits) < img.palette.size() && bits < 8) ++bits;
    ByteWriter w;
    w.Raw("GIF89a", 6);
    w.U16(uint16_t(img.width));
    w.U16(uint16_t(img.height));
    w.U8(uint8_t(0x80 | ((bits - 1) << 4) | (bits - 1)));
    w.U8(0);  // background index
    w.U8(0);  // aspect
    for (uint32_t i = 0; i < (1u << bits); ++i) {
        Rgba c = i < img.palette.size() ? img.palette[i] : Rgba{};
        w.U8(c.r); w.U8(c.g); w.U8(c.b);
    }
    w.U8(',');
    w.U16(0); w.U16(0);
    w.U16(uint16_t(img.width));
    w.U16(uint16_t(img.height));
    w.U8(0);  // no local table, not interlaced
    const int minCodeSize = bits < 2 ? 2 : bits;
    w.U8(uint8_t(minCodeSize));
    Bytes data = LzwEncode(img.indices, minCodeSize);
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = data.size() - i < 255 ? data.size() - i : 255;
        w.U8(uint8_t(n));
        w.Raw(data.data() + i, n);
    }
    w.U8(0);
    w.U8(';');
    return w.Take();
}

namespace {

struct MemSource {
    const Bytes* bytes;
    size_t pos;
};

int ReadMem(GifFileType* gif, GifByteType* dst, int n) {
    MemSource* src = static_cast<MemSource*>(gif->UserData);
    size_t left = src->bytes->size() - src->pos;
    size_t k = size_t(n) < left ? size_t(n) : left;
    std::memcpy(dst, src->bytes->data() + src->pos, k);
    src->pos += k;
    return int(k);
}

} // namespace

std::optional<Image> DecodeGif(const Bytes& b) {
    MemSource src{&b, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&src, ReadMem, &err);
    if (!gif) return std::nullopt;
    std::optional<Image> result;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& si = gif->SavedImages[0];
        const ColorMapObject* map = si.ImageDesc.ColorMap ? si.ImageDesc.ColorMap : gif->SColorMap;
        int transparent = -1;
        GraphicsControlBlock gcb;
        if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
        const int w = si.ImageDesc.Width, h = si.ImageDesc.Height;
        if (map && w > 0 && h > 0 && !si.ImageDesc.Interlace) {
            Image img(w, h);
            for (int i = 0; i < w * h; ++i) {
                int idx = si.RasterBits[i];
                Rgba c{0, 0, 0, 255};
                if (idx != transparent && idx < map->ColorCount) {
                    c.r = map->Colors[idx].Red;
                    c.g = map->Colors[idx].Green;
                    c.b = map->Colors[idx].Blue;
                }
                img.pixels[size_t(i)] = c;
            }
            result = std::move(img);
        }
    }
    DGifCloseFile(gif, &err);
    return result;
}

} // namespace content
