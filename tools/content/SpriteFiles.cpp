/*
 * Lays sprite and collection descriptions out as bytes, field by field, into a ByteWriter. Lists
 * are written as a U32 count followed by their entries, and every optional entry carries a U32
 * flag of 1 or 0 with its body only when present. The Encode functions put a header of magic text
 * and kSpriteFileVersion before the record, while the Write*Record functions give the bare record
 * for larger streams. Each picture written also adds its GamePathKey to one process-wide set,
 * which grows across every encode and is never cleared here.
 */
#include "content/SpriteFiles.h"

#include "content/OutputFolder.h"

namespace content {

namespace {

// A function-local static is created on first use, so it exists before any picture is written,
// whatever the order of static initialisation.
std::set<std::string>& NamedPictures() {
    static std::set<std::string> names;
    return names;
}

void WritePicture(ByteWriter& w, const PictureDesc& p) {
    NamedPictures().insert(GamePathKey(p.image));
    w.Text(p.image);
    w.U32(p.key);
    w.U32(p.drawMode);
    w.U32(p.hasRect);
    // Only a value of exactly 1 stores the four edges; any other nonzero value still writes the
    // flag but no edges.
    if (p.hasRect == 1) {
        w.I32(p.left); w.I32(p.top); w.I32(p.right); w.I32(p.bottom);
    }
}

// Times are a U32 count followed by one F32 per entry.
void WriteTimes(ByteWriter& w, const std::vector<float>& times) {
    w.U32(uint32_t(times.size()));
    for (float t : times) w.F32(t);
}

} // namespace

const std::set<std::string>& PicturesNamedInSpriteFiles() { return NamedPictures(); }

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
    // The five flags always follow the three key lists, in this fixed order.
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

} // namespace

// A sprite record holds its name, the animation count, then each name and layer list in vector
// order.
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

} // namespace content
