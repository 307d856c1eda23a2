#include "scenes/SelectProfileScene.h"

#include "engine/app/ShareData.h"
#include "engine/core/FileRights.h"
#include "engine/core/Log.h"
#include "engine/core/SaveFailures.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/SpriteAnim.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/ListBox.h"
#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "scenes/PlayerFolders.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr const char* kSpritesPath = "data\\SelectProfile.kan";
constexpr const char* kListSpritesPath = "data\\SelectProfileList.kan";
constexpr const char* kMainMenu = "SCENE_MAIN_MENU";

constexpr const char* kPleaseSelect = "DIALOG_SMALL_PLEASE_SEL";
constexpr const char* kAreYouSure = "DIALOG_SMALL_ARE_U_DEL";
constexpr const char* kDuplicate = "DIALOG_SMALL_DUPLICATE_PLAY";
constexpr const char* kEnterName = "DIALOG_SMALL_PL_ENTER_NAME";

// The name boxes' kit fonts on their pale fields: a black shadow (and
// caret), blue text, white while disabled on the slate field.
constexpr int kNameShadowFont = kGwkFontBlack, kNameTextFont = kGwkFontBlue, kNameDisabledFont = kGwkFontWhite;

void Show(Window* w, int on) {
    if (w == nullptr)
        return;
    w->SetEnabled(on);
    w->SetVisible(on);
}

void Enable(Window* w, int on) {
    if (w != nullptr)
        w->SetEnabled(on);
}

}  // namespace

SelectProfileScene::SelectProfileScene() = default;
SelectProfileScene::~SelectProfileScene() = default;

int SelectProfileScene::EnumerateProfiles() {
    player_folders::ListPlayerFolders(&m_aNames);
    return m_aNames.GetCount() > 0 ? 1 : 0;
}

void SelectProfileScene::CreateProfileFolder(const String& name, int createRoot) {
    // The player is not told (the list shows the new name all the same);
    // the log keeps the failure.
    if (createRoot && !platform::MakeFolder(player_folders::kProfileRoot))
        WriteLog(String("Can't create the folder ") + player_folders::kProfileRoot);
    const String path = player_folders::FolderPath(name);
    if (!platform::MakeFolder(path.GetData()))
        WriteLog(String("Can't create the folder ") + path);
}

int SelectProfileScene::DeleteProfileFolder(const String& name) {
    // Only a name that is one folder inside "profile" may be deleted.
    if (!IsPlayerName(name))
        return 0;
    const String path = player_folders::FolderPath(name);
    if (DeleteTree(path.GetData()) == 1)
        return 1;
    LogRemovalFailure(path, platform::LastFileError());
    return 0;
}

int SelectProfileScene::RenameProfileFolder(const String& from, const String& to) {
    if (!IsPlayerName(from) || !IsPlayerName(to))
        return 0;
    const String fromPath = player_folders::FolderPath(from), toPath = player_folders::FolderPath(to);
    if (platform::RenameNoReplace(fromPath.GetData(), toPath.GetData()))
        return 1;
    WriteLog(String("Can't rename the folder ") + fromPath + " to " + toPath);
    return 0;
}

int SelectProfileScene::IsDuplicateName(const String& name) const {
    const String wanted = name.Upper();
    for (int i = 0; i < m_aNames.GetCount(); ++i)
        if (m_aNames[i].Upper() == wanted)
            return 1;
    // An entry that is not listed (a read-only folder, a file, a link) holds
    // the name on disk all the same: its folder could never be made.
    return player_folders::EntryExists(name) ? 1 : 0;
}

void SelectProfileScene::RefreshButtons() {
    const int chosen = m_aNames.GetCount() > 0 && m_nSelection >= 0 ? 1 : 0;
    Enable(m_apMainButtons[1], chosen);
    Enable(m_apMainButtons[2], chosen);
    Enable(m_apMainButtons[3], chosen);
    int current = 0;
    GameShareData* share = GetShareData();
    if (share != nullptr && share->m_sPlayerName.GetLength() > 0)
        for (int i = 0; i < m_aNames.GetCount() && !current; ++i)
            current = m_aNames[i] == share->m_sPlayerName ? 1 : 0;
    Enable(m_apMainButtons[4], current);
    if (m_pList != nullptr)
        m_pList->SetSelectedIndex(m_aNames.GetCount() > 0 ? m_nSelection : -1);
}

