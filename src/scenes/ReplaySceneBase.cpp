/*
 * Shared groundwork for the replay scenes. EnterFrame makes the "Replay" folder, calls
 * ScanReplayFolder, starts a slide in from the right and loads the background and scene sprites.
 * The derived scene then adds its list box, name box and details panel through the Add methods,
 * which keep the widgets in members that LeaveFrame clears after deleting them. List rows follow
 * m_replays index for index, so a selected row's name and summary come from the same index.
 * StartLeaving slides out to m_sTarget.
 */
#include "scenes/ReplaySceneBase.h"

#include "engine/app/GameSystem.h"
#include "engine/core/FormatThousands.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteLayer.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/ListBox.h"
#include "platform/Files.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr const char* kBackgroundPath = "data\\BG1.kan";
// Rows of the replay list are twice the kit's height.
constexpr int kReplayRowHeight = 30;
// Where the pointer counts as being in the upper part of the screen.
constexpr int kUpperScreenY = 213;

}  // namespace

ReplaySceneBase::~ReplaySceneBase() {
    m_replays.Clear();
    m_cursorSprite.Release();
}

void ReplaySceneBase::EnterFrame(int backgroundIndex, const char* sceneCollection) {
    platform::MakeFolder(kReplayFolder);
    ScanReplayFolder();
    m_slide.Start(SlideTransition::kFromRight);
    const Vec2 kept = GetKeptCursor();
    // The kept cursor is a float vector: it is truncated to whole pixels here and turned back into
    // floats in LeaveFrame.
    m_cursor = Point(static_cast<int>(kept.x), static_cast<int>(kept.y));
    LoadCollection(&m_backgroundSprites, kBackgroundPath);
    m_pBackground = m_backgroundSprites.GetSprite(backgroundIndex);
    m_cursorSprite.Load(SceneCursor::kMouseCursor, GetImageCache());
    LoadCollection(&m_sceneSprites, sceneCollection);
}

void ReplaySceneBase::LeaveFrame() {
    StopMusic();
    SetKeptCursor(Vec2(static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y)));
    m_backgroundSprites.Clear();
    m_pBackground = nullptr;
    m_cursorSprite.Release();
    ClearReplayList();
    DeleteChildren();
    // Nulled after DeleteChildren, so the fill, show, hide and selection methods return early
    // until the widgets are rebuilt.
    m_pListBox = nullptr;
    m_pNameBox = nullptr;
    m_pDetails = nullptr;
    for (Label*& label : m_apDetailLabels)
        label = nullptr;
}

void ReplaySceneBase::UpdateFrame(float fElapsedTime) {
    m_slide.Advance(fElapsedTime, this);
    ProcessWidgets(fElapsedTime);
    TakePointer(&m_cursor, kTakeMoveDownUp);
}

void ReplaySceneBase::StartLeaving() {
    m_slide.FadeOutTo(m_sTarget);
}

int ReplaySceneBase::Render() {
    Gf2D* gf2d = GetDevice();
    if (gf2d == nullptr)
        return 1;
    const Vec2 cursor(static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y));
    // The slide receives the background and two callbacks, one for the widgets and one for the
    // cursor at the slide's clock, and draws them for its current state.
    m_slide.Draw(
        gf2d, m_pBackground, [this] { DrawWidgets(); },
        [&] { m_cursorSprite.Draw(gf2d, cursor, m_slide.GetClock()); });
    return 1;
}

ScrollListBox* ReplaySceneBase::AddReplayListBox(ImageDialog* dialog, int layer) {
    ScrollListBox* box = new ScrollListBox;
    // The list box takes id 1 and the name box id 2.
    box->m_nId = 1;
    box->SetSprites(&m_sceneSprites);
    box->ApplyLayout();
    box->SetPositionFromFrame(FindLayoutLayer(m_sceneSprites, "POSITION", nullptr, layer));
    box->SetAlignment(13);
    box->GetList()->m_nItemHeight = kReplayRowHeight;
    box->SetTextColours(1, 2, 0);
    dialog->AddChild(box);
    // Recorded before FillReplayListBox runs, because that method does nothing while m_pListBox is
    // null.
    m_pListBox = box;
    FillReplayListBox();
    return box;
}

void ReplaySceneBase::FillReplayListBox() {
    if (m_pListBox == nullptr)
        return;
    m_pListBox->Clear();
    // Rows are added in m_replays order, so row i shows replay i, which OnReplaySelected relies
    // on.
    for (int i = 0; i < m_replays.GetCount(); ++i)
        m_pListBox->AddItem(GetReplayName(m_replays.PathAt(i)), nullptr);
}

