#include "engine/sprite/SpriteCollection.h"

#include "engine/core/ContentMisses.h"
#include "engine/sprite/Sprite.h"

SpriteCollection::~SpriteCollection() { Clear(); }

int SpriteCollection::SetImageCache(ImageCache* cache) {
    if (m_pImageCache != nullptr)
        return 1;
    if (cache == nullptr)
        return 0;
    m_pImageCache = cache;
    for (int i = 0; i < m_aSprites.GetCount(); ++i) {
        if (m_aSprites[i] != nullptr)
            m_aSprites[i]->SetImageCache(cache);
    }
    return 1;
}

void SpriteCollection::Clear() {
    for (int i = 0; i < m_aSprites.GetCount(); ++i)
        delete m_aSprites[i];
    m_aSprites.Free();
}

Sprite* SpriteCollection::ProbeSprite(int i) const {
    if (i < 0 || i >= m_aSprites.GetCount())
        return nullptr;
    return m_aSprites[i];
}

Sprite* SpriteCollection::GetSprite(int i) const {
    Sprite* sprite = ProbeSprite(i);
    if (sprite == nullptr)
        ReportContentMiss(ContentKind::kSpriteIndex, m_sPath + "#" + String::FromInt(i, 10));
    return sprite;
}

int SpriteCollection::IndexOf(const String& name) const {
    const auto find = [this](const String& query) {
        for (int i = 0; i < m_aSprites.GetCount(); ++i) {
            if (m_aSprites[i] != nullptr && m_aSprites[i]->HasName(query))
                return i;
        }
        return -1;
    };
    // An upper-cased name is looked up without a copy.
    const int index = name.HasAsciiLower() ? find(name.Upper()) : find(name);
    if (index < 0)
        ReportContentMiss(ContentKind::kSprite, name);
    return index;
}

// IndexOf has reported a name it did not find.
Sprite* SpriteCollection::Find(const String& name) const { return ProbeSprite(IndexOf(name)); }