void SelectProfileScene::ShowNameEntry(int show, int buttons, int context, const String& text) {
    m_nContext = context;
    Show(m_pNameDialog, show);
    Show(m_pNameEdit, show);
    if (m_pNameEdit != nullptr) {
        m_pNameEdit->SetText(text);
        // A press outside the box (Ok, Cancel, the main dialog's buttons)
        // took its focus away: the box the player is asked to type into
        // takes the keys again.
        if (show)
            m_pNameEdit->SetFocus(1);
    }
    if (show) {
        Show(m_apNameButtons[0], 1);
        Show(m_apNameButtons[1], buttons ? 1 : 0);
    } else {
        Show(m_apNameButtons[0], 0);
        Show(m_apNameButtons[1], 0);
    }
}

void SelectProfileScene::ShowMessage(int show, int kind, int context, int setContext) {
    if (setContext)
        m_nContext = context;
    Show(m_pMessageDialog, show);
    Show(m_apMessageButtons[0], show && kind == 0);
    Show(m_apMessageButtons[1], show && kind == 0);
    Show(m_apMessageButtons[2], show && kind == 1);
}

void SelectProfileScene::OpenMessage(const char* picture, int kind, int context, int setContext) {
    m_nReturnContext = m_nContext;
    m_sMessagePicture = picture;
    if (m_pMessageDialog != nullptr) {
        m_pMessageDialog->SetBackground(m_sprites.Find(picture));
        m_pMessageDialog->FitToImage();
    }
    ShowMessage(1, kind, context, setContext);
}

void SelectProfileScene::PreselectCurrentPlayer() {
    GameShareData* share = GetShareData();
    if (share == nullptr)
        return;
    for (int i = 0; i < m_aNames.GetCount(); ++i)
        if (m_aNames[i] == share->m_sPlayerName) {
            m_sChosenName = share->m_sPlayerName;
            ShowMainEdit(m_sChosenName);
            return;
        }
}

void SelectProfileScene::ShowMainEdit(const String& text) {
    if (m_pMainEdit != nullptr)
        m_pMainEdit->SetText(text);
}

