// Decoding 640 x 480 pictures: our TGA reader (as stored, and straight into
// surface rows), our GIF reader and our libjpeg reader, against giflib and libjpeg called directly on the same bytes.
// Prints the time ratios after the table.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <jpeglib.h>

#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"
#include "writers/PictureWriters.h"

namespace {

// The size of the encoded test picture; BM_Tga_ToSurface also sizes its output buffers from it.
constexpr int kW = 640, kH = 480;

// A menu-like picture: soft gradients with a few flat panels.
pictures::RgbaPicture Scene() {
    pictures::RgbaPicture p(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Tiles of 80 x 60 whose column plus row index is a multiple of 3 are flat panels, as
            // tiles (0, 0), (1, 2) and (3, 0) are; the other pixels vary with x and y.
            const bool panel = (x / 80 + y / 60) % 3 == 0;
            p.Set(x, y, panel ? 240 : x * 255 / kW, panel ? 200 : y * 255 / kH, panel ? 90 : (x + y) & 255,
                  (x * 3 + y) & 255);
        }
    }
    return p;
}

// Each accessor builds its value on its first call and keeps it, so every benchmark decodes the
// same bytes of the same picture.
const pictures::RgbaPicture& Picture() {
    static const pictures::RgbaPicture picture = Scene();
    return picture;
}
const std::vector<uint8_t>& Tga() {
    static const auto bytes = pictures::EncodeTga(Picture(), {true, false});
    return bytes;
}
const std::vector<uint8_t>& Gif() {
    // The RGBA picture is reduced to an indexed one before encoding, and both GIF benchmarks read
    // these bytes.
    static const auto bytes = pictures::EncodeGif(pictures::ToIndexed(Picture()));
    return bytes;
}
const std::vector<uint8_t>& Jpeg() {
    static const auto bytes = pictures::EncodeJpeg(Picture(), 85);
    return bytes;
}

void BM_Tga_Ours(benchmark::State& state) {
    for (auto _ : state) {
        Image image;
        // A fresh Image each iteration, so its allocation is timed with the decode.
        benchmark::DoNotOptimize(DecodeTga(Tga().data(), Tga().size(), &image));
    }
}
BENCHMARK(BM_Tga_Ours)->Unit(benchmark::kMillisecond);

// A 32-bit TGA straight into RGB565 rows and a plane, raw (0) or run-length
// (1), into memory already written once so that page faults stay out of it.
void BM_Tga_ToSurface(benchmark::State& state) {
    // The run-length form of the same picture, built once; range(0) picks it over the raw bytes of
    // Tga().
    static const auto rle = pictures::EncodeTga(Picture(), {true, true});
    const std::vector<uint8_t>& bytes = state.range(0) ? rle : Tga();
    TgaLayout layout;
    // The header is parsed once outside the timed loop, so iterations measure the pixel conversion
    // with the saved layout.
    if (!ParseTga(bytes.data(), bytes.size(), &layout)) {
        state.SkipWithError("not a TGA");
        return;
    }
    // Output buffers are allocated once and rewritten every iteration.
    std::vector<uint16_t> pixels(size_t(kW) * kH);
    std::vector<uint8_t> plane(size_t(kW) * kH);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeTgaToRgb565(bytes.data(), bytes.size(), layout, pixels.data(), kW, plane.data()));
        benchmark::ClobberMemory();
    }
    // Shows the encoded size beside the time, to set raw against run-length.
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_Tga_ToSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Gif_Ours(benchmark::State& state) {
    for (auto _ : state) {
        uint8_t* pixels = nullptr;
        int w, h;
        benchmark::DoNotOptimize(DecodeGif(Gif().data(), Gif().size(), &pixels, &w, &h));
        // DecodeGif allocates the pixels, and each iteration frees them so memory does not grow
        // across the run.
        delete[] pixels;
    }
}
BENCHMARK(BM_Gif_Ours)->Unit(benchmark::kMillisecond);

struct MemoryInput {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};
// giflib's input callback: copies up to n bytes from the current position and returns how many it
// took, fewer near the end; with 100 bytes left and n = 256 it returns 100, then 0.
int ReadMemory(GifFileType* gif, GifByteType* dst, int n) {
    MemoryInput* in = static_cast<MemoryInput*>(gif->UserData);
    const size_t left = in->bytes->size() - in->pos;
    const size_t take = size_t(n) < left ? size_t(n) : left;
    std::memcpy(dst, in->bytes->data() + in->pos, take);
    in->pos += take;
    return int(take);
}

// giflib to indices, then the same palette lookup to B, G, R as ours does.
void BM_Gif_Giflib(benchmark::State& state) {
    for (auto _ : state) {
        // Reading restarts from byte 0 each iteration, so no reader state carries over between
        // iterations.
        MemoryInput in{&Gif(), 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&in, ReadMemory, &error);
        DGifSlurp(gif);
        const SavedImage& image = gif->SavedImages[0];
        // A local colour map on the frame is taken over the file's global one.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const size_t count = size_t(image.ImageDesc.Width) * size_t(image.ImageDesc.Height);
        // Three bytes per pixel, 921,600 for 640 x 480, allocated and freed inside the timed loop
        // as the decoder under comparison does.
        uint8_t* out = new uint8_t[count * 3];
        for (size_t i = 0; i < count; ++i) {
            const GifColorType& c = map->Colors[image.RasterBits[i]];
            out[i * 3] = c.Blue;
            out[i * 3 + 1] = c.Green;
            out[i * 3 + 2] = c.Red;
        }
        benchmark::DoNotOptimize(out);
        delete[] out;
        DGifCloseFile(gif, &error);
    }
}
BENCHMARK(BM_Gif_Giflib)->Unit(benchmark::kMillisecond);

void BM_Jpeg_Ours(benchmark::State& state) {
    for (auto _ : state) {
        uint8_t* pixels = nullptr;
        int w, h;
        benchmark::DoNotOptimize(DecodeJpeg(Jpeg().data(), Jpeg().size(), &pixels, &w, &h));
        delete[] pixels;
    }
}
BENCHMARK(BM_Jpeg_Ours)->Unit(benchmark::kMillisecond);

void BM_Jpeg_Libjpeg(benchmark::State& state) {
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr errors;
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, Jpeg().data(), static_cast<unsigned long>(Jpeg().size()));
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        uint8_t* out = new uint8_t[size_t(cinfo.output_width) * cinfo.output_height * 3];
        // Reads one scanline at a time straight into its row of out, at offset scanline * width *
        // 3.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = out + size_t(cinfo.output_scanline) * cinfo.output_width * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        // Destroy releases libjpeg's state; out is freed on its own after DoNotOptimize.
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(out);
        delete[] out;
    }
}
BENCHMARK(BM_Jpeg_Libjpeg)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Every run is stored by name, a later run with the same name replacing an earlier one.
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints a line only when both benchmarks ran and the reference time is positive; all the
    // benchmarks here report in milliseconds, so the ratio has no unit.
    auto ratio = [&](const char* what, const char* ours, const char* theirs) {
        const auto a = reporter.times.find(ours), b = reporter.times.find(theirs);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("%-34s %.2f (ours / reference; below 1 is faster)\n", what, a->second / b->second);
    };
    // Only the GIF and JPEG pairs get a ratio line; the TGA results appear in the table alone.
    ratio("GIF 640x480, ours / giflib:", "BM_Gif_Ours", "BM_Gif_Giflib");
    ratio("JPEG 640x480, ours / libjpeg:", "BM_Jpeg_Ours", "BM_Jpeg_Libjpeg");
    benchmark::Shutdown();
    return 0;
}
