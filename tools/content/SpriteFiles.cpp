#include "content/SpriteFiles.h"

#include <cstring>

namespace content {

namespace {

void WritePicture(ByteWriter& w, const PictureDesc& p) {
    w.Text(p.image);
    w.U32(p.key);
    w.U32(p.drawMode);
    w.U32(p.hasRect);
    if (p.hasRect == 1) {
        w.I32(p.left); w.I32(p.top); w.I32(p.right); w.I32(p.bottom);
    }
}

void WriteTimes(ByteWriter& w, const std::vector<float>& times) {
    w.U32(uint32_t(times.size()));
    for (float t : times) w.F32(t);
}

} // namespace

void WriteLayerRecord(ByteWriter& w, const LayerDesc& l) {
    w.Text(l.name);
    w.U32(uint32_t(l.pictures.size()));
    for (const auto& p : l.pictures) {
        w.U32(p ? 1 : 0);
        if (p) WritePicture(w, *p);
    }
    WriteTimes(w, l.frameTimes);
    w.U32(uint32_t(l.positionKeys.size()));
    for (const auto& k : l.positionKeys) {
        w.U32(k ? 1 : 0);
        if (k) { w.F32(k->x); w.F32(k->y); }
    }
    WriteTimes(w, l.positionTimes);
    w.U32(uint32_t(l.alphaKeys.size()));
    for (const auto& a : l.alphaKeys) {
        w.U32(a ? 1 : 0);
        if (a) w.F32(*a);
    }
    WriteTimes(w, l.alphaTimes);
    w.U32(l.loopFrames);
    w.U32(l.loopPositions);
    w.U32(l.interpolatePositions);
    w.U32(l.loopAlpha);
    w.U32(l.interpolateAlpha);
}

namespace {

void WriteAnim(ByteWriter& w, const AnimDesc& a) {
    w.U32(uint32_t(a.layers.size()));
    for (const auto& l : a.layers) {
        w.U32(l ? 1 : 0);
        if (l) WriteLayerRecord(w, *l);
    }
}

void WriteHeader(ByteWriter& w, const char* magic) {
    w.Text(magic);
    w.U32(kSpriteFileVersion);
}

// ---- strict reading -------------------------------------------------------

bool ReadPicture(ByteReader& r, PictureDesc& p) {
    p.image = r.Text();
    p.key = r.U32();
    p.drawMode = r.U32();
    p.hasRect = r.U32();
    if (p.hasRect == 1) {
        p.left = r.I32(); p.top = r.I32(); p.right = r.I32(); p.bottom = r.I32();
    }
    return r.Ok();
}

bool ReadTimes(ByteReader& r, std::vector<float>& times) {
    uint32_t n = r.Count(4);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) times.push_back(r.F32());
    return r.Ok();
}

bool ReadLayer(ByteReader& r, LayerDesc& l) {
    l.name = r.Text();
    uint32_t n = r.Count(4);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        if (r.U32()) {
            PictureDesc p;
            ReadPicture(r, p);
            l.pictures.push_back(p);
        } else {
            l.pictures.push_back(std::nullopt);
        }
    }
    ReadTimes(r, l.frameTimes);
    n = r.Count(4);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        if (r.U32()) {
            Vec2f v;
            v.x = r.F32();
            v.y = r.F32();
            l.positionKeys.push_back(v);
        } else {
            l.positionKeys.push_back(std::nullopt);
        }
    }
    ReadTimes(r, l.positionTimes);
    n = r.Count(4);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        if (r.U32()) l.alphaKeys.push_back(r.F32());
        else l.alphaKeys.push_back(std::nullopt);
    }
    ReadTimes(r, l.alphaTimes);
    l.loopFrames = r.U32();
    l.loopPositions = r.U32();
    l.interpolatePositions = r.U32();
    l.loopAlpha = r.U32();
    l.interpolateAlpha = r.U32();
    return r.Ok();
}

bool ReadAnim(ByteReader& r, AnimDesc& a) {
    uint32_t n = r.Count(4);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        if (r.U32()) {
            LayerDesc l;
            ReadLayer(r, l);
            a.layers.push_back(std::move(l));
        } else {
            a.layers.push_back(std::nullopt);
        }
    }
    return r.Ok();
}

bool ReadSprite(ByteReader& r, SpriteDesc& s) {
    s.name = r.Text();
    uint32_t n = r.Count(8);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        std::string name = r.Text();
        AnimDesc a;
        ReadAnim(r, a);
        s.anims.emplace_back(std::move(name), std::move(a));
    }
    return r.Ok();
}

bool ReadHeader(ByteReader& r, const char* magic) {
    return r.Text() == magic && r.U32() == kSpriteFileVersion && r.Ok();
}

} // namespace

void WriteSpriteRecord(ByteWriter& w, const SpriteDesc& s) {
    w.Text(s.name);
    w.U32(uint32_t(s.anims.size()));
    for (const auto& [name, anim] : s.anims) {
        w.Text(name);  // animation entries carry no present flag
        WriteAnim(w, anim);
    }
}

void WriteCollectionRecord(ByteWriter& w, const CollectionDesc& c) {
    w.U32(uint32_t(c.sprites.size()));
    for (const auto& s : c.sprites) {
        w.U32(s ? 1 : 0);
        if (s) WriteSpriteRecord(w, *s);
    }
}

Bytes EncodeSpriteFile(const SpriteDesc& s) {
    ByteWriter w;
    WriteHeader(w, kSpriteMagic);
    WriteSpriteRecord(w, s);
    return w.Take();
}

Bytes EncodeCollectionFile(const CollectionDesc& c) {
    ByteWriter w;
    WriteHeader(w, kCollectionMagic);
    WriteCollectionRecord(w, c);
    return w.Take();
}

std::optional<SpriteDesc> DecodeSpriteFile(const Bytes& b) {
    ByteReader r(b);
    if (!ReadHeader(r, kSpriteMagic)) return std::nullopt;
    SpriteDesc s;
    if (!ReadSprite(r, s) || !r.AtEnd()) return std::nullopt;
    return s;
}

std::optional<CollectionDesc> DecodeCollectionFile(const Bytes& b) {
    ByteReader r(b);
    if (!ReadHeader(r, kCollectionMagic)) return std::nullopt;
    CollectionDesc c;
    uint32_t n = r.Count(4);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        if (r.U32()) {
            SpriteDesc s;
            ReadSprite(r, s);
            c.sprites.push_back(std::move(s));
        } else {
            c.sprites.push_back(std::nullopt);
        }
    }
    if (!r.Ok() || !r.AtEnd()) return std::nullopt;
    return c;
}

} // namespace content
