#include "engine/sprite/SpriteFile.h"

#include <cstring>

#include "engine/core/ContentMisses.h"
#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/sprite/RecordReading.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"

using recordreading::CapCount;
using recordreading::ReadF32;
using recordreading::ReadI32;
using recordreading::ReadU32;

namespace {

constexpr uint32_t kSpriteFileVersion = 1;
// Reserved at most up front; longer lists grow as they are read.
constexpr unsigned kMaxReserve = 4096;

// Smallest stored size of one entry of each list: a present flag, a time or
// a key flag are 4 bytes; an animation entry is a text length and a count.
constexpr unsigned kFlagEntryBytes = 4;
constexpr unsigned kAnimEntryBytes = 8;

enum class HeaderResult { Ok, BadMagic, BadVersion };

// The magic (its length first, then the bytes, case-sensitively) and the
// version.
HeaderResult CheckHeader(InputStream* stream, const String& magic) {
    uint32_t length = 0;
    ReadU32(stream, &length);
    if (length != static_cast<uint32_t>(magic.GetLength()))
        return HeaderResult::BadMagic;
    char stored[32] = {};
    if (stream->Read(stored, length) != static_cast<int>(length) || std::memcmp(stored, magic.GetData(), length) != 0)
        return HeaderResult::BadMagic;
    uint32_t version = 0;
    ReadU32(stream, &version);
    if (version != kSpriteFileVersion)
        return HeaderResult::BadVersion;
    return HeaderResult::Ok;
}

// Times: a count and that many f32, no present flags.
void ReadTimes(InputStream* stream, SpriteLayer* layer, void (SpriteLayer::*add)(float)) {
    uint32_t stored = 0;
    ReadU32(stream, &stored);
    const unsigned n = CapCount(stream, stored, kFlagEntryBytes);
    for (unsigned i = 0; i < n; ++i) {
        float t = 0.0f;
        if (!ReadF32(stream, &t))
            return;
        (layer->*add)(t);
    }
}

unsigned ReserveCount(unsigned n) { return n < kMaxReserve ? n : kMaxReserve; }

}  // namespace

void ReadSpriteList(InputStream* stream, SpriteCollection* collection, ImageCache* cache) {
    uint32_t stored = 0;
    ReadU32(stream, &stored);
    const unsigned n = CapCount(stream, stored, kFlagEntryBytes);
    for (unsigned i = 0; i < n; ++i) {
        uint32_t present = 0;
        if (!ReadU32(stream, &present))
            return;
        if (present == 0) {
            collection->AddSprite(nullptr);
            continue;
        }
        Sprite* sprite = new Sprite;
        sprite->SetImageCache(cache);
        sprite->ReadFromStream(stream);
        collection->AddSprite(sprite);
    }
}

void ReadLayerList(InputStream* stream, SpriteAnim* anim, ImageCache* cache) {
    uint32_t stored = 0;
    ReadU32(stream, &stored);
    const unsigned n = CapCount(stream, stored, kFlagEntryBytes);
    for (unsigned i = 0; i < n; ++i) {
        uint32_t present = 0;
        if (!ReadU32(stream, &present))
            return;
        if (present == 0) {
            anim->AddLayer(nullptr);
            continue;
        }
        SpriteLayer* layer = new SpriteLayer;
        layer->SetImageCache(cache);
        layer->ReadFromStream(stream);
        anim->AddLayer(layer);
    }
}

String Sprite::GetFileMagic() { return String("KORVANE_SPRITE"); }

String SpriteCollection::GetFileMagic() { return String("KORVANE_SPRITECOLLECTION"); }

int ReadSpriteFile(InputStream* stream, Sprite* sprite, const String& path) {
    switch (CheckHeader(stream, Sprite::GetFileMagic())) {
    case HeaderResult::BadMagic:
        WriteLog(String("Error : Invalid file header in SpriteObj::LoadFromFile:") + path);
        return 0;
    case HeaderResult::BadVersion:
        WriteLog(String("Error : Invalid version in Sprite::LoadFromFile:") + path);
        return 0;
    case HeaderResult::Ok:
        break;
    }
    return sprite->ReadFromStream(stream);
}

int ReadCollectionFile(InputStream* stream, SpriteCollection* collection, const String& path) {
    switch (CheckHeader(stream, SpriteCollection::GetFileMagic())) {
    case HeaderResult::BadMagic:
        WriteLog(String("Error : Invalid file header in SpriteObj::LoadFromFile:") + path);
        return 0;
    case HeaderResult::BadVersion:
        WriteLog(String("Error : Invalid version in SpriteCollection::LoadFromFile:") + path);
        return 0;
    case HeaderResult::Ok:
        break;
    }
    return collection->ReadFromStream(stream);
}

int Sprite::LoadFromFile(const String& path) {
    FileReader reader(path, kFileBufferSize);
    if (!reader.IsOpen()) {
        WriteLog(String("Can't open file in Sprite::LoadFromFile:") + path);
        ReportContentMiss(ContentKind::kSpriteFile, path);
        return 0;
    }
    const int result = ReadSpriteFile(&reader, this, path);
    if (!result)
        ReportContentMiss(ContentKind::kSpriteFile, path);
    return result;
}

