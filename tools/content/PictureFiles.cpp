#include "content/PictureFiles.h"

#include <gif_lib.h>

#include <cstring>

namespace content {

// ---- TGA ------------------------------------------------------------------

Bytes EncodeTga(const Image& img, bool withAlpha) {
    pictures::RgbaPicture picture(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgba& p = img.At(x, y);
            if (withAlpha && p.a == 0) continue;  // stays 0, so transparent areas pack into runs
            picture.Set(x, y, p.r, p.g, p.b, p.a);
        }
    pictures::TgaOptions options;
    options.alpha = withAlpha;
    options.runLength = true;
    return pictures::EncodeTga(picture, options);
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
