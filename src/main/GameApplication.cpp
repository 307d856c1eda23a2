#include "main/GameApplication.h"

#include "engine/app/ShareData.h"
#include "main/SceneTable.h"

int GameApplication::CreateGameSystem() {
    if (!m_pGameSystem) {
        m_pGameSystem = new GameShareData;
        m_pGameSystem->LoadGuiKitResources();
    }
    return Application::CreateGameSystem();
}

int GameApplication::RegisterScenes(int) {
    if (!m_pGameSystem)
        return 0;
    int count = 0;
    const SceneTableEntry* table = GetSceneTable(&count);
    for (int i = 0; i < count; ++i) {
        Scene* scene = table[i].create();
        scene->m_sName = table[i].name;
        const bool added = m_pGameSystem->AddScene(scene) != 0;
        if (added && table[i].setUp)
            table[i].setUp(scene);  // flags are set after the scene was added
    }
    m_pGameSystem->SetCurrentByName(kFirstSceneName);
    return 1;
}

int GameApplication::InitInputAndSounds(int) {
    ShareData* share = static_cast<ShareData*>(m_pGameSystem);
    if (!share)
        return 1;
    for (int i = 0; i < kSoundCueCount; ++i)
        share->m_aSounds[i].Load(kSoundCueFiles[i]);
    for (int j = 0; j < kMusicTrackCount; ++j)
        share->m_aMusic[j].Load(kMusicTrackFiles[j]);
    return 1;
}

Application* CreateGameApplication() { return new GameApplication; }
