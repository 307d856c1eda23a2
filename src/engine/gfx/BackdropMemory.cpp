#include "engine/gfx/BackdropMemory.h"

#include <cstddef>

#include "engine/gfx/Surface.h"

namespace {
// A copy that covers the whole of target from the first pixel on.
bool CoversTarget(const blit::BlitJob& job, const SurfaceBase& target) {
    return job.kind == blit::BlitKind::Copy && !job.keyed && job.dst == target.GetPixels() &&
           job.width == target.GetWidth() && job.height == target.GetHeight() && job.dstPitch == target.GetPitch();
}
}  // namespace

void BackdropMemory::Forget() {
    m_known = false;
    m_src = nullptr;
}

void BackdropMemory::Remember(const SurfaceBase* src, const blit::BlitJob& job, const SurfaceBase& target) {
    if (!src || src == &target || !CoversTarget(job, target)) {
        Forget();
        return;
    }
    m_known = true;
    m_src = src;
    m_srcVersion = src->GetVersion();
    m_srcPixels = job.src;
    m_srcPitch = job.srcPitch;
    m_targetVersion = target.GetVersion();
    if (m_width != job.width || m_height != job.height) {
        m_width = job.width;
        m_height = job.height;
        m_columns = (m_width + kTile - 1) / kTile;
        m_rows = (m_height + kTile - 1) / kTile;
        m_drawn.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0);
    } else if (m_drawnCount > 0) {
        m_drawn.assign(m_drawn.size(), 0);
    }
    m_drawnCount = 0;
}

bool BackdropMemory::Holds(const SurfaceBase* src, const blit::BlitJob& job, const SurfaceBase& target) const {
    return m_known && src == m_src && src->GetVersion() == m_srcVersion && target.GetVersion() == m_targetVersion &&
           CoversTarget(job, target) && job.src == m_srcPixels && job.srcPitch == m_srcPitch &&
           job.width == m_width && job.height == m_height;
}

void BackdropMemory::Drew(long long left, long long top, long long right, long long bottom, uint64_t before,
                          const SurfaceBase& target) {
    if (!m_known) return;
    if (before != m_targetVersion) {
        // Someone else wrote into the back buffer: where is not known.
        Forget();
        return;
    }
    m_targetVersion = target.GetVersion();
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > m_width) right = m_width;
    if (bottom > m_height) bottom = m_height;
    if (left >= right || top >= bottom) return;
    const int c0 = static_cast<int>(left / kTile), c1 = static_cast<int>((right - 1) / kTile);
    const int r0 = static_cast<int>(top / kTile), r1 = static_cast<int>((bottom - 1) / kTile);
    for (int r = r0; r <= r1; ++r) {
        uint8_t* row = &m_drawn[static_cast<size_t>(r) * m_columns];
        for (int c = c0; c <= c1; ++c) {
            m_drawnCount += row[c] == 0;
            row[c] = 1;
        }
    }
}

void BackdropMemory::CopyDrawnTiles(const blit::BlitJob& job, SurfaceBase* target) const {
    if (m_drawnCount == 0) return;
    blit::BlitJob part = job;
    for (int r = 0; r < m_rows; ++r) {
        const uint8_t* row = &m_drawn[static_cast<size_t>(r) * m_columns];
        const int y = r * kTile;
        const int h = y + kTile <= m_height ? kTile : m_height - y;
        for (int c = 0; c < m_columns;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < m_columns && row[c]) ++c;
            const int x = first * kTile;
            const int w = (c * kTile <= m_width ? c * kTile : m_width) - x;
            part.dst = job.dst + static_cast<ptrdiff_t>(y) * job.dstPitch + x;
            part.src = job.src + static_cast<ptrdiff_t>(y) * job.srcPitch + x;
            part.width = w;
            part.height = h;
            target->RunCopyJob(part);
        }
    }
}

long long BackdropMemory::DrawnPixels() const {
    if (!m_known) return 0;
    long long n = 0;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (m_drawn[static_cast<size_t>(r) * m_columns + c]) {
                const int w = (c + 1) * kTile <= m_width ? kTile : m_width - c * kTile;
                const int h = (r + 1) * kTile <= m_height ? kTile : m_height - r * kTile;
                n += static_cast<long long>(w) * h;
            }
    return n;
}