ImageEditBox* ReplaySceneBase::AddNameBox(ImageDialog* dialog, int positionLayer, int textLayer) {
    ImageEditBox* box = new ImageEditBox;
    box->m_nId = 2;
    Sprite* sprite = m_sceneSprites.Find("EDITBOX");
    box->SetNormalSprite(sprite);
    box->SetDisabledSprite(sprite);
    // Sized to the "EDITBOX" image first, then given its outer and text rectangles from two
    // "POSITION" layers.
    box->FitToImage();
    box->SetRectsFromFrames(FindLayoutLayer(m_sceneSprites, "POSITION", nullptr, positionLayer),
                            FindLayoutLayer(m_sceneSprites, "POSITION", nullptr, textLayer));
    box->SetTextColours(2, 3, 1);
    dialog->AddChild(box);
    m_pNameBox = box;
    return box;
}

void ReplaySceneBase::AddDetailsPanel(ImageDialog* parent, int panelId) {
    ImageDialog* panel = AddImageDialog(parent, panelId, m_sceneSprites, "DLG_TEXT",
                                        FindLayoutLayer(m_sceneSprites, "DLG_TEXT_POS", nullptr, 0));
    panel->SetVisible(0);
    panel->SetDraggable(0);
    struct LabelPlace {
        float dx, dy;
        int alignment;
        int normalFont;
    };
    // Mode; the stage's score caption and value; the game's total caption
    // and value, captions on the left and values on the right.
    static const LabelPlace kPlaces[5] = {
        {10, 0, 5, 2}, {10, 30, 5, 1}, {10, 60, 5, 3}, {-10, 30, 6, 1}, {-10, 60, 6, 3},
    };
    const SpriteLayer* rect = FindLayoutLayer(m_sceneSprites, "DLG_TEXT", nullptr, 0);
    for (int i = 0; i < 5; ++i) {
        Label* label = new Label;
        label->m_nId = panelId + 1 + i;
        // All five labels start on the same "DLG_TEXT" rectangle and are then shifted by their
        // offsets. For example, label 3 moves 10 left and 30 down, level with label 1. Their ids
        // run from panelId + 1 to panelId + 5.
        label->SetRectFromFrame(rect);
        const Vec2 at = label->GetPosition();
        label->SetPosition(Vec2(at.x + kPlaces[i].dx, at.y + kPlaces[i].dy));
        label->SetAlignment(kPlaces[i].alignment);
        label->SetTextColours(kPlaces[i].normalFont, 2, 0);
        panel->AddChild(label);
        m_apDetailLabels[i] = label;
    }
    m_pDetails = panel;
}

void ReplaySceneBase::ShowReplayDetails(const ReplaySummary& summary, float y1, float y2) {
    if (m_pDetails == nullptr)
        return;
    // progress[0] is the end-of-stage record, so its mode and total score describe the game, while
    // progress[2] holds the stage's gain.
    m_apDetailLabels[0]->SetText(GetReplayModeText(summary.progress[0].GetMode()));
    m_apDetailLabels[1]->SetText("Game Score ");
    m_apDetailLabels[3]->SetText(FormatThousands(summary.progress[2].GetTotalScore()));
    m_apDetailLabels[2]->SetText("Game Summary ");
    m_apDetailLabels[4]->SetText(FormatThousands(summary.progress[0].GetTotalScore()));
    m_pDetails->SetVisible(1);
    const Vec2 at = m_pDetails->GetPosition();
    // The panel keeps its x position and moves to y1 when the pointer is above y 213, otherwise to
    // y2. For example, a pointer at y 100 puts it at y1.
    m_pDetails->SetPosition(Vec2(at.x, m_cursor.y < kUpperScreenY ? y1 : y2));
}

void ReplaySceneBase::HideReplayDetails() {
    if (m_pDetails == nullptr)
        return;
    for (Label* label : m_apDetailLabels)
        label->SetText("");
    m_pDetails->SetVisible(0);
}

void ReplaySceneBase::OnReplaySelected(float y1, float y2) {
    if (m_pListBox == nullptr)
        return;
    const int index = m_pListBox->SelectedIndex();
    // No selection (a negative index) or an index past the list hides the panel.
    if (index < 0 || index >= m_replays.GetCount()) {
        HideReplayDetails();
        return;
    }
    if (m_pNameBox != nullptr) {
        m_pNameBox->SetText(GetReplayName(m_replays.PathAt(index)));
        // The name is selected and focused, so typing replaces it.
        m_pNameBox->SelectAll();
        m_pNameBox->SetFocus(1);
    }
    ShowReplayDetails(*m_replays.SummaryAt(index), y1, y2);
}

String ReplaySceneBase::GetTypedName() const {
    // Empty when the scene has no name box.
    return m_pNameBox != nullptr ? m_pNameBox->GetText() : String();
}
