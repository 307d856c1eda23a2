#include "scenes/ShowResultScene.h"

#include <cerrno>

#include "engine/app/ShareData.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SaveFailures.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/ListBox.h"
#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr const char* kSceneCollection = "data\\ShowResult.kan";
constexpr int kBackgroundSprite = 2;
constexpr const char* kUpgradeScene = "SCENE_UPGRADEOPTION";
constexpr const char* kHighScoreScene = "SCENE_HIGH_SCORE";
// Where the details panel stands, away from the pointer.
constexpr float kDetailsUpperY = 267.0f;
constexpr float kDetailsLowerY = 63.0f;

const StateSprites kConfirmButton = {"BTN_CONFIRM_N", "BTN_CONFIRM_H", "BTN_CONFIRM_P"};
const StateSprites kViewButton = {"BTN_NORMAL", "BTN_HILIGHT", "BTN_PRESS"};
const StateSprites kReplaceButton = {"BTN_CONFIRM_N2", "BTN_CONFIRM_H2", "BTN_CONFIRM_P2"};

String ModeFile(const GameShareData* share, const char* name) {
    return GetModeFolder(share->m_nGameMode, share->GetProfileFolder()) + name;
}

}  // namespace

String ShowResultScene::FindStageFile() const {
    const GameShareData* share = GetShareData();
    if (share == nullptr)
        return String();
    GameProgress scratch;
    for (const char* name : {"Replay.Opt", "LastGame.Opt"}) {
        const String path = ModeFile(share, name);
        if (scratch.LoadFromFile(path))
            return path;
    }
    return String();
}

int ShowResultScene::Enter() {
    EnterFrame(kBackgroundSprite, kSceneCollection);
    m_sTarget = kUpgradeScene;
    m_stageGain.Reset();
    m_stageProgress.Reset();

    GameShareData* share = GetShareData();
    CompressedFileReader reader;
    bool stageFileFound = false;
    if (share != nullptr) {
        const String goesOn = ModeFile(share, "Replay.Opt");
        const String gameOver = ModeFile(share, "LastGame.Opt");
        if (m_stageProgress.LoadFromFile(goesOn)) {
            stageFileFound = true;
            reader.Open(goesOn, kReplayReadBuffer);
        } else if (m_stageProgress.LoadFromFile(gameOver)) {
            stageFileFound = true;
            reader.Open(gameOver, kReplayReadBuffer);
            m_sTarget = kHighScoreScene;
            share->m_bHighScorePending = 1;
        }
    }
    if (!reader.IsOpen()) {
        // Nothing to show: without any stage file of the mode the game ends.
        if (!stageFileFound) {
            WriteLog("Can't open Replay.Opt or LastGame.Opt at ShowResultScene::Enter exit");
            m_sNextName = "Exit";
        }
        return 0;
    }
    ReplaySummary summary;
    ReadReplaySummary(&reader, &summary);
    reader.Close();
    m_stageGain.SetMoney(summary.progress[2].GetMoney());
    m_stageGain.SetTotalScore(summary.progress[2].GetTotalScore());

    BuildWidgets();
    UpdateResultText();
    PlayMusic(kMusicTrack);
    return 1;
}

void ShowResultScene::BuildWidgets() {
    const SpriteCollection& s = m_sceneSprites;

    // The result: its text in a disabled edit box, "OK" and "Save Replay".
    m_pResultDialog = AddImageDialog(this, 0, s, "DLG_CONFIRM", FindLayoutLayer(s, "POS_CONFIRM", nullptr, 5));
    m_pResultBox = new ImageEditBox;
    m_pResultBox->m_nId = kResultTextId;
    m_pResultBox->SetNormalSprite(s.Find("EDITBOX_CONFIRM"));
    m_pResultBox->SetDisabledSprite(s.Find("EDITBOX_CONFIRM"));
    m_pResultBox->FitToImage();
    m_pResultBox->SetRectsFromFrames(FindLayoutLayer(s, "POS_CONFIRM", nullptr, 1),
                                     FindLayoutLayer(s, "POS_CONFIRM", nullptr, 0));
    m_pResultBox->SetTextColours(2, 3, 1);
    m_pResultBox->SetAlignment(15);
    m_pResultBox->SetEnabled(0);
    m_pResultDialog->AddChild(m_pResultBox);
    AddImageButton(m_pResultDialog, kOkId, s, kConfirmButton, FindLayoutLayer(s, "POS_CONFIRM", nullptr, 2), PressOffset::kKit, "OK");
    AddImageButton(m_pResultDialog, kSaveReplayId, s, kConfirmButton, FindLayoutLayer(s, "POS_CONFIRM", nullptr, 3),
                   PressOffset::kKit, "Save Replay");

    // Saving: the replays already kept, the details of one, the name.
    m_pSaveDialog = AddImageDialog(this, 0, s, "DLG_VIEW", FindLayoutLayer(s, "POSITION", nullptr, 7));
    m_pSaveDialog->SetVisible(0);
    m_pSaveDialog->SetDraggable(0);
    AddImageButton(m_pSaveDialog, kSaveId, s, kViewButton, FindLayoutLayer(s, "POSITION", nullptr, 2), PressOffset::kKit,
                   "Save");
    AddImageButton(m_pSaveDialog, kCancelSaveId, s, kViewButton, FindLayoutLayer(s, "POSITION", nullptr, 3),
                   PressOffset::kKit, "Cancel");
    AddReplayListBox(m_pSaveDialog, 0);
    AddDetailsPanel(m_pSaveDialog, kDetailsId);
    AddNameBox(m_pSaveDialog, 5, 4);
    m_pNameBox->SetText("Replay");
    m_pNameBox->SelectAll();
    m_pNameBox->SetFocus(1);

    // Replacing a replay already in the list.
    m_pReplaceDialog = AddImageDialog(this, 0, s, "DLG_CONFIRM2", FindLayoutLayer(s, "POS_CONFIRM2", nullptr, 4));
    m_pReplaceDialog->SetVisible(0);
    Label* question = new Label;
    question->m_nId = 0;
    question->SetRectFromFrame(FindLayoutLayer(s, "POS_CONFIRM2", nullptr, 0));
    question->SetTextColours(3, 2, 1);
    question->SetText(" File was Exists !!\r\n Do you want to Replace ?");
    m_pReplaceDialog->AddChild(question);
    AddImageButton(m_pReplaceDialog, kReplaceId, s, kReplaceButton, FindLayoutLayer(s, "POS_CONFIRM2", nullptr, 1),
                   PressOffset::kKit, "Replace it");
    AddImageButton(m_pReplaceDialog, kCancelReplaceId, s, kReplaceButton,
                   FindLayoutLayer(s, "POS_CONFIRM2", nullptr, 2), PressOffset::kKit, "Cancel");
}

