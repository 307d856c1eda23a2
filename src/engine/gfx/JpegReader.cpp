// JPEG reader over libjpeg. The library reports errors through an exit
// routine; ours jumps back here, so this function holds nothing with a
// destructor between setjmp and longjmp, and everything it must free on the
// way out lives in volatile locals.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "engine/gfx/PictureReaders.h"

namespace {

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Messages of the library are dropped: a broken picture is silently not read.
void JpegSilentMessage(j_common_ptr) {}

void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// Scans of a progressive picture beyond this many mean a file built to make
// the decoder spin; no encoder writes that many.
constexpr long kMaxScans = 1000;

void JpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        const j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxScans) {
            (*cinfo->err->error_exit)(cinfo);
        }
    }
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, uint8_t** pixels, int* width, int* height,
                int64_t maxPixels) {
    *pixels = nullptr;
    if (size == 0) {
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    jpeg_progress_mgr progress;
    uint8_t* volatile block = nullptr;

    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegErrorExit;
    errors.base.output_message = JpegSilentMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] block;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = JpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        !IsPictureSizeAllowed(cinfo.image_width, cinfo.image_height, maxPixels)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
#ifdef JCS_EXTENSIONS
    // Where the library would deliver R,G,B it can deliver B,G,R straight
    // into our rows: the same bytes without a swap pass. Other colour spaces
    // keep their default output, so that only three-component pictures pass.
    const bool direct = cinfo.out_color_space == JCS_RGB;
    if (direct) {
        cinfo.out_color_space = JCS_EXT_BGR;
    }
#else
    const bool direct = false;
#endif
    jpeg_start_decompress(&cinfo);
    const int w = int(cinfo.output_width);
    const int h = int(cinfo.output_height);
    if (cinfo.output_components != 3 || !IsPictureSizeAllowed(w, h, maxPixels)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const size_t rowBytes = size_t(w) * 3;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                JDIMENSION(rowBytes), 1);
    block = new (std::nothrow) uint8_t[rowBytes * size_t(h)];
    if (!block) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* dst = block + size_t(cinfo.output_scanline) * rowBytes;
        JSAMPROW target = direct ? dst : row[0];
        if (jpeg_read_scanlines(&cinfo, &target, 1) != 1) {
            // Never with a memory source; keep the rows not reached black.
            std::memset(dst, 0, rowBytes * (size_t(h) - cinfo.output_scanline));
            break;
        }
        if (!direct) {
            const uint8_t* src = row[0];
            for (int x = 0; x < w; ++x) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                dst += 3;
                src += 3;
            }
        }
    }
    if (cinfo.output_scanline == cinfo.output_height) {
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    *pixels = block;
    *width = w;
    *height = h;
    return true;
}
