// The RGB565 frame written into 32-bit window pixels (X8R8G8B8, the top byte
// set) in one pass: a whole-number factor by an own kernel that converts each
// frame pixel once and writes it as a k x k block, any other factor by an own
// bilinear filter that gives exactly pixman's bilinear picture (7-bit
// weights, no rounding). Channels widen by repeating their top bits.
#pragma once

#include <cstdint>

#include "platform/WindowLayout.h"

namespace platform {
namespace sdl {

// The whole factor by which a width x height frame fills `rect`, or 0 where
// the rectangle is not an exact whole multiple of the frame in both sides.
int WholeFactor(int width, int height, const ScreenRect& rect);

// Frame pixel (x, y) becomes the factor x factor block at (x, y) * factor of
// `dst` (a pointer to the block of frame pixel (0, 0); dstPitch in bytes).
// srcPitch in pixels.
void ScaleWhole(const uint16_t* src, int srcPitch, int width, int height, int factor, uint8_t* dst, int dstPitch);

// The frame scaled by rect.w / width and rect.h / height, bilinearly
// filtered, into `rect` of the dstW x dstH image `dst` (dstPitch in bytes, a
// multiple of 4); the frame's edges are extended, so no black creeps in at
// the borders. False (nothing written) where the rectangle does not fit.
bool ScaleFiltered(const uint16_t* src, int srcPitch, int width, int height, uint8_t* dst, int dstPitch, int dstW,
                   int dstH, const ScreenRect& rect);

// The frame into `rect`: ScaleWhole where the factor is whole, else
// ScaleFiltered. False where nothing was written.
bool ScaleFrame(const uint16_t* src, int srcPitch, int width, int height, uint8_t* dst, int dstPitch, int dstW,
                int dstH, const ScreenRect& rect);

// The window pixels, counted from the corner of `rect`, that a change of
// frame pixels `changed` can alter: their k x k blocks at a whole factor;
// with the filter, every window pixel that samples one of them and no other.
// False for an empty or outside rectangle.
bool WindowPartOf(int width, int height, const ScreenRect& changed, const ScreenRect& rect, ScreenRect* part);

// As ScaleFrame, for a frame of which only the pixels `changed` differ from
// the one last scaled into `rect`: writes just the window pixels they reach
// (WindowPartOf), each exactly as the whole picture would have it, and gives
// them in window coordinates in `written`.
bool ScaleFramePart(const uint16_t* src, int srcPitch, int width, int height, const ScreenRect& changed, uint8_t* dst,
                    int dstPitch, int dstW, int dstH, const ScreenRect& rect, ScreenRect* written);

// A test seam: the row kernels of the filter. Each set gives the same bytes;
// the filter runs the fastest one this processor has unless a test chose.
enum class FilterKernels {
    kBaseline,  // SSE2 with a scalar tail (scalar alone where SSE2 is not built in)
    kAvx2,      // eight window pixels a step, where the processor has AVX2
};
// Whether this processor can run `kernels`.
bool CanRunFilterKernels(FilterKernels kernels);
// The kernels the filter runs now.
FilterKernels FilterKernelsInUse();
// The filter runs `kernels` from now on; false, and nothing changed, where
// this processor cannot run them.
bool UseFilterKernels(FilterKernels kernels);

}  // namespace sdl
}  // namespace platform
