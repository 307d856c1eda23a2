/*
 * Keeps the scenes by name, owns them, and drives the current one. SetCurrent or Reset marks an
 * Enter as pending, and Update carries it out. Update then follows every successor name the
 * current scene has set, so scenes never switch themselves. Render draws only a scene that has not
 * asked to leave.
 */
#include "engine/app/SceneManager.h"

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() { Clear(); }

void SceneManager::Reset() {
    m_pCurrent = nullptr;
    m_bEnterPending = 1;
}

int SceneManager::Clear() {
    DeleteScenes();
    // Not virtual here: a derived class is already gone when the base
    // destructor runs this.
    SceneManager::Reset();
    return 1;
}

int SceneManager::AddScene(Scene* scene) {
    if (!scene)
        return 0;
    if (m_scenes.Find(scene->m_sName)) {
        delete scene;
        return 0;
    }
    m_scenes.Insert(scene->m_sName, scene);
    scene->m_pOwner = this;
    return 1;
}

Scene* SceneManager::FindScene(const String& name) const { return m_scenes.Find(name); }

void SceneManager::SetCurrent(Scene* scene) {
    if (!scene)
        return;
    m_pCurrent = scene;
    m_bEnterPending = 1;
}

void SceneManager::SetCurrentByName(const String& name) { SetCurrent(FindScene(name)); }

void SceneManager::DeleteScenes() {
    for (int i = 0; i < m_scenes.GetCount(); ++i)
        delete m_scenes.ValueAt(i);
    m_scenes.Clear();
    // The Enter-pending flag is left as it is here; only Reset and SetCurrent raise it.
    m_pCurrent = nullptr;
}

int SceneManager::IsSettled() const { return (m_pCurrent && m_pCurrent->m_sNextName.IsEmpty()) ? 1 : 0; }

int SceneManager::Update(float fElapsedTime, int bPaused) {
    if (!m_pCurrent)
        return 0;
    if (m_bEnterPending) {
        m_pCurrent->m_fTimeInScene = 0.0f;
        m_pCurrent->Enter();
        m_bEnterPending = 0;
    }
    // The next name is copied only when a switch is asked for, not every frame.
    bool switched = false;
    // This is a loop so that a scene naming a successor inside its own Enter is left at once: if A
    // names B and B's Enter names C, one call leaves A and B and ends with C entered.
    while (!m_pCurrent->m_sNextName.IsEmpty()) {
        const String name = m_pCurrent->m_sNextName;
        m_pCurrent->m_sNextName = "";
        m_pCurrent->Leave();
        m_pCurrent->m_fTimeInScene = 0.0f;
        m_pCurrent = FindScene(name);
        // This leaves m_pCurrent null, so later Update and Render calls answer 0 until SetCurrent
        // gives a scene again.
        if (!m_pCurrent)
            return 0;
        m_pCurrent->m_fTimeInScene = 0.0f;
        m_pCurrent->Enter();
        switched = true;
    }
    if (switched)
        fElapsedTime = 0.0f;
    if (!bPaused)
        m_pCurrent->m_fTimeInScene += fElapsedTime;
    return m_pCurrent->Update(fElapsedTime, bPaused) ? 1 : 0;
}

int SceneManager::Render() {
    if (!m_pCurrent)
        return 0;
    if (!m_pCurrent->m_sNextName.IsEmpty())
        return 1;
    return m_pCurrent->Render();
}
