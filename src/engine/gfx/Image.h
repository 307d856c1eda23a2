// A decoded picture before it becomes a Surface: rows from the bottom up, no
// row padding, each pixel B, G, R (and A when 32-bit).
//
// Image::Load tries the readers in a fixed order: TGA, then a BMP test (a
// BMP is left to Surface::LoadFromBmp), then JPEG, then GIF. A JPEG or GIF
// picture may take its alpha from a companion of the same size named like it
// with "_A" before the extension.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/String.h"

class Image {
public:
    enum Kind { kNone = 0, kColour = 1, kColourAlpha = 2, kGrey = 3 };

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    // Releases the pixels and sets every field to 0.
    void Free();

    // The probe order and companion merge; 1 decoded, 0 not (also 0 for a
    // file that is a BMP, which the surface loader reads itself).
    int Load(const String& path);
    // The TGA reader alone; 1 or 0.
    int LoadTga(const String& path);

    // The same on bytes already read from path (path names the companions).
    int LoadFromBytes(const String& path, const uint8_t* pData, size_t nSize);

    // Takes over a new[] block of the given layout (frees the old one).
    void Adopt(uint8_t* pPixels, int nWidth, int nHeight, int nBitsPerPixel, int nAlphaBits, int nKind);

    uint8_t* m_pPixels = nullptr;
    int m_nBitsPerPixel = 0;
    int m_nAlphaBits = 0;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nKind = kNone;
    int m_bValid = 0;

private:
    void MergeCompanion(const String& path, bool bJpegFirst);
};

// The companion base name: directory (up to the last '\' or '/') + name
// (before the last '.' of the file part) + "_A"; the extension without its
// dot is stored in *pExtension when asked for. "Data\Title\logo.jpg" gives
// "Data\Title\logo_A" and "jpg"; "a.b\c" gives "a.b\c_A" and "".
String MakeAlphaMaskName(const String& path, String* pExtension);

// A new 4-byte-per-pixel block: B, G, R from the colour picture, A = the first
// byte of each mask pixel. *ppOut receives it (new[]); 1.
bool MergeAlphaMask(uint8_t** ppOut, uint8_t** ppColour, uint8_t** ppMask, int* pWidth, int* pHeight,
                    int nColourBytes, int nMaskBytes);