int SpriteCollection::LoadFromFile(const String& path) {
    FileReader reader(path, kFileBufferSize);
    if (!reader.IsOpen()) {
        WriteLog(String("Can't open file in SpriteCollection::LoadFromFile:") + path);
        ReportContentMiss(ContentKind::kSpriteFile, path);
        return 0;
    }
    const int result = ReadCollectionFile(&reader, this, path);
    if (result)
        m_sPath = path;
    if (!result)
        ReportContentMiss(ContentKind::kSpriteFile, path);
    return result;
}

int SpriteCollection::ReadFromStream(InputStream* stream) {
    ImageCache* cache = m_pImageCache;
    Clear();
    SetImageCache(cache);
    ReadSpriteList(stream, this, m_pImageCache);
    return 1;
}

int Sprite::ReadFromStream(InputStream* stream) {
    ImageCache* cache = m_pImageCache;
    Clear();
    SetImageCache(cache);
    ReadString(stream, &m_sName);
    uint32_t stored = 0;
    ReadU32(stream, &stored);
    const unsigned n = CapCount(stream, stored, kAnimEntryBytes);
    for (unsigned i = 0; i < n; ++i) {
        String name;
        if (!ReadString(stream, &name))
            return 1;
        SpriteAnim* anim = new SpriteAnim;
        anim->SetImageCache(m_pImageCache);
        anim->ReadFromStream(stream);
        // A name taken before (in any letter case): read in full, then dropped.
        if (!AddAnim(name, anim))
            delete anim;
    }
    return 1;
}

int SpriteAnim::ReadFromStream(InputStream* stream) {
    ImageCache* cache = m_pImageCache;
    Clear();
    SetImageCache(cache);
    ReadLayerList(stream, this, m_pImageCache);
    return 1;
}

int SpriteLayer::ReadFromStream(InputStream* stream) {
    ImageCache* cache = m_pImageCache;
    Clear();
    SetImageCache(cache);
    ReadString(stream, &m_sName);

    uint32_t stored = 0;
    ReadU32(stream, &stored);
    unsigned n = CapCount(stream, stored, kFlagEntryBytes);
    for (unsigned i = 0; i < n; ++i) {
        uint32_t present = 0;
        if (!ReadU32(stream, &present))
            break;
        if (present == 0) {
            AddPicture(nullptr);
            continue;
        }
        SpritePicture* picture = new SpritePicture;
        picture->SetImageCache(m_pImageCache);
        picture->ReadFromStream(stream);
        AddPicture(picture);
    }

    ReadTimes(stream, this, &SpriteLayer::AddFrameTime);

    ReadU32(stream, &stored);
    n = CapCount(stream, stored, kFlagEntryBytes);
    ReservePositionKeys(static_cast<int>(ReserveCount(n)));
    for (unsigned i = 0; i < n; ++i) {
        uint32_t present = 0;
        if (!ReadU32(stream, &present))
            break;
        if (present == 0) {
            AddPositionKey(nullptr);
            continue;
        }
        Vec2 key;
        if (!ReadF32(stream, &key.x) || !ReadF32(stream, &key.y))
            break;
        AddPositionKey(&key);
    }

    ReadTimes(stream, this, &SpriteLayer::AddPositionTime);

    ReadU32(stream, &stored);
    n = CapCount(stream, stored, kFlagEntryBytes);
    ReserveAlphaKeys(static_cast<int>(ReserveCount(n)));
    for (unsigned i = 0; i < n; ++i) {
        uint32_t present = 0;
        if (!ReadU32(stream, &present))
            break;
        if (present == 0) {
            AddAlphaKey(nullptr);
            continue;
        }
        float alpha = 0.0f;
        if (!ReadF32(stream, &alpha))
            break;
        AddAlphaKey(&alpha);
    }

    ReadTimes(stream, this, &SpriteLayer::AddAlphaTime);

    uint32_t flags[5] = {0, 0, 0, 0, 0};
    for (uint32_t& flag : flags)
        ReadU32(stream, &flag);
    SetFlags(flags[0] != 0, flags[1] != 0, flags[2] != 0, flags[3] != 0, flags[4] != 0);
    return 1;
}

int SpritePicture::ReadFromStream(InputStream* stream) {
    Unload();
    String name;
    if (!ReadString(stream, &name))
        return 1;  // the end of the data: no image to ask for
    // The image first: LoadImage resets the key, the mode and the rectangle.
    if (!LoadImage(name))
        WriteLog(String("Error : Can't load bmp in SpritePicture::ReadFromStream:") + name);
    uint32_t key = 0, mode = 0, hasRect = 0;
    ReadU32(stream, &key);
    ReadU32(stream, &mode);
    ReadU32(stream, &hasRect);
    m_clrKey.SetValue(key);
    m_nDrawMode = static_cast<int>(mode);
    if (hasRect == 1) {
        int32_t edges[4] = {0, 0, 0, 0};
        for (int32_t& edge : edges)
            ReadI32(stream, &edge);
        // Stored as read: inclusive and not reordered.
        Rect rect;
        rect.left = edges[0];
        rect.top = edges[1];
        rect.right = edges[2];
        rect.bottom = edges[3];
        SetRect(&rect);
    }
    return 1;
}
