// The sprite file (".spr") and sprite collection file (".kan") as plain
// records, with a writer that lays them out field by field. The game's
// readers (engine/sprite/SpriteFile.h) read them back.
#pragma once

#include "content/ByteWriter.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace content {

struct Vec2f {
    float x = 0, y = 0;
};

struct PictureDesc {
    std::string image;          // file name relative to the working folder
    uint32_t key = 0x00FFFFFF;  // 0x00RRGGBB; white never equals an expanded RGB565 pixel
    uint32_t drawMode = 0;      // 1 = skip key-coloured pixels
    uint32_t hasRect = 0;       // exactly 1 means the rectangle below is stored
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive edges

    static PictureDesc Whole(const std::string& image) {
        PictureDesc p;
        p.image = image;
        return p;
    }
    static PictureDesc Part(const std::string& image, int l, int t, int r, int b) {
        PictureDesc p;
        p.image = image;
        p.hasRect = 1;
        p.left = l; p.top = t; p.right = r; p.bottom = b;
        return p;
    }
};

struct LayerDesc {
    std::string name;
    std::vector<std::optional<PictureDesc>> pictures;
    std::vector<float> frameTimes;
    std::vector<std::optional<Vec2f>> positionKeys;
    std::vector<float> positionTimes;
    std::vector<std::optional<float>> alphaKeys;
    std::vector<float> alphaTimes;
    uint32_t loopFrames = 0, loopPositions = 0, interpolatePositions = 0;
    uint32_t loopAlpha = 0, interpolateAlpha = 0;

    // One picture shown from time 0 at one position.
    static LayerDesc Still(const std::string& name, const PictureDesc& pic, float x, float y) {
        LayerDesc l;
        l.name = name;
        l.pictures.push_back(pic);
        l.frameTimes.push_back(0.0f);
        l.positionKeys.push_back(Vec2f{x, y});
        l.positionTimes.push_back(0.0f);
        return l;
    }
};

struct AnimDesc {
    std::vector<std::optional<LayerDesc>> layers;
};

struct SpriteDesc {
    std::string name;
    std::vector<std::pair<std::string, AnimDesc>> anims;  // name, record; file order
};

struct CollectionDesc {
    std::vector<std::optional<SpriteDesc>> sprites;
};

const char* const kSpriteMagic = "KORVANE_SPRITE";
const char* const kCollectionMagic = "KORVANE_SPRITECOLLECTION";
const uint32_t kSpriteFileVersion = 1;

// The records without a file header, for files and streams built piece by piece.
void WriteLayerRecord(ByteWriter& w, const LayerDesc& l);
void WriteSpriteRecord(ByteWriter& w, const SpriteDesc& s);
void WriteCollectionRecord(ByteWriter& w, const CollectionDesc& c);
// Every picture name written into a record so far, upper-cased: the game
// asks for the pictures of its sprite files in upper case.
const std::set<std::string>& PicturesNamedInSpriteFiles();

Bytes EncodeSpriteFile(const SpriteDesc& s);          // header + sprite record
Bytes EncodeCollectionFile(const CollectionDesc& c);  // header + collection record

} // namespace content
