#include "engine/sprite/ImageRef.h"

int ImageRef::Load(const String& fileName) {
    String name = fileName.Upper();
    if (m_bLoaded && !Release())
        return 0;
    if (m_pCache == nullptr || !m_pCache->Acquire(name))
        return 0;
    m_pEntry = m_pCache->FindHandle(name);
    m_sName = name;
    m_bLoaded = 1;
    return 1;
}

int ImageRef::Release() {
    if (!m_bLoaded)
        return 1;
    if (m_pCache == nullptr)
        return 0;
    // After a Clear of the cache the reference is void; a later picture of
    // the same name is someone else's and must not lose a reference to it.
    if (m_pCache->FindHandle(m_sName) != m_pEntry || !m_pCache->Release(m_sName))
        return 0;
    m_pEntry = nullptr;
    m_sName.Clear();
    m_bLoaded = 0;
    return 1;
}
