#include "engine/gfx/FrameRepeat.h"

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

bool FrameRepeat::Repeats(const DeviceDraw& d, const uint8_t* levelMap) const {
    const size_t i = m_now.draws.size();
    if (i >= m_last.draws.size() || !SameDraw(d, m_last.draws[i])) return false;
    const uint8_t* before = m_last.LevelMap(i);
    if ((before == nullptr) != (levelMap == nullptr)) return false;
    return !levelMap || std::memcmp(before, levelMap, 256) == 0;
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
        if (m_target->GetVersion() == m_lastEndVersion && Repeats(d, levelMap)) {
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

void FrameRepeat::EndFrame() {
    if (!m_enabled || !m_frameBegun) return;
    // Fewer draws than the last frame: those made so far are what it shows.
    if (m_holding && m_held != m_last.draws.size()) CatchUp();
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
