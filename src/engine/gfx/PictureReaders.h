// The picture readers: TGA, BMP, JPEG (through libjpeg) and GIF (our own LZW
// decoder). Each works on the whole file held in memory; the path-level
// functions read the file first (see Image.h for the probe order).
//
// Readers trust nothing: every size is checked against the bytes that are
// left and against the caps below before anything is allocated, and a broken
// file gives "not read" (or, where the format allows it, a partly black
// picture), never a read or write outside a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileReader;
class Image;
class String;

// Largest pixel count any reader accepts: far above the game's own pictures
// (640 x 480 at most), low enough that a small file cannot ask for a huge
// block. Sides are not capped apart: a long strip is a picture. Callers that
// run on untrusted bytes in bulk (the fuzz targets) pass a smaller cap.
constexpr int64_t kMaxPicturePixels = int64_t(16) * 1024 * 1024;

// True when width x height can be a picture: both sides at least 1 and at
// most maxPixels pixels.
bool IsPictureSizeAllowed(int64_t width, int64_t height, int64_t maxPixels = kMaxPicturePixels);

// Reads a whole file (through FileReader, so game paths resolve as every
// other open does). False when it does not open or is larger than maxBytes.
constexpr int64_t kMaxPictureFileBytes = kMaxPicturePixels * 4 + 65536;
bool ReadPictureFile(const String& path, std::vector<uint8_t>* out, int64_t maxBytes = kMaxPictureFileBytes);
// The rest of an open reader's bytes (its GetSize counts them).
bool ReadPictureStream(FileReader* reader, std::vector<uint8_t>* out, int64_t maxBytes = kMaxPictureFileBytes);

// One B,G,R pixel as RGB565: the top 5, 6 and 5 bits of red, green, blue.
inline uint16_t BgrToRgb565(const uint8_t* bgr) {
    return uint16_t((bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | (bgr[0] >> 3));
}

// A TGA header as the reader takes it.
struct TgaLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int alphaBits = 0;
    int kind = 0;            // Image::Kind
    bool runLength = false;
    size_t dataOffset = 0;   // the first pixel byte, past the header and ID
};
// The header checks of DecodeTga (every refusal below but the one of a file
// that ends inside a run-length packet). A side of 0 passes.
bool ParseTga(const uint8_t* data, size_t size, TgaLayout* layout, int64_t maxPixels = kMaxPicturePixels);

// A parsed 24- or 32-bit TGA straight into RGB565 rows from the top (dstPitch
// in pixels) and, when alpha is given, its alpha bytes >> 2 into that
// width x height plane: the same pixels DecodeTga and the conversion of an
// Image give, without the stored block. False for another depth, or when the
// data ends before the last pixel (what was written then is not a picture).
bool DecodeTgaToRgb565(const uint8_t* data, size_t size, const TgaLayout& layout, uint16_t* pixels, int dstPitch,
                       uint8_t* alpha);

// TGA: fills image as stored (rows bottom-up, B,G,R[,A]). 0 when refused:
// colour-map type 1, an image type other than 2/3/10/11, a depth other than
// 8/16/24/32, alpha bits other than 0/8, a size the cap refuses, or a file
// that ends before the last pixel. A width or height of 0 reads as a picture
// without pixels (the surface stays empty, silently).
int DecodeTga(const uint8_t* data, size_t size, Image* image,
              int64_t maxPixels = kMaxPicturePixels);

// GIF: the first image as B,G,R rows from the top (w x h x 3 bytes, new[]).
// Refused (false): a wrong signature, no image before the trailer or the end,
// an unknown block, a zero or oversized image, an LZW minimum code size
// above 11 (size 0 has clear code 1 and end code 2). Data that ends or breaks early leaves the rest black.
bool DecodeGif(const uint8_t* data, size_t size, uint8_t** pixels, int* width, int* height,
               int64_t maxPixels = kMaxPicturePixels);

// JPEG through libjpeg: three-component pictures only, as B,G,R rows from the
// top (new[]). Every library error returns false; nothing is printed.
bool DecodeJpeg(const uint8_t* data, size_t size, uint8_t** pixels, int* width, int* height,
                int64_t maxPixels = kMaxPicturePixels);

// The file-level JPEG and GIF readers: the block comes back bottom-up
// (FlipImageRows), 3 bytes per pixel, allocated with new[].
bool LoadJpgImage(const std::string& path, uint8_t** pixels, int* width, int* height);
bool LoadGifImage(const std::string& path, uint8_t** pixels, int* width, int* height);

// BMP header as the reader takes it. ParseBmp checks it against the bytes:
// both reserved words 0, a 40-byte info header present, width and height
// positive and within the caps, 16 or 24 bits, all row-length x height
// pixel bytes present after the pixel-data offset.
struct BmpLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    size_t pixelOffset = 0;
    size_t rowLength = 0;   // bytes per file row, padded to 4
};
bool ParseBmp(const uint8_t* data, size_t size, BmpLayout* layout,
              int64_t maxPixels = kMaxPicturePixels);

// Converts the pixels of a parsed BMP into RGB565 rows from the top;
// dstPitch is in pixels. 16-bit data is taken as RGB565 as it stands.
void ConvertBmpPixels(const uint8_t* data, const BmpLayout& layout, uint16_t* dst, int dstPitch);

// Reverses the row order of a block of width x height pixels in place; 1.
bool FlipImageRows(uint8_t** pixels, int* width, int* height, int bytesPerPixel);
