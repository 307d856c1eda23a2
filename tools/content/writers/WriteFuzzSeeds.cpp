// Writes the seed pictures of the picture fuzz targets:
//   write_fuzz_seeds <folder>   (the folder is usually fuzz/corpus)
// Each seed is a small valid picture; the unit tests decode every one.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "writers/PictureWriters.h"

using namespace pictures;

namespace {

// Channels wrap through & 255, so x = 4 gives red 256 & 255 = 0. Alpha varies with x + y, so the
// 32-bit TGA seeds carry alpha that is not constant.
RgbaPicture Pattern(int w, int h) {
    RgbaPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.Set(x, y, (x * 64) & 255, (y * 40) & 255, ((x / 2 + y) * 90) & 255, ((x + y) * 37) & 255);
    return p;
}

bool Put(const std::string& folder, const std::string& target, const std::string& name,
         const std::vector<uint8_t>& bytes) {
    const std::string dir = folder + "/" + target;
    // The mkdir result is ignored, so an existing folder is fine. Only a failed write is reported.
    mkdir(dir.c_str(), 0755);
    if (!WriteBytes(dir + "/" + name, bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    bool ok = true;
    // The braces fill TgaOptions as {alpha, runLength}.
    ok &= Put(out, "fuzz_tga", "raw32.tga", EncodeTga(Pattern(3, 2), {true, false}));
    ok &= Put(out, "fuzz_tga", "rle24.tga", EncodeTga(Pattern(9, 4), {false, true}));
    ok &= Put(out, "fuzz_tga", "rle32.tga", EncodeTga(Pattern(16, 6), {true, true}));

    ok &= Put(out, "fuzz_bmp", "w3_24.bmp", EncodeBmp(Pattern(3, 2), 24));
    ok &= Put(out, "fuzz_bmp", "w5_16.bmp", EncodeBmp(Pattern(5, 3), 16));

    const IndexedPicture indexed = ToIndexed(Pattern(12, 9));
    ok &= Put(out, "fuzz_gif", "plain.gif", EncodeGif(indexed));
    GifOptions fancy;
    fancy.interlaced = true;
    fancy.localPalette = true;
    fancy.transparentIndex = 1;
    fancy.subBlockSize = 5;
    // Uses interlacing, a local table, a transparency extension and 5-byte sub-blocks all in one
    // file.
    ok &= Put(out, "fuzz_gif", "interlaced_local.gif", EncodeGif(indexed, fancy));
    IndexedPicture twoColours = indexed;
    // Keeping only the low index bit and cutting the palette to 6 bytes gives 2 entries, 1 palette
    // bit and minimum code size 2.
    for (auto& i : twoColours.indices) i &= 1;
    twoColours.palette.resize(6);
    GifOptions old;
    old.gif87 = true;
    ok &= Put(out, "fuzz_gif", "two87.gif", EncodeGif(twoColours, old));

    ok &= Put(out, "fuzz_jpeg", "baseline.jpg", EncodeJpeg(Pattern(16, 8), 80));
    ok &= Put(out, "fuzz_jpeg", "progressive.jpg", EncodeJpeg(Pattern(17, 9), 60, false, true));
    // Each Put runs even after a failure, so every seed is attempted. The exit code is 1 if any
    // write failed and 2 for wrong usage.
    return ok ? 0 : 1;
}
