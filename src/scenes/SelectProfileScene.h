// "SCENE_SELECT_PROFILE": lists the player profiles (one folder each inside
// "profile") and lets the player add, rename, delete and choose one; the
// chosen name becomes the current player and is saved in "nplay.dat". With
// no profile at all it asks for a first name and goes on to the main menu.
#pragma once

#include "engine/core/String.h"
#include "engine/core/StringArray.h"
#include "engine/sprite/SpriteCollection.h"
#include "scenes/SceneCursor.h"
#include "scenes/SceneFrame.h"

class ImageButton;
class ImageDialog;
class ImageEditBox;
class Label;
class ScrollListBox;

class SelectProfileScene : public FrontEndScene {
public:
    static constexpr const char* kSceneName = "SCENE_SELECT_PROFILE";

    // What the name entry or the message dialog is doing.
    enum Context {
        kContextNone = -1,
        kContextFirstRun = 0,
        kContextRename = 1,
        kContextAdd = 2,
        kContextDelete = 3,
        kContextMessage = 4,
        kContextIdle = 5,
    };
    enum ControlId {
        kMainDialogId = 0x10001,
        kMessageDialogId = 0x10002,
        kNameDialogId = 0x10003,
        kMainEditId = 0x30001,
        kNameEditId = 0x30002,
        kAddId = 0x40001,
        kRenameId = 0x40002,
        kDeleteId = 0x40003,
        kAcceptId = 0x40004,
        kCancelId = 0x40005,
        kListId = 0x40012,
        kYesId = 0x50001,
        kNoId = 0x50002,
        kMessageOkId = 0x50003,
        kNameOkId = 0x60001,
        kNameCancelId = 0x60002,
        kNameLabelId = 0x70001,
    };

    SelectProfileScene();
    ~SelectProfileScene() override;

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // names := the player folders in listing order (the rule of
    // PlayerFolders.h, shared with the title). Without a readable "profile"
    // the log says so and the list is empty. 1 when there is at least one.
    int EnumerateProfiles();
    // Creates "profile" (when createRoot) and "profile\<name>"; a folder
    // that cannot be made is logged, and the scene goes on as if it were.
    static void CreateProfileFolder(const String& name, int createRoot);
    // Deletes "profile\<name>" with everything in it. 1 on success; a
    // failure is logged with its reason.
    static int DeleteProfileFolder(const String& name);
    // Renames "profile\<from>" to "profile\<to>" without replacing anything;
    // a failure is logged. 1 on success.
    static int RenameProfileFolder(const String& from, const String& to);
    // 1 when a listed name, or any entry of "profile" on disk (a folder that
    // is not listed, a file, a link), equals `name` with a-z upper-cased on
    // both sides.
    int IsDuplicateName(const String& name) const;
    void RefreshButtons();
    void ShowNameEntry(int show, int buttons, int context, const String& text);
    void ShowMessage(int show, int kind, int context, int setContext);
    void PreselectCurrentPlayer();

    // For tests and the shots.
    const StringArray& GetNames() const { return m_aNames; }
    int GetSelection() const { return m_nSelection; }
    const String& GetChosenName() const { return m_sChosenName; }
    int GetContext() const { return m_nContext; }
    int GetCursorAnim() const { return m_cursor.GetAnim(); }
    ImageDialog* GetMainDialog() const { return m_pMainDialog; }
    ImageDialog* GetNameDialog() const { return m_pNameDialog; }
    ImageDialog* GetMessageDialog() const { return m_pMessageDialog; }
    ImageEditBox* GetMainEdit() const { return m_pMainEdit; }
    ImageEditBox* GetNameEdit() const { return m_pNameEdit; }
    ScrollListBox* GetList() const { return m_pList; }
    // The main dialog's buttons (Add, Rename, Delete, Accept, Cancel), the
    // message's (Yes, No, Ok) and the name dialog's (Ok, Cancel).
    ImageButton* GetMainButton(int i) const { return m_apMainButtons[i]; }
    ImageButton* GetMessageButton(int i) const { return m_apMessageButtons[i]; }
    ImageButton* GetNameButton(int i) const { return m_apNameButtons[i]; }
    // The message picture shown last ("" before any).
    const String& GetMessagePicture() const { return m_sMessagePicture; }

private:
    void BuildWidgets(int profilesExist);
    // The message dialog with `picture` as its background; the context to
    // return to is the current one.
    void OpenMessage(const char* picture, int kind, int context, int setContext);
    void ShowMainEdit(const String& text);
    void OnNameOk();
    void OnYes();
    static bool IsHandledButton(int nId);

    StringArray m_aNames;
    int m_nSelection = -1;
    String m_sChosenName;
    int m_nContext = kContextNone;
    int m_nReturnContext = kContextNone;
    String m_sMessagePicture;

    float m_fClock = 0.0f;
    Vec2 m_vCursor;
    SceneCursor m_cursor;
    SpriteCollection m_sprites;      // "data\SelectProfile.kan"
    SpriteCollection m_listSprites;  // "data\SelectProfileList.kan"

    ImageDialog* m_pMainDialog = nullptr;
    ImageDialog* m_pNameDialog = nullptr;
    ImageDialog* m_pMessageDialog = nullptr;
    ImageEditBox* m_pMainEdit = nullptr;
    ImageEditBox* m_pNameEdit = nullptr;
    ScrollListBox* m_pList = nullptr;
    ImageButton* m_apMainButtons[5] = {};
    ImageButton* m_apMessageButtons[3] = {};
    ImageButton* m_apNameButtons[2] = {};
};
