#include "engine/sprite/Sprite.h"

#include "engine/core/ContentMisses.h"
#include "engine/sprite/SpriteAnim.h"

Sprite::~Sprite() { Clear(); }

int Sprite::SetImageCache(ImageCache* cache) {
    if (m_pImageCache != nullptr)
        return 1;
    if (cache == nullptr)
        return 0;
    m_pImageCache = cache;
    for (int i = 0; i < m_aAnims.GetCount(); ++i)
        m_aAnims[i]->SetImageCache(cache);
    return 1;
}

void Sprite::Clear() {
    m_animsByName.Clear();
    for (int i = 0; i < m_aAnims.GetCount(); ++i)
        delete m_aAnims[i];
    m_aAnims.Free();
    m_sName.Clear();
}

int Sprite::AddAnim(const String& name, SpriteAnim* anim) {
    anim->SetImageCache(m_pImageCache);
    const String key = name.Upper();
    if (m_animsByName.Find(key) != nullptr)
        return 0;
    m_aAnims.Add(anim);
    m_animsByName.Insert(key, anim);
    return 1;
}

SpriteAnim* Sprite::ProbeAnim(int i) const {
    if (i < 0 || i >= m_aAnims.GetCount())
        return nullptr;
    return m_aAnims[i];
}

SpriteAnim* Sprite::GetAnim(int i) const {
    SpriteAnim* anim = ProbeAnim(i);
    if (anim == nullptr)
        ReportContentMiss(ContentKind::kAnimationIndex, m_sName + "#" + String::FromInt(i, 10));
    return anim;
}

SpriteAnim* Sprite::FindAnim(const String& name) const {
    // The names are kept upper-cased: one given so is looked up without a copy.
    SpriteAnim* anim = name.HasAsciiLower() ? m_animsByName.Find(name.Upper()) : m_animsByName.Find(name);
    if (anim == nullptr)
        ReportContentMiss(ContentKind::kAnimation, m_sName + "#" + name);
    return anim;
}

void Sprite::DrawAnim(Gf2D* gf2d, int i, const Vec2& pos, float t) const {
    const SpriteAnim* anim = GetAnim(i);
    if (anim != nullptr)
        anim->Draw(gf2d, pos, t);
}
