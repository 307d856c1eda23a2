// Surface::Load: a picture file into RGB565 pixels and a 64-level plane.
// 24- and 32-bit TGAs are decoded straight into the surface; other TGAs,
// JPEG and GIF go through an Image; a BMP (plain or inside the compressed
// container) is read straight into the surface. A file that no
// reader accepts is logged and reported once in a message box, and the
// surface stays empty.
#include <vector>

#include "engine/core/CompressedFile.h"
#include "engine/core/ContentMisses.h"
#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"
#include "engine/gfx/Surface.h"
#include "platform/MessageBox.h"

namespace {

// Image rows of N bytes a pixel (B,G,R[,A], bottom-up) into RGB565 rows from
// the top, and the alpha bytes into the plane when one is given.
template <size_t N>
void ConvertRows(const uint8_t* image, int w, int h, uint16_t* pixels, int pitch, uint8_t* alpha) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = image + size_t(h - 1 - y) * size_t(w) * N;
        uint16_t* dst = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < w; ++x) {
            dst[x] = BgrToRgb565(src + size_t(x) * N);
        }
        if (N == 4 && alpha) {
            uint8_t* row = alpha + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) {
                row[x] = uint8_t(src[size_t(x) * N + 3] >> 2);
            }
        }
    }
}

// A surface of w x h whose every pixel the caller writes, and the plane when
// asked for and it can be had; the plane or null in *alpha. False without
// pixels (the surface then stays empty).
bool CreateForReader(Surface* surface, int w, int h, bool wantPlane, uint8_t** alpha) {
    *alpha = nullptr;
    if (!surface->CreateUncleared(w, h)) {
        return false;
    }
    if (wantPlane && surface->CreateAlphaPlaneUncleared()) {
        *alpha = surface->GetAlphaPlane();
    }
    return true;
}

// A 24- or 32-bit TGA decoded straight into the surface. False when the
// bytes are no such TGA or end before its last pixel; the surface is then
// empty and the other readers get the bytes.
bool LoadTrueColourTga(Surface* surface, const std::vector<uint8_t>& bytes) {
    TgaLayout tga;
    if (!ParseTga(bytes.data(), bytes.size(), &tga) || (tga.bitsPerPixel != 24 && tga.bitsPerPixel != 32)) {
        return false;
    }
    uint8_t* alpha = nullptr;
    if (tga.width == 0 || tga.height == 0 ||
        !CreateForReader(surface, tga.width, tga.height, tga.bitsPerPixel == 32 && tga.alphaBits > 0, &alpha)) {
        return true;  // a picture without pixels, or no memory for them: empty
    }
    int pitch = 0;
    uint16_t* pixels = surface->LockPixels(&pitch);
    const bool whole = DecodeTgaToRgb565(bytes.data(), bytes.size(), tga, pixels, pitch, alpha);
    surface->UnlockPixels();
    if (!whole) {
        surface->Release();
    }
    return whole;
}

// The file's bytes, in a block kept from one picture to the next so that
// loading hundreds of pictures neither allocates nor faults in a new one for
// each (pictures load on the game's one thread). A block grown past the
// game's largest pictures is let go.
std::vector<uint8_t>& PictureBytes() {
    static std::vector<uint8_t> bytes;
    return bytes;
}
constexpr size_t kKeptPictureBytes = size_t(2) << 20;

// The picture readers on the file's bytes; the surface gets what they give:
// surface row y takes image row height - 1 - y. 8- and 16-bit TGA pictures
// keep the black of creation. 0 when no reader took the file.
int LoadFromImage(Surface* surface, const String& path) {
    std::vector<uint8_t>& bytes = PictureBytes();
    struct LetGoOfBigBlock {
        std::vector<uint8_t>& bytes;
        ~LetGoOfBigBlock() {
            if (bytes.capacity() > kKeptPictureBytes) std::vector<uint8_t>().swap(bytes);
        }
    } letGo{bytes};
    if (!ReadPictureFile(path, &bytes)) {
        return 0;
    }
    if (LoadTrueColourTga(surface, bytes)) {
        return 1;
    }
    Image image;
    if (!image.LoadFromBytes(path, bytes.data(), bytes.size())) {
        return 0;
    }
    const int w = image.m_nWidth;
    const int h = image.m_nHeight;
    const int bits = image.m_nBitsPerPixel;
    if (bits != 24 && bits != 32) {
        surface->Create(w, h);
        return 1;
    }
    uint8_t* alpha = nullptr;
    if (!CreateForReader(surface, w, h, bits == 32 && image.m_nAlphaBits > 0, &alpha)) {
        return 1;
    }
    int pitch = 0;
    uint16_t* pixels = surface->LockPixels(&pitch);
    if (bits == 24) {
        ConvertRows<3>(image.m_pPixels, w, h, pixels, pitch, nullptr);
    } else {
        ConvertRows<4>(image.m_pPixels, w, h, pixels, pitch, alpha);
    }
    surface->UnlockPixels();
    return 1;
}

// The one visible failure of a picture load.
int ReportMissing(const String& path) {
    WriteLog("Error : Create Bitmap failed at Surface::LoadFromBmp(" + path + ")");
    ReportContentMiss(ContentKind::kPicture, path);
    platform::ShowMessageBox(nullptr, "Some File are Missing", "Error", platform::MessageBoxIcon::None);
    return 0;
}

// The BMP reader, last in line: a file it cannot read either is missing.
int LoadFromBmp(Surface* surface, const String& path) {
    std::vector<uint8_t> bytes;
    {
        CompressedFileReader compressed(path);
        if (compressed.IsOpen()) {
            if (!ReadPictureStream(&compressed, &bytes)) {
                return ReportMissing(path);
            }
        } else {
            FileReader plain;
            if (!plain.Open(path, kFileBufferSize) || !plain.IsOpen() || !ReadPictureStream(&plain, &bytes)) {
                return ReportMissing(path);
            }
        }
    }
    BmpLayout layout;
    if (!ParseBmp(bytes.data(), bytes.size(), &layout)) {
        return ReportMissing(path);
    }
    // ParseBmp has checked that every row is there: each pixel is written.
    if (surface->CreateUncleared(layout.width, layout.height)) {
        int pitch = 0;
        uint16_t* pixels = surface->LockPixels(&pitch);
        ConvertBmpPixels(bytes.data(), layout, pixels, pitch);
        surface->UnlockPixels();
    }
    return 1;
}

}  // namespace

int Surface::Load(const String& path) {
    Release();
    if (!LoadFromImage(this, path)) {
        LoadFromBmp(this, path);
    }
    return 1;
}
