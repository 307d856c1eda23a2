#include "scenes/LoadReplayScene.h"

#include "engine/app/ShareData.h"
#include "engine/core/FileStream.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/ListBox.h"
#include "platform/Files.h"
#include "play/PlayScene.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr const char* kSceneCollection = "data\\ShowReplay.kan";
constexpr int kBackgroundSprite = 3;
constexpr const char* kMainMenuScene = "SCENE_MAIN_MENU";
constexpr float kDetailsUpperY = 253.0f;
constexpr float kDetailsLowerY = 50.0f;

const StateSprites kViewButton = {"BTN_NORMAL", "BTN_HILIGHT", "BTN_PRESS"};
const StateSprites kConfirmButton = {"BTN_CONFIRM_N", "BTN_CONFIRM_H", "BTN_CONFIRM_P"};

}  // namespace

int LoadReplayScene::Enter() {
    EnterFrame(kBackgroundSprite, kSceneCollection);
    m_sTarget = "SCENE_UPGRADEOPTION";
    BuildWidgets();
    UpdateControls();
    PlayMusic(kMusicTrack);
    return 1;
}

void LoadReplayScene::BuildWidgets() {
    const SpriteCollection& s = m_sceneSprites;

    m_pMainDialog = AddImageDialog(this, 0, s, "DLG_VIEW", FindLayoutLayer(s, "POSITION", nullptr, 8));
    m_pMainDialog->SetDraggable(0);
    AddImageButton(m_pMainDialog, kViewId, s, kViewButton, FindLayoutLayer(s, "POSITION", nullptr, 2), PressOffset::kKit, "View");
    AddImageButton(m_pMainDialog, kDeleteId, s, kViewButton, FindLayoutLayer(s, "POSITION", nullptr, 3), PressOffset::kKit,
                   "Delete");
    AddImageButton(m_pMainDialog, kCancelId, s, kViewButton, FindLayoutLayer(s, "POSITION", nullptr, 4), PressOffset::kKit,
                   "Cancel");
    AddReplayListBox(m_pMainDialog, 0);
    AddDetailsPanel(m_pMainDialog, kDetailsId);
    AddNameBox(m_pMainDialog, 6, 5);
    m_pNameBox->SetText("");
    m_pNameBox->SelectAll();
    if (m_replays.GetCount() > 0)
        m_pNameBox->SetText(GetReplayName(m_replays.PathAt(0)));
    m_pNameBox->SetFocus(1);

    m_pConfirmDialog = AddImageDialog(this, 0, s, "DLG_CONFIRM", FindLayoutLayer(s, "POS_CONFIRM", nullptr, 4));
    m_pConfirmDialog->SetVisible(0);
    Label* question = new Label;
    question->m_nId = 0;
    question->SetRectFromFrame(FindLayoutLayer(s, "POS_CONFIRM", nullptr, 0));
    question->SetTextColours(3, 2, 1);
    question->SetText("Do you want to Delete ?");
    m_pConfirmDialog->AddChild(question);
    AddImageButton(m_pConfirmDialog, kConfirmDeleteId, s, kConfirmButton, FindLayoutLayer(s, "POS_CONFIRM", nullptr, 1),
                   PressOffset::kKit, "Delete");
    AddImageButton(m_pConfirmDialog, kCancelDeleteId, s, kConfirmButton, FindLayoutLayer(s, "POS_CONFIRM", nullptr, 2),
                   PressOffset::kKit, "Cancel");
}

int LoadReplayScene::UpdateControls() {
    SetEnabled(GetSceneTime() >= 1.0f && !IsLeaving());
    if (m_pMainDialog != nullptr && m_pConfirmDialog != nullptr)
        m_pMainDialog->SetEnabled(!m_pConfirmDialog->IsVisible());
    return 1;
}

int LoadReplayScene::Leave() {
    LeaveFrame();
    m_pMainDialog = nullptr;
    m_pConfirmDialog = nullptr;
    return 1;
}

int LoadReplayScene::Update(float fElapsedTime, int /*paused*/) {
    UpdateFrame(fElapsedTime);
    UpdateControls();
    return 1;
}

String LoadReplayScene::OpenableTypedPath() const {
    const String path = MakeReplayPath(GetTypedName());
    if (path.IsEmpty())
        return path;
    FileReader reader(path, kReplayReadBuffer);
    return reader.IsOpen() ? path : String();
}

void LoadReplayScene::View() {
    const String path = OpenableTypedPath();
    if (path.IsEmpty())
        return;
    if (GameShareData* share = GetShareData())
        share->m_sReplayPath = path;
    m_sTarget = PlayScene::kSceneReplayAnyFile;
    StartLeaving();
}

void LoadReplayScene::Delete() {
    const String path = OpenableTypedPath();
    if (path.IsEmpty())
        return;
    platform::DeleteFile(path.GetData());
    if (m_pDetails != nullptr)
        m_pDetails->SetVisible(0);
    ScanReplayFolder();
    FillReplayListBox();
    m_pConfirmDialog->SetVisible(0);
}

int LoadReplayScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    const bool button = nId == kViewId || nId == kDeleteId || nId == kCancelId || nId == kConfirmDeleteId ||
                        nId == kCancelDeleteId;
    if (button && nCode == MouseEnter)
        PlayHoverSound();
    if (nCode == ListSelect && nId == 1) {
        OnReplaySelected(kDetailsUpperY, kDetailsLowerY);
    } else if (nCode == ButtonClick && button && m_pConfirmDialog != nullptr) {
        PlayClickSound();
        switch (nId) {
        case kViewId:
            View();
            break;
        case kDeleteId:
            if (!OpenableTypedPath().IsEmpty())
                m_pConfirmDialog->SetVisible(1);
            break;
        case kCancelId:
            m_sTarget = kMainMenuScene;
            StartLeaving();
            break;
        case kConfirmDeleteId:
            Delete();
            break;
        case kCancelDeleteId:
            m_pConfirmDialog->SetVisible(0);
            break;
        default:
            break;
        }
    }
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}
