// SurfaceBase::Blit and BlitAdditive: the cuts and the choice of path, made
// once per blit (PlanBlit); the pixels are drawn by the row kernels
// (BlitKernels.h).
#include <cstdint>

#include "engine/gfx/BlitKernels.h"
#include "engine/gfx/FloatToInt.h"
#include "engine/gfx/Surface.h"

int SurfaceBase::Blit(const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y, int useKey,
                      const Color& keyColour, int alphaEnable, float alpha) {
    return BlitWith(false, src, srcX, srcY, w, h, x, y, useKey, keyColour, alphaEnable, alpha);
}

int SurfaceBase::BlitAdditive(const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y, int useKey,
                              const Color& keyColour, int alphaEnable, float alpha) {
    return BlitWith(true, src, srcX, srcY, w, h, x, y, useKey, keyColour, alphaEnable, alpha);
}

int SurfaceBase::BlitWith(bool additive, const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y,
                          int useKey, const Color& keyColour, int alphaEnable, float alpha) {
    BlitPlan plan;
    const int result = PlanBlit(additive, src, srcX, srcY, w, h, x, y, useKey, keyColour, alphaEnable, alpha, &plan);
    if (plan.job.width > 0 && plan.job.height > 0) blit::RunBlit(plan.job);
    return result;
}

int SurfaceBase::PlanBlit(bool additive, const SurfaceBase* src, int srcX_, int srcY_, int w_, int h_, int x_, int y_,
                          int useKey, const Color& keyColour, int alphaEnable, float alpha, BlitPlan* plan) const {
    plan->job = blit::BlitJob();
    if (keyColour.IsKey()) return 0;  // magenta refuses every draw
    if (!src || !m_pixels || !src->m_pixels) return 1;

    // A plane always blends; alphaEnable then scales it.
    const bool plane = src->m_hasAlpha && src->m_alpha;
    float factor = 1.0f;
    if (plane) {
        if (alphaEnable) factor = alpha;
        alphaEnable = 1;
    }

    // 64-bit so that no rectangle from data can overflow.
    long long x = x_, y = y_, srcX = srcX_, srcY = srcY_;
    const long long w = w_, h = h_;
    const long long tw = m_width, th = m_height;
    long long srcRight = srcX + w, srcBottom = srcY + h;
    if (x > tw || y > th || x + w < 0 || y + h < 0) return 1;
    // Cut to the target: right and bottom, then left and top.
    if (x + w > tw) srcRight = srcX + tw - x;
    if (x < 0) {
        srcX -= x;
        x = 0;
    }
    if (y + h > th) srcBottom -= y + h - th;
    if (y < 0) {
        srcY -= y;
        y = 0;
    }
    // Cut to the source. The additive blit gets this cut as well, so that no
    // rectangle reads outside its source.
    if (srcX < 0) {
        x += -srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        y += -srcY;
        srcY = 0;
    }
    if (srcRight > src->m_width) srcRight = src->m_width;
    if (srcBottom > src->m_height) srcBottom = src->m_height;
    // What remains never exceeds the target rectangle: every cut above takes
    // the same amount from both rectangles, the last ones from the source only.
    const long long width = srcRight - srcX, height = srcBottom - srcY;
    if (width <= 0 || height <= 0) return 1;

    // Filled in place: the plan is what the caller runs.
    blit::BlitJob& job = plan->job;
    job.additive = additive;
    job.key = keyColour.ToRGB565();
    job.dst = m_pixels + y * tw + x;
    job.dstPitch = m_width;
    job.src = src->m_pixels + srcY * src->m_width + srcX;
    job.srcPitch = src->m_width;
    job.width = static_cast<int>(width);
    job.height = static_cast<int>(height);

    uint8_t* levelMap = plan->levelMap;
    if (!alphaEnable) {
        // Opaque copy, keyed only for useKey 1.
        job.kind = blit::BlitKind::Copy;
        job.keyed = useKey == 1;
    } else if (alpha == 1.0f && !plane) {
        // Opaque copy, keyed for any useKey.
        job.kind = blit::BlitKind::Copy;
        job.keyed = useKey != 0;
    } else if (plane) {
        job.kind = blit::BlitKind::Plane;
        job.keyed = useKey != 0;
        job.plane = src->m_alpha + srcY * src->m_width + srcX;
        job.planePitch = src->m_width;
        if (factor != 1.0f) {
            // level = (a * trunc(factor * 256)) >> 8.
            const long long f256 = TruncToInt(factor * 256.0f);
            if (f256 <= 0) {
                job = blit::BlitJob();  // every level is 0 or below: nothing to draw
                return 1;
            }
            if (f256 <= 256) {
                job.scale = static_cast<int>(f256);
            } else {
                // A factor above 1: strong pixels reach 64 and vanish.
                for (int a = 0; a < 256; ++a) {
                    const long long level = (a * f256) >> 8;
                    levelMap[a] = static_cast<uint8_t>(level >= 1 && level <= 63 ? level : 0);
                }
                job.levelMap = levelMap;
            }
        }
    } else {
        job.kind = blit::BlitKind::Const;
        job.keyed = useKey != 0;
        job.level = TruncToInt(alpha * 64.0f);
    }
    return 1;
}