void SelectProfileScene::BuildWidgets(int profilesExist) {
    const char* const posSprite = "DIALOG_SELPRO_POS";
    m_pMainDialog = AddImageDialogOnAnim(this, kMainDialogId, m_sprites, "DIALOG",
                                         FindLayoutAnim(m_sprites, posSprite, "DLG_POS"));
    m_pMainDialog->SetDraggable(0);
    const StateSprites mainButtons[5] = {
        {"BUTTON_ADD_NORMAL", "BUTTON_ADD_OVER", "BUTTON_ADD_CLICK"},
        {"BUTTON_EDIT_NORMAL", "BUTTON_EDIT_OVER", "BUTTON_EDIT_CLICK"},
        {"BUTTON_DELETE_NORMAL", "BUTTON_DELETE_OVER", "BUTTON_DELETE_CLICK"},
        {"BUTTON_ACCEPT_NORMAL", "BUTTON_ACCEPT_OVER", "BUTTON_ACCEPT_CLICK"},
        {"BUTTON_CANCEL_NORMAL", "BUTTON_CANCEL_OVER", "BUTTON_CANCEL_CLICK"},
    };
    for (int i = 0; i < 5; ++i)
        m_apMainButtons[i] = AddImageButton(m_pMainDialog, kAddId + i, m_sprites, mainButtons[i],
                                            FindLayoutLayer(m_sprites, posSprite, "POS", 2 + i), PressOffset::kKit);

    m_pMainEdit = new ImageEditBox;
    m_pMainEdit->m_nId = kMainEditId;
    m_pMainEdit->SetNormalSprite(m_sprites.Find("EDIT"));
    m_pMainEdit->SetDisabledSprite(m_sprites.Find("EDIT_DIS"));
    m_pMainEdit->SetRectsFromFrames(FindLayoutLayer(m_sprites, "EDIT_SEL_PRO_POS", nullptr, 0),
                                    FindLayoutLayer(m_sprites, "EDIT_SEL_PRO_POS", nullptr, 1));
    m_pMainEdit->FitToImage();
    m_pMainEdit->SetTextColours(kNameShadowFont, kNameTextFont, kNameDisabledFont);
    m_pMainEdit->SetFocus(1);
    m_pMainDialog->AddChild(m_pMainEdit);

    m_pList = new ScrollListBox;
    m_pList->m_nId = kListId;
    m_pList->SetPositionFromFrame(FindLayoutLayer(m_listSprites, "POSITION", nullptr, 0));
    m_pList->SetSprites(&m_listSprites);
    m_pList->ApplyLayout();
    m_pList->GetList()->m_nItemHeight = 30;
    m_pList->SetTextColours(1, 2, 0);
    for (int i = 0; i < m_aNames.GetCount(); ++i)
        m_pList->AddItem(m_aNames[i], nullptr);
    m_pMainDialog->AddChild(m_pList);
    Show(m_pMainDialog, profilesExist);

    // Created in drawing order: the message is in front of the name dialog
    // (and is offered each click first) because it is the one to answer.
    const char* const smallPos = "DIALOG_SMALL_POS";
    const SpriteAnim* smallPlace = FindLayoutAnim(m_sprites, smallPos, "DLG_POS");
    m_pNameDialog = AddImageDialogOnAnim(this, kNameDialogId, m_sprites, "DIALOG_SMALL", smallPlace);
    m_pNameDialog->SetDraggable(0);
    Label* label = new Label;
    label->m_nId = kNameLabelId;
    label->SetRectFromFrame(FindLayoutLayer(m_sprites, smallPos, "POS", 5));
    label->SetTextColours(1, 2, 0);
    label->SetText("Insert your name.");
    m_pNameDialog->AddChild(label);
    m_apNameButtons[0] = AddImageButton(m_pNameDialog, kNameOkId, m_sprites,
                                        {"BUTTON_OK_NORMAL", "BUTTON_OK_OVER", "BUTTON_OK_CLICK"},
                                        FindLayoutLayer(m_sprites, smallPos, "POS", 2), PressOffset::kKit);
    m_apNameButtons[1] = AddImageButton(
        m_pNameDialog, kNameCancelId, m_sprites,
        {"BUTTON_CANCEL_CONFIRM_NORMAL", "BUTTON_CANCEL_CONFIRM_OVER", "BUTTON_CANCEL_CONFIRM_CLICK"},
        FindLayoutLayer(m_sprites, smallPos, "POS", 3), PressOffset::kKit);
    m_pNameEdit = new ImageEditBox;
    m_pNameEdit->m_nId = kNameEditId;
    m_pNameEdit->SetNormalSprite(m_sprites.Find("EDIT_SMALL"));
    m_pNameEdit->SetDisabledSprite(m_sprites.Find("EDIT_SMALL"));
    m_pNameEdit->SetRectsFromFrames(FindLayoutLayer(m_sprites, "EDIT_SMALL_POS", nullptr, 0),
                                    FindLayoutLayer(m_sprites, "EDIT_SMALL_POS", nullptr, 1));
    m_pNameEdit->FitToImage();
    m_pNameEdit->SetTextColours(kNameShadowFont, kNameTextFont, kNameDisabledFont);
    m_pNameEdit->SetFocus(1);
    m_pNameDialog->AddChild(m_pNameEdit);
    ShowNameEntry(profilesExist ? 0 : 1, 0, m_nContext, String());

    m_pMessageDialog = AddImageDialogOnAnim(this, kMessageDialogId, m_sprites, "DIALOG_SMALL", smallPlace);
    m_pMessageDialog->SetDraggable(0);
    const StateSprites messageButtons[3] = {
        {"BUTTON_YES_NORMAL", "BUTTON_YES_OVER", "BUTTON_YES_CLICK"},
        {"BUTTON_NO_NORMAL", "BUTTON_NO_OVER", "BUTTON_NO_CLICK"},
        {"BUTTON_OK_NORMAL", "BUTTON_OK_OVER", "BUTTON_OK_CLICK"},
    };
    const int messageLayers[3] = {2, 3, 1};
    for (int i = 0; i < 3; ++i)
        m_apMessageButtons[i] = AddImageButton(m_pMessageDialog, kYesId + i, m_sprites, messageButtons[i],
                                               FindLayoutLayer(m_sprites, smallPos, "POS", messageLayers[i]),
                                               PressOffset::kKit);
    ShowMessage(0, 1, 0, 0);
}

int SelectProfileScene::Enter() {
    m_fClock = 0.0f;
    m_vCursor = GetKeptCursor();
    m_sChosenName = String();
    m_nSelection = -1;
    LoadCollection(&m_sprites, kSpritesPath);
    LoadCollection(&m_listSprites, kListSpritesPath);
    m_cursor.Load(SceneCursor::kCursorFile, GetImageCache());

    const int profilesExist = EnumerateProfiles();
    m_nContext = profilesExist ? kContextIdle : kContextFirstRun;
    m_nReturnContext = m_nContext;
    m_sMessagePicture = String();
    BuildWidgets(profilesExist);

    GameShareData* share = GetShareData();
    if (share != nullptr && share->m_sPlayerName.GetLength() > 0)
        PreselectCurrentPlayer();
    m_cursor.SetAnim(0);
    PlayMusic(0);
    return 1;
}

