/*
 * Holds one decoded picture as a pixel block it owns, with its size, bit depth, alpha bits and
 * kind, and loads it by trying decoders in turn. Load reads the file and hands the bytes to
 * LoadFromBytes. That tries TGA, declines BMP, then tries JPEG and GIF. A JPEG or GIF result goes
 * through FlipImageRows, is adopted as 24-bit colour, and then gains alpha from a companion
 * picture named after the path plus "_A" when a same-sized one loads.
 */
#include "engine/gfx/Image.h"

#include <new>
#include <string>
#include <vector>

#include "engine/gfx/PictureReaders.h"

Image::~Image() { Free(); }

// Leaves the image empty and invalid. Each loader calls it first, so a failed load never keeps the
// previous picture.
void Image::Free() {
    delete[] m_pPixels;
    m_pPixels = nullptr;
    m_nBitsPerPixel = 0;
    m_nAlphaBits = 0;
    m_nHeight = 0;
    m_nWidth = 0;
    m_nKind = kNone;
    m_bValid = 0;
}

// Takes ownership of pPixels, which must come from new[] because Free releases it with delete[].
// The old block is freed first, so pPixels must not be the current block.
void Image::Adopt(uint8_t* pPixels, int nWidth, int nHeight, int nBitsPerPixel, int nAlphaBits, int nKind) {
    Free();
    m_pPixels = pPixels;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitsPerPixel = nBitsPerPixel;
    m_nAlphaBits = nAlphaBits;
    m_nKind = nKind;
    m_bValid = 1;
}

int Image::LoadTga(const String& path) {
    Free();
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(path, &bytes)) {
        return 0;
    }
    return DecodeTga(bytes.data(), bytes.size(), this);
}

int Image::Load(const String& path) {
    Free();
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(path, &bytes)) {
        return 0;
    }
    return LoadFromBytes(path, bytes.data(), bytes.size());
}

int Image::LoadFromBytes(const String& path, const uint8_t* pData, size_t nSize) {
    // 1. TGA carries its own alpha.
    if (DecodeTga(pData, nSize, this)) {
        return 1;
    }
    // 2. A BMP is left to the surface loader, which also reads it from the
    //    compressed container.
    BmpLayout bmp;
    // Answers 0 without decoding, so a file that parses as BMP is never tried as JPEG or GIF.
    if (ParseBmp(pData, nSize, &bmp)) {
        return 0;
    }
    // 3. and 4. JPEG, then GIF, each with its companion search.
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    bool jpeg = true;
    bool decoded = DecodeJpeg(pData, nSize, &pixels, &width, &height);
    if (!decoded) {
        jpeg = false;
        decoded = DecodeGif(pData, nSize, &pixels, &width, &height);
    }
    if (!decoded) {
        return 0;
    }
    FlipImageRows(&pixels, &width, &height, 3);
    Adopt(pixels, width, height, 24, 0, kColour);
    // jpeg makes MergeCompanion try the loader of the kind just decoded first.
    MergeCompanion(path, jpeg);
    return 1;
}

void Image::MergeCompanion(const String& path, bool bJpegFirst) {
    String extension;
    const String base = MakeAlphaMaskName(path, &extension);
    const char* const firstExt = bJpegFirst ? ".JPG" : ".GIF";
    const char* const secondExt = bJpegFirst ? ".GIF" : ".JPG";
    using Loader = bool (*)(const std::string&, uint8_t**, int*, int*);
    const Loader first = bJpegFirst ? LoadJpgImage : LoadGifImage;
    const Loader second = bJpegFirst ? LoadGifImage : LoadJpgImage;

    struct Attempt {
        Loader load;
        std::string path;
    };
    std::vector<Attempt> attempts;
    // With an extension, base plus .JPG and .GIF come before the bare base. For "art/sky.gif" the
    // attempts are "art/sky_A.GIF", then "art/sky_A.JPG", then "art/sky_A" with the GIF loader and
    // with the JPEG loader.
    if (!extension.IsEmpty()) {
        attempts.push_back({first, std::string((base + firstExt).GetData())});
        attempts.push_back({second, std::string((base + secondExt).GetData())});
    }
    attempts.push_back({first, std::string(base.GetData())});
    attempts.push_back({second, std::string(base.GetData())});

    for (const Attempt& attempt : attempts) {
        uint8_t* mask = nullptr;
        int width = 0, height = 0;
        if (!attempt.load(attempt.path, &mask, &width, &height)) {
            continue;
        }
        // Only the first mask that loads is used. A size mismatch or a failed merge still ends the
        // search and leaves the image as 24-bit colour.
        if (width == m_nWidth && height == m_nHeight) {
            uint8_t* merged = nullptr;
            if (MergeAlphaMask(&merged, &m_pPixels, &mask, &width, &height, 3, 3) && merged) {
                // Adopt frees the colour block only after MergeAlphaMask has finished reading it.
                Adopt(merged, width, height, 32, 8, kColourAlpha);
            }
        }
        delete[] mask;
        return;
    }
}

String MakeAlphaMaskName(const String& path, String* pExtension) {
    const char* text = path.GetData();
    const int length = path.GetLength();
    int fileStart = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\\' || text[i] == '/') {
            fileStart = i + 1;
        }
    }
    int dot = -1;
    // The dot search starts after the last separator, so "dir.v/file" gives "dir.v/file_A" with no
    // extension. The last dot wins, so "a.b.c" gives "a.b_A" and extension "c".
    for (int i = fileStart; i < length; ++i) {
        if (text[i] == '.') {
            dot = i;
        }
    }
    if (pExtension) {
        *pExtension = dot >= 0 ? path.Mid(dot + 1, length - dot - 1) : String();
    }
    return (dot >= 0 ? path.Left(dot) : path) + "_A";
}

bool MergeAlphaMask(uint8_t** ppOut, uint8_t** ppColour, uint8_t** ppMask, int* pWidth, int* pHeight,
                    int nColourBytes, int nMaskBytes) {
    const size_t count = size_t(*pWidth) * size_t(*pHeight);
    uint8_t* out = new (std::nothrow) uint8_t[count * 4];
    if (!out) {
        *ppOut = nullptr;
        return false;
    }
    const uint8_t* colour = *ppColour;
    const uint8_t* mask = *ppMask;
    // Each output pixel is the colour pixel's first three bytes plus the mask pixel's first byte.
    // The strides let either input be wider than that, and neither input is freed.
    for (size_t i = 0; i < count; ++i) {
        out[i * 4 + 0] = colour[0];
        out[i * 4 + 1] = colour[1];
        out[i * 4 + 2] = colour[2];
        out[i * 4 + 3] = mask[0];
        colour += nColourBytes;
        mask += nMaskBytes;
    }
    *ppOut = out;
    return true;
}
