#include "engine/gfx/FrameRepeat.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool SameJob(const blit::BlitJob& a, const blit::BlitJob& b) {
    return a.kind == b.kind && a.additive == b.additive && a.keyed == b.keyed && a.key == b.key &&
           a.level == b.level && a.scale == b.scale && a.dst == b.dst && a.dstPitch == b.dstPitch && a.src == b.src &&
           a.srcPitch == b.srcPitch && a.plane == b.plane && a.planePitch == b.planePitch && a.width == b.width &&
           a.height == b.height;
}

bool SameDraw(const DeviceDraw& a, const DeviceDraw& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case DeviceDraw::Kind::kBlit:
            return a.src == b.src && a.srcVersion == b.srcVersion && SameJob(a.job, b.job);
        case DeviceDraw::Kind::kFill:
            return a.colour == b.colour && a.left == b.left && a.top == b.top && a.right == b.right &&
                   a.bottom == b.bottom;
        case DeviceDraw::Kind::kClear:
            return a.colour == b.colour;
    }
    return false;
}

// A draw after which every pixel of target holds what the draw put there,
// whatever it held before.
bool Covers(const DeviceDraw& d, const SurfaceBase& target) {
    const int w = target.GetWidth(), h = target.GetHeight();
    switch (d.kind) {
        case DeviceDraw::Kind::kClear:
            return true;
        case DeviceDraw::Kind::kFill:
            return d.left <= 0 && d.top <= 0 && d.right >= w && d.bottom >= h;
        case DeviceDraw::Kind::kBlit:
            // An unkeyed copy is opaque in either blend mode; one that reads
            // the target itself is not a record of a picture.
            return d.job.kind == blit::BlitKind::Copy && !d.job.keyed && d.src != &target &&
                   d.job.dst == target.GetPixels() && d.job.width == w && d.job.height == h &&
                   d.job.dstPitch == target.GetPitch();
    }
    return false;
}

// The pixels of the target a draw reaches, right and bottom exclusive.
struct Area {
    int left, top, right, bottom;
};

Area AreaOf(const DeviceDraw& d, const SurfaceBase& target) {
    switch (d.kind) {
        case DeviceDraw::Kind::kFill:
            return Area{d.left, d.top, d.right, d.bottom};
        case DeviceDraw::Kind::kBlit: {
            const long long at = d.job.dst - target.GetPixels();
            const int x = static_cast<int>(at % target.GetPitch()), y = static_cast<int>(at / target.GetPitch());
            return Area{x, y, x + d.job.width, y + d.job.height};
        }
        case DeviceDraw::Kind::kClear:
            break;
    }
    return Area{0, 0, target.GetWidth(), target.GetHeight()};
}

constexpr int kTile = 16;
// Past this share of the screen's tiles, drawing the frame again in full
// costs no more.
constexpr int kMostTilesPercent = 50;
// Past this many draws more than the last frame had, the frame is drawn in
// full at once.
constexpr size_t kMostAdded = 64;

}  // namespace

void FrameRepeat::Frame::Add(const DeviceDraw& d, const uint8_t* levelMap) {
    draws.push_back(d);
    // The map lives here; the job's own pointer (into its plan) is not kept.
    draws.back().job.levelMap = nullptr;
    if (levelMap) {
        levelMapOf.push_back(static_cast<int>(levelMaps.size()));
        levelMaps.emplace_back();
        std::memcpy(levelMaps.back().data(), levelMap, 256);
    } else {
        levelMapOf.push_back(-1);
    }
}

FrameRepeat::~FrameRepeat() { SurfaceBase::StopListening(this); }

void FrameRepeat::Attach(Painter* painter, const SurfaceBase* target) {
    Forget();
    m_painter = painter;
    m_target = target;
}

void FrameRepeat::Forget() {
    StopHolding();
    m_last.Clear();
    m_now.Clear();
    m_lastCovers = false;
    m_frameBegun = false;
    m_held = 0;
}

void FrameRepeat::SetEnabled(bool on) {
    CatchUp();
    Forget();
    m_enabled = on;
}

void FrameRepeat::StopHolding() {
    if (!m_holding) return;
    m_holding = false;
    SurfaceBase::StopListening(this);
}

bool FrameRepeat::Repeats(size_t now, size_t last) const {
    if (!SameDraw(m_now.draws[now], m_last.draws[last])) return false;
    const uint8_t* before = m_last.LevelMap(last);
    const uint8_t* after = m_now.LevelMap(now);
    if ((before == nullptr) != (after == nullptr)) return false;
    return !after || std::memcmp(before, after, 256) == 0;
}

void FrameRepeat::FindDifferences() {
    m_differingLast.clear();
    m_differingNow.clear();
    const size_t n = m_held, l = m_last.draws.size();
    if (n == l) {
        // As many draws: each set against the one at its place.
        for (size_t i = 0; i < n; ++i)
            if (!Repeats(i, i)) {
                m_differingLast.push_back(i);
                m_differingNow.push_back(i);
            }
        return;
    }
    // Draws came or went: the same ones at the start and at the end stand
    // in the same order, everything between differs.
    const size_t shorter = std::min(n, l);
    size_t first = 0;
    while (first < shorter && Repeats(first, first)) ++first;
    size_t end = 0;
    while (end < shorter - first && Repeats(n - 1 - end, l - 1 - end)) ++end;
    for (size_t i = first; i < l - end; ++i) m_differingLast.push_back(i);
    for (size_t i = first; i < n - end; ++i) m_differingNow.push_back(i);
}

