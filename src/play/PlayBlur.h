#pragma once
// The blurred picture behind the quit dialog and the pop-ups: the screen is
// copied once into a snapshot, then blurred a little more every drawn frame
// (a 3 x 3 average, one twelfth of the screen per frame) until enough passes
// have run.
#include "engine/gfx/Surface.h"

constexpr int kOverlayWidth = 640;
constexpr int kOverlayHeight = 480;
constexpr int kBlurPassPixels = kOverlayWidth * kOverlayHeight;  // 307,200
constexpr int kBlurStepPixels = 25600;                           // a twelfth of a pass
constexpr int kBlurPassesBehindDialog = 7;                       // 84 frames
constexpr int kBlurPassesBehindTutorial = 35;                    // 420 frames

// 35 while a tutorial page is up, else 7.
int BlurPasses(bool bTutorialCurrent);
// The blur has run all its passes.
bool IsBlurComplete(int nProgress, int nPasses);

// One frame of the blur: the next 25,600 pixels of the snapshot, each the
// average of its 3 x 3 neighbours (edges clamped) in 8-bit channels, written
// into the work surface; at the end of each full pass the work surface is
// copied back into the snapshot, so a pass reads one unchanging picture.
// Nothing once *pnProgress has reached nPasses passes, nor when either
// surface is not 640 x 480. Always 1.
int BlurOverlayStep(Surface* pSnapshot, Surface* pWork, int* pnProgress, int nPasses);

// Copies the pixels of the overlap of two surfaces from the top-left corner
// (the back buffer into the snapshot or the background cache); the alpha
// plane is not copied. 1, or 0 when either has no pixels.
int CopySurfacePixels(const SurfaceBase& from, SurfaceBase* pTo);