int ShowResultScene::UpdateResultText() {
    if (m_pResultBox != nullptr)
        m_pResultBox->SetText(FormatStageResult(m_stageGain, m_stageProgress));
    SetEnabled(GetSceneTime() >= 1.0f && !IsLeaving());
    if (m_pResultDialog != nullptr && m_pSaveDialog != nullptr)
        m_pResultDialog->SetEnabled(!m_pSaveDialog->IsVisible());
    if (m_pSaveDialog != nullptr && m_pReplaceDialog != nullptr)
        m_pSaveDialog->SetEnabled(!m_pReplaceDialog->IsVisible());
    return 1;
}

int ShowResultScene::Leave() {
    LeaveFrame();
    m_sceneSprites.Clear();
    m_pResultDialog = nullptr;
    m_pResultBox = nullptr;
    m_pSaveDialog = nullptr;
    m_pReplaceDialog = nullptr;
    return 1;
}

int ShowResultScene::Update(float fElapsedTime, int /*paused*/) {
    UpdateFrame(fElapsedTime);
    UpdateResultText();
    return 1;
}

bool ShowResultScene::CopyStageFile(bool failIfExists, String* destination, int* pError) const {
    const String source = FindStageFile();
    if (source.IsEmpty()) {
        *pError = ENOENT;
        return false;
    }
    *destination = MakeReplayPath(GetTypedName());
    // A name that is not one file name has no path: refused like any copy
    // the file system refuses.
    if (destination->IsEmpty()) {
        *pError = EINVAL;
        return false;
    }
    if (platform::CopyFile(source.GetData(), destination->GetData(), failIfExists))
        return true;
    *pError = platform::LastFileError();
    return false;
}

void ShowResultScene::LogFailedCopy(const String& destination, int error) const {
    ReportSaveFailure(destination.IsEmpty() ? GetTypedName() : destination, error, SaveNotice::kLogOnly);
}

void ShowResultScene::Save() {
    String destination;
    int error = 0;
    if (FindStageFile().IsEmpty())
        return;
    if (CopyStageFile(true, &destination, &error)) {
        m_pSaveDialog->SetVisible(0);
        StartLeaving();
        return;
    }
    // Only a replay this visit listed may be replaced; anything else the
    // copy refused leaves the save dialog open.
    if (!destination.IsEmpty() && m_replays.IsListed(destination))
        m_pReplaceDialog->SetVisible(1);
    else
        LogFailedCopy(destination, error);
}

void ShowResultScene::Replace() {
    String destination;
    int error = 0;
    if (!CopyStageFile(false, &destination, &error)) {
        LogFailedCopy(destination, error);
        return;
    }
    m_pSaveDialog->SetVisible(0);
    m_pReplaceDialog->SetVisible(0);
    StartLeaving();
}

int ShowResultScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    const bool handled = nId == kOkId || nId == kSaveReplayId || nId == kCancelSaveId || nId == 1 ||
                         nId == kSaveId || nId == kReplaceId || nId == kCancelReplaceId;
    if (handled && nCode == MouseEnter)
        PlayHoverSound();
    if (nCode == ListSelect && nId == 1) {
        PlayClickSound();
        OnReplaySelected(kDetailsUpperY, kDetailsLowerY);
    } else if (nCode == ButtonClick && handled && m_pSaveDialog != nullptr) {
        PlayClickSound();
        switch (nId) {
        case kOkId:
            StartLeaving();
            break;
        case kSaveReplayId:
            m_pSaveDialog->SetVisible(1);
            break;
        case kCancelSaveId:
            m_pSaveDialog->SetVisible(0);
            break;
        case kSaveId:
            Save();
            break;
        case kReplaceId:
            Replace();
            break;
        case kCancelReplaceId:
            m_pReplaceDialog->SetVisible(0);
            break;
        default:
            break;
        }
    }
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}