bool FrameRepeat::HoldBack(const DeviceDraw& d, const uint8_t* levelMap) {
    if (!m_enabled || !m_target) return false;
    if (!m_frameBegun) {
        m_frameBegun = true;
        m_now.Clear();
        m_held = 0;
        m_nowCovers = Covers(d, *m_target);
        m_madeAny = false;
        // Held back only where the last frame is a whole picture and the back
        // buffer still holds what it left.
        m_holding = m_nowCovers && m_lastCovers && !m_last.draws.empty() &&
                    m_target->GetVersion() == m_lastEndVersion;
        if (m_holding) SurfaceBase::Listen(this);
    }
    if (m_holding) {
        // Held back, to be set against the last frame's draws at the end,
        // unless it reads the back buffer (whose pixels outside the
        // differences are the last frame's) or the frame grew far longer.
        if (m_target->GetVersion() == m_lastEndVersion && m_now.draws.size() < m_last.draws.size() + kMostAdded &&
            !(d.kind == DeviceDraw::Kind::kBlit && d.src == m_target)) {
            m_now.Add(d, levelMap);
            ++m_held;
            return true;
        }
        CatchUp();
    }
    m_now.Add(d, levelMap);
    return false;
}

void FrameRepeat::Made(uint64_t before) {
    if (!m_enabled || !m_target) return;
    // Only the first draw of a frame may find the back buffer written by
    // someone else; after that, the record holds only if nobody did.
    if (m_madeAny && before != m_runningVersion) m_nowCovers = false;
    m_madeAny = true;
    m_runningVersion = m_target->GetVersion();
}

void FrameRepeat::CatchUp() {
    if (!m_holding) return;
    StopHolding();
    for (size_t i = 0; i < m_held; ++i) {
        const uint64_t before = m_target->GetVersion();
        m_painter->Paint(m_now.draws[i], m_now.LevelMap(i));
        Made(before);
    }
    m_held = 0;
}

bool FrameRepeat::PaintDifferences() {
    const int columns = (m_target->GetWidth() + kTile - 1) / kTile;
    const int rows = (m_target->GetHeight() + kTile - 1) / kTile;
    if (columns <= 0 || rows <= 0) return false;
    m_damage.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    int marked = 0;
    auto mark = [&](const Area& a) {
        const int c0 = std::max(a.left, 0) / kTile, r0 = std::max(a.top, 0) / kTile;
        const int c1 = std::min((a.right - 1) / kTile, columns - 1), r1 = std::min((a.bottom - 1) / kTile, rows - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                uint8_t& t = m_damage[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
                marked += t == 0;
                t = 1;
            }
    };
    for (size_t i : m_differingLast) mark(AreaOf(m_last.draws[i], *m_target));
    for (size_t i : m_differingNow) mark(AreaOf(m_now.draws[i], *m_target));
    if (marked * 100 > columns * rows * kMostTilesPercent) return false;
    // The marked tiles as rectangles that do not overlap, so no blend is
    // made twice: each run of tiles in a band, grown down while the bands
    // below have the same run.
    std::vector<Area> parts;
    std::vector<size_t> open;  // parts that reach the band above
    for (int r = 0; r < rows; ++r) {
        std::vector<size_t> reached;
        const uint8_t* band = &m_damage[static_cast<size_t>(r) * static_cast<size_t>(columns)];
        for (int c = 0; c < columns;) {
            if (!band[c]) {
                ++c;
                continue;
            }
            int e = c;
            while (e < columns && band[e]) ++e;
            const int left = c * kTile, right = std::min(e * kTile, m_target->GetWidth());
            const int bottom = std::min((r + 1) * kTile, m_target->GetHeight());
            size_t k = 0;
            while (k < open.size() && (parts[open[k]].left != left || parts[open[k]].right != right)) ++k;
            if (k < open.size()) {
                parts[open[k]].bottom = bottom;
                reached.push_back(open[k]);
            } else {
                reached.push_back(parts.size());
                parts.push_back(Area{left, r * kTile, right, bottom});
            }
            c = e;
        }
        open.swap(reached);
    }
    StopHolding();
    for (size_t i = 0; i < m_held; ++i) {
        const DeviceDraw& d = m_now.draws[i];
        const Area a = AreaOf(d, *m_target);
        for (const Area& p : parts) {
            const Area cut{std::max(a.left, p.left), std::max(a.top, p.top), std::min(a.right, p.right),
                           std::min(a.bottom, p.bottom)};
            if (cut.left >= cut.right || cut.top >= cut.bottom) continue;
            const uint64_t before = m_target->GetVersion();
            m_painter->PaintPart(d, m_now.LevelMap(i), cut.left, cut.top, cut.right, cut.bottom);
            Made(before);
        }
    }
    m_held = 0;
    return true;
}

void FrameRepeat::EndFrame() {
    if (!m_enabled || !m_frameBegun) return;
    if (m_holding) {
        FindDifferences();
        if (!m_differingLast.empty() || !m_differingNow.empty()) {
            if (PaintDifferences())
                ++m_partlyRepeatedFrames;
            else
                CatchUp();
        }
    }
    if (m_holding) {
        // The frame was the last one again: the record and its end stay.
        StopHolding();
        ++m_repeatedFrames;
    } else {
        m_lastCovers = m_nowCovers && m_target->GetVersion() == m_runningVersion;
        std::swap(m_last, m_now);
        m_lastEndVersion = m_target->GetVersion();
    }
    m_now.Clear();
    m_held = 0;
    m_frameBegun = false;
}

void FrameRepeat::BeforeSurfaceWrite(const SurfaceBase& s) {
    if (!m_holding) return;
    if (&s == m_target) {
        CatchUp();
        return;
    }
    for (size_t i = 0; i < m_held; ++i)
        if (m_now.draws[i].kind == DeviceDraw::Kind::kBlit && m_now.draws[i].src == &s) {
            CatchUp();
            return;
        }
}
