/*
 * Implements the scene helpers and the widget-tree root. Each SceneServices accessor reaches the
 * game system through the scene pointer and gives null, zero or a no-op when it is missing or, for
 * the shared data, is not a GameShareData. FrontEndScene hands the same input and device to the
 * root's Process and Draw.
 */
#include "scenes/SceneFrame.h"

#include "engine/app/ShareData.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"

// ---------------------------------------------------------------- SceneServices

GameShareData* SceneServices::GetShareData() const {
    // Every scene of the game is added to the one GameShareData.
    return m_pScene != nullptr ? dynamic_cast<GameShareData*>(m_pScene->GetGameSystem()) : nullptr;
}

Gf2D* SceneServices::GetDevice() const {
    GameSystem* gs = m_pScene != nullptr ? m_pScene->GetGameSystem() : nullptr;
    return gs != nullptr ? &gs->m_gf2d : nullptr;
}

InputState* SceneServices::GetInput() const {
    GameSystem* gs = m_pScene != nullptr ? m_pScene->GetGameSystem() : nullptr;
    return gs != nullptr ? &gs->m_input : nullptr;
}

ImageCache* SceneServices::GetImageCache() const {
    GameSystem* gs = m_pScene != nullptr ? m_pScene->GetGameSystem() : nullptr;
    return gs != nullptr ? &gs->m_imageCache : nullptr;
}

int SceneServices::IsSoundOn() const {
    const GameShareData* share = GetShareData();
    return share != nullptr && share->m_bSoundOn;
}

void SceneServices::PlayMusic(int track) const {
    GameShareData* share = GetShareData();
    // Both the sound flag and the index are checked, so a track outside 0..kMusicTrackCount-1 is
    // ignored.
    if (share != nullptr && share->m_bSoundOn && track >= 0 && track < kMusicTrackCount)
        share->m_aMusic[track].Play(1);
}

void SceneServices::StopMusic() const {
    GameShareData* share = GetShareData();
    if (share == nullptr)
        return;
    // The sound flag is not consulted, so music started before sound was switched off still stops.
    for (MusicTrack& track : share->m_aMusic)
        track.Stop();
}

void SceneServices::PlayCue(int cue) const {
    GameShareData* share = GetShareData();
    if (share != nullptr && share->m_bSoundOn && cue >= 0 && cue < kSoundCueCount)
        share->m_aSounds[cue].Play(0);
}

Vec2 SceneServices::GetKeptCursor() const {
    const GameShareData* share = GetShareData();
    return share != nullptr ? share->m_vCursor : Vec2();
}

void SceneServices::SetKeptCursor(const Vec2& cursor) const {
    GameShareData* share = GetShareData();
    if (share != nullptr)
        share->m_vCursor = cursor;
}

int SceneServices::LoadCollection(SpriteCollection* collection, const char* path) const {
    collection->SetImageCache(GetImageCache());
    return collection->LoadFromFile(path);
}

int SceneServices::LoadSprite(Sprite* sprite, const char* path) const {
    sprite->SetImageCache(GetImageCache());
    return sprite->LoadFromFile(path);
}

void SceneServices::TakePointer(Vec2* cursor, int events) const {
    // The start point truncates the float cursor; the cursor is written back only when an event is
    // taken, so an untouched cursor keeps its fraction.
    Point p(static_cast<int>(cursor->x), static_cast<int>(cursor->y));
    InputState* input = GetInput();
    if (input == nullptr)
        return;
    bool taken = false;
    // Latches and bits pair by index in move, down, up order, and each taken latch overwrites p:
    // with move at (10, 5) and up at (12, 7) both flagged, the cursor ends at (12, 7).
    MouseEvent* latches[3] = {&input->move, &input->leftDown, &input->leftUp};
    const int bits[3] = {kTakeMove, kTakeDown, kTakeUp};
    for (int i = 0; i < 3; ++i) {
        if ((events & bits[i]) && latches[i]->flag) {
            // Clearing the flag consumes the event, so a second intake in the same frame takes
            // nothing.
            latches[i]->flag = 0;
            p = latches[i]->pos;
            taken = true;
        }
    }
    if (taken)
        *cursor = Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

void SceneServices::TakePointer(Point* cursor, int events) const {
    Vec2 v(static_cast<float>(cursor->x), static_cast<float>(cursor->y));
    TakePointer(&v, events);
    *cursor = Point(static_cast<int>(v.x), static_cast<int>(v.y));
}

// ---------------------------------------------------------------- FrontEndScene

FrontEndScene::FrontEndScene() : SceneServices(this) {
    // The root of the widget tree spans the screen and sends its own events
    // with control id 0.
    m_nId = 0;
    // The root is placed at (0, 0), so the children's positions are counted from the screen's
    // corner.
    SetPosition(Vec2(0.0f, 0.0f));
}

FrontEndScene::~FrontEndScene() = default;

int FrontEndScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    return WindowContainer::OnEvent(nId, nCode, x, y);
}

int FrontEndScene::ProcessWidgets(float fElapsedTime) {
    InputState* input = GetInput();
    // Without input the widgets are skipped this frame, but the result is still 1.
    if (input == nullptr)
        return 1;
    // The accept flag is local and discarded; the scene learns what happened only through the
    // widgets' events.
    int accepted = 0;
    Process(fElapsedTime, *input, &accepted, Vec2(0.0f, 0.0f));
    return 1;
}

int FrontEndScene::DrawWidgets() {
    Gf2D* gf2d = GetDevice();
    if (gf2d != nullptr)
        Draw(gf2d);
    return 1;
}
