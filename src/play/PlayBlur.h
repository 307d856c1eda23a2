#pragma once
// The blurred picture behind the quit dialog and the pop-ups: the screen is
// copied once into a snapshot, then blurred a little more every drawn frame
// (a 3 x 3 average, one twelfth of the screen per frame) until enough passes
// have run. The snapshot has the back buffer's size: 640 x 480 in the game,
// smaller on a small headless screen, with the same twelve frames a pass.
#include "engine/gfx/Surface.h"

constexpr int kOverlayWidth = 640;
constexpr int kOverlayHeight = 480;
constexpr int kBlurStepsPerPass = 12;
constexpr int kBlurPassPixels = kOverlayWidth * kOverlayHeight;     // 307,200
constexpr int kBlurStepPixels = kBlurPassPixels / kBlurStepsPerPass;  // 25,600
constexpr int kBlurPassesBehindDialog = 7;                            // 84 frames
constexpr int kBlurPassesBehindTutorial = 35;                         // 420 frames

// 35 while a tutorial page is up, else 7.
int BlurPasses(bool bTutorialCurrent);
// The blur of a picture of nPassPixels pixels has run all its passes.
bool IsBlurComplete(int nProgress, int nPasses, int nPassPixels = kBlurPassPixels);

// One frame of the blur: the next twelfth of the snapshot's pixels (a pass
// is twelve steps for any picture of twelve pixels or more), each the
// average of its 3 x 3 neighbours (edges clamped) in 8-bit channels, written
// into the work surface; at the end of each full pass the work surface is
// copied back into the snapshot, so a pass reads one unchanging picture.
// Nothing once *pnProgress has reached nPasses passes, nor when the two
// surfaces differ in size or either has no pixels. Always 1.
int BlurOverlayStep(Surface* pSnapshot, Surface* pWork, int* pnProgress, int nPasses);

// Copies the pixels of the overlap of two surfaces from the top-left corner
// (the back buffer into the snapshot or the background cache); the alpha
// plane is not copied. 1, or 0 when either has no pixels.
int CopySurfacePixels(const SurfaceBase& from, SurfaceBase* pTo);