int SelectProfileScene::Leave() {
    StopMusic();
    m_sprites.Clear();
    m_listSprites.Clear();
    m_cursor.Release();
    DeleteChildren();
    m_pMainDialog = m_pNameDialog = m_pMessageDialog = nullptr;
    m_pMainEdit = m_pNameEdit = nullptr;
    m_pList = nullptr;
    for (ImageButton*& b : m_apMainButtons) b = nullptr;
    for (ImageButton*& b : m_apMessageButtons) b = nullptr;
    for (ImageButton*& b : m_apNameButtons) b = nullptr;
    m_aNames.Free();
    SetKeptCursor(m_vCursor);
    return 1;
}

int SelectProfileScene::Update(float fElapsedTime, int /*bPaused*/) {
    ProcessWidgets(fElapsedTime);
    TakePointer(&m_vCursor, kTakeMoveDownUp);
    m_fClock += fElapsedTime;
    return 1;
}

int SelectProfileScene::Render() {
    Gf2D* gf2d = GetDevice();
    if (gf2d == nullptr)
        return 1;
    if (const Sprite* bg = m_sprites.Find("BG1"))
        if (const SpriteAnim* a = bg->GetAnim(0))
            a->Draw(gf2d, Vec2(0.0f, 0.0f), m_fClock * 2.0f);
    DrawWidgets();
    m_cursor.Draw(gf2d, m_vCursor, m_fClock);
    return 1;
}

bool SelectProfileScene::IsHandledButton(int nId) {
    return (nId >= kAddId && nId <= kCancelId) || (nId >= kYesId && nId <= kMessageOkId) || nId == kNameOkId ||
           nId == kNameCancelId;
}

void SelectProfileScene::OnYes() {
    GameShareData* share = GetShareData();
    if (m_nSelection >= 0 && m_nSelection < m_aNames.GetCount()) {
        const String deleted = m_aNames[m_nSelection];
        // A folder that would not go stays on disk, so its name stays
        // listed and nothing else changes.
        if (!DeleteProfileFolder(deleted))
            return;
        m_aNames.RemoveRange(m_nSelection, 1);
        if (m_pList != nullptr)
            m_pList->RemoveItem(m_nSelection);
        m_nSelection = 0;
        if (m_aNames.GetCount() > 0) {
            m_sChosenName = m_aNames[0];
            ShowMainEdit(m_sChosenName);
            if (share != nullptr) {
                share->m_sPlayerName = m_aNames[0];
                share->SavePlayerName();
            }
        } else if (share != nullptr && deleted == share->m_sPlayerName) {
            platform::DeleteFile(player_folders::kPlayerNameFile);
        }
        RefreshButtons();
    }
}

void SelectProfileScene::OnNameOk() {
    const String text = m_pNameEdit != nullptr ? m_pNameEdit->GetText() : String();
    GameShareData* share = GetShareData();
    // The name becomes a folder inside "profile": it must be one folder name.
    if (!player_folders::IsAllowedNewName(text)) {
        OpenMessage(kEnterName, 1, 0, 0);
        Enable(m_pNameDialog, 0);
        return;
    }
    switch (m_nContext) {
        case kContextFirstRun:
            // Nothing is listed, but an entry on disk may hold the name.
            if (IsDuplicateName(text)) {
                OpenMessage(kDuplicate, 1, kContextMessage, 1);
                Enable(m_pNameDialog, 0);
                break;
            }
            m_sChosenName = text;
            m_aNames.Add(text);
            for (int i = m_aNames.GetCount() - 1; i > 0; --i)
                m_aNames[i] = m_aNames[i - 1];
            m_aNames[0] = text;
            m_nSelection = 0;
            Show(m_pNameDialog, 0);
            CreateProfileFolder(text, 1);
            if (m_pList != nullptr)
                m_pList->InsertItem(text, 0, nullptr);
            ShowMainEdit(text);
            ShowNameEntry(0, 0, kContextNone, String());
            Enable(m_pMainDialog, 1);
            if (share != nullptr) {
                share->m_sPlayerName = text;
                share->SavePlayerName();
            }
            m_sNextName = kMainMenu;
            break;
        case kContextAdd:
            if (IsDuplicateName(text)) {
                OpenMessage(kDuplicate, 1, kContextMessage, 1);
                Enable(m_pNameDialog, 0);
                break;
            }
            m_sChosenName = text;
            m_aNames.Add(text);
            m_nSelection = m_aNames.GetCount() - 1;
            Show(m_pNameDialog, 0);
            CreateProfileFolder(text, 1);
            if (m_pList != nullptr)
                m_pList->AddItem(text, nullptr);
            ShowMainEdit(text);
            Enable(m_pMainDialog, 1);
            Enable(m_pNameEdit, 0);
            break;
        case kContextRename:
            if (IsDuplicateName(text) && !(text == m_sChosenName)) {
                OpenMessage(kDuplicate, 1, kContextMessage, 1);
                Enable(m_pNameDialog, 0);
                break;
            }
            if (m_nSelection >= 0 && m_nSelection < m_aNames.GetCount()) {
                if (!(text == m_sChosenName))
                    RenameProfileFolder(m_sChosenName, text);
                m_sChosenName = text;
                m_aNames[m_nSelection] = text;
                ShowMainEdit(text);
                if (m_pList != nullptr)
                    m_pList->ItemText(m_nSelection) = text;
            }
            Show(m_pNameDialog, 0);
            ShowNameEntry(0, 0, kContextNone, String());
            Enable(m_pMainDialog, 1);
            break;
        default:
            break;
    }
}

int SelectProfileScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    const bool button = IsHandledButton(nId);
    if (button && nCode == MouseEnter)
        PlayHoverSound();
    GameShareData* share = GetShareData();
    if (nId == kListId && nCode == ListSelect && m_pList != nullptr) {
        m_nSelection = m_pList->SelectedIndex();
        if (m_nSelection >= 0) {
            m_sChosenName = m_pList->ItemText(m_nSelection);
            ShowMainEdit(m_sChosenName);
        }
    } else if (button && nCode == ButtonClick) {
        PlayClickSound();
        switch (nId) {
            case kAddId:
                ShowNameEntry(1, 1, kContextAdd, String());
                Enable(m_pMainDialog, 0);
                break;
            case kRenameId:
                if (m_nSelection >= 0 && m_nSelection < m_aNames.GetCount())
                    ShowNameEntry(1, 1, kContextRename, m_aNames[m_nSelection]);
                else
                    OpenMessage(kPleaseSelect, 1, kContextMessage, 1);
                Enable(m_pMainDialog, 0);
                break;
            case kDeleteId:
                if (m_nSelection >= 0 && m_nSelection < m_aNames.GetCount()) {
                    OpenMessage(kAreYouSure, 0, kContextDelete, 1);
                    Enable(m_pMainDialog, 0);
                }
                break;
            case kAcceptId:
                Show(m_pMainDialog, 0);
                for (ImageButton* b : m_apMainButtons) Show(b, 0);
                m_nSelection = -1;
                if (share != nullptr) {
                    share->m_sPlayerName = m_sChosenName;
                    share->SavePlayerName();
                }
                m_sNextName = kMainMenu;
                break;
            case kCancelId:
                Show(m_pMainDialog, 0);
                for (ImageButton* b : m_apMainButtons) Show(b, 0);
                m_sNextName = kMainMenu;
                break;
            case kYesId:
                if (m_nContext == kContextDelete)
                    OnYes();
                ShowMessage(0, 0, 0, 0);
                m_nContext = m_nReturnContext;
                Enable(m_pMainDialog, 1);
                break;
            case kNoId:
                ShowMessage(0, 0, 0, 0);
                m_nContext = m_nReturnContext;
                Enable(m_pMainDialog, 1);
                break;
            case kMessageOkId:
                ShowMessage(0, 0, 0, 0);
                m_nContext = m_nReturnContext;
                Enable(m_apNameButtons[0], 1);
                if (m_pNameDialog != nullptr && m_pNameDialog->IsVisible()) {
                    Enable(m_pNameEdit, 1);
                    Enable(m_pNameDialog, 1);
                    // The press on the name dialog's Ok took the box's focus.
                    if (m_pNameEdit != nullptr)
                        m_pNameEdit->SetFocus(1);
                } else {
                    Enable(m_pMainDialog, 1);
                }
                break;
            case kNameCancelId:
                ShowNameEntry(0, 0, kContextNone, String());
                Enable(m_pMainDialog, 1);
                break;
            case kNameOkId:
                OnNameOk();
                break;
            default:
                break;
        }
    }
    m_cursor.TrackEvent(nId, button);
    RefreshButtons();
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}
