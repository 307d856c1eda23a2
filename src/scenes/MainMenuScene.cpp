/*
 * Builds and runs the main menu scene. Enter loads the scene's sprite collection and cursor, then
 * builds four widget groups from its layout layers: the menu dialog with the greeting and buttons,
 * and three hidden groups (the play panel, the exit dialog and the continue dialog). OnEvent opens
 * and closes these groups by switching their visibility and enabled state, so the group underneath
 * takes no clicks while another is open. Choices that leave the scene go through the shared fade,
 * which carries the name of the next scene. Each play entry's id is kPlayEntryBase plus its entry
 * number, and OnEvent turns that back into a game mode, stores it in the shared data, and only
 * then checks for a saved game.
 */
#include "scenes/MainMenuScene.h"

#include "engine/app/ShareData.h"
#include "engine/core/FileStream.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "play/GameProgress.h"
#include "platform/Files.h"
#include "scenes/SceneWidgets.h"

namespace {

// One main-menu button: its control id, the index of the layout layer that places it, and its
// normal, hover and pressed sprite names.
struct MenuButton {
    int id;
    int layer;  // of "MENU"/"POS"
    StateSprites sprites;
};

// Layer 0 of "MENU"/"POS" places the greeting, so the buttons use higher layers. The buttons are
// added to the menu dialog in this table's order.
const MenuButton kMenuButtons[] = {
    {MainMenuScene::kHighScores, 1,
     {"BUTTON_HIGH_SCORE_NORMAL", "BUTTON_HIGH_SCORE_OVER", "BUTTON_HIGH_SCORE_CLICK"}},
    {MainMenuScene::kOptions, 2, {"BUTTON_OPTION_NORMAL", "BUTTON_OPTION_OVER", "BUTTON_OPTION_CLICK"}},
    {MainMenuScene::kChangePlayer, 3, {"BUTTON_CHANGE_NORMAL", "BUTTON_CHANGE_OVER", "BUTTON_CHANGE_CLICK"}},
    {MainMenuScene::kExit, 4, {"BUTTON_EXIT_NORMAL", "BUTTON_EXIT_OVER", "BUTTON_EXIT_CLICK"}},
    {MainMenuScene::kExtraMoney, 7, {"BUTTON_EXTRA_NORMAL", "BUTTON_EXTRA_OVER", "BUTTON_EXTRA_CLICK"}},
    {MainMenuScene::kPlay, 6, {"BUTTON_PLAYGAME_NORMAL", "BUTTON_PLAYGAME_OVER", "BUTTON_PLAYGAME_CLICK"}},
};

// Shown in the continue dialog, where the CR-LF pairs split it into three lines.
const char kContinueQuestion[] =
    "Continue your last game? If you don't\r\nyour saved game will be lost or back\r\nto game menu.";

}  // namespace

// The fixed ids of the scene's own widgets count, plus the play entries; captions and unknown ids
// fall through to the base handler untouched.
bool MainMenuScene::IsHandled(int nId) const {
    switch (nId) {
        case kHighScores:
        case kOptions:
        case kChangePlayer:
        case kExtraMoney:
        case kExit:
        case kExitYes:
        case kExitNo:
        case kPlay:
        case kPlayBack:
        case kContinue:
        case kNewGame:
        case kContinueBack: return true;
        // Play-entry ids run from kPlayEntryBase + 1 to kPlayEntryBase + m_nPlayEntries. For
        // example, with 5 entries, kPlayEntryBase + 5 is handled and kPlayEntryBase + 6 is not.
        // Before BuildPlayPanel sets the count, the range is empty.
        default: return nId > kPlayEntryBase && nId <= kPlayEntryBase + m_nPlayEntries;
    }
}

// ---------------------------------------------------------------- building

void MainMenuScene::BuildMenuDialog() {
    // A non-draggable container covering the whole 640x480 screen; the greeting captions and the
    // menu buttons are its children.
    m_pMenuDialog = new Dialog;
    m_pMenuDialog->m_nId = kMenuDialog;
    m_pMenuDialog->SetBackground(m_sprites.Find("DIALOG_EMPTY"));
    m_pMenuDialog->SetPosition(Vec2(0.0f, 0.0f));
    m_pMenuDialog->SetSize(Vec2(640.0f, 480.0f));
    m_pMenuDialog->SetDraggable(0);
    AddChild(m_pMenuDialog);

    Rect greeting;
    // When this layer is missing, the two captions keep their default position and size.
    const bool hasGreeting = LayerBounds(FindLayoutLayer(m_sprites, "MENU", "POS", 0), &greeting);
    const GameShareData* share = GetShareData();
    for (int line = 0; line < 2; ++line) {
        SceneImageButton* text = new SceneImageButton;
        // The captions take ids 0 and 1, which IsHandled rejects, so they get no hover sound or
        // cursor change.
        text->m_nId = line;
        if (hasGreeting) {
            text->SetPosition(Vec2(static_cast<float>(greeting.left), static_cast<float>(greeting.top + 22 * line)));
            text->SetSize(Vec2(static_cast<float>(greeting.Width()), static_cast<float>(greeting.Height())));
        }
        // Without shared data, the name line stays empty.
        String caption = line == 0 ? String("Welcome") : (share != nullptr ? share->m_sPlayerName : String());
        // The name comes from "nplay.dat", which an older build may have
        // written with a name wider than the box: it is shown by its start
        // and end around "...", between whole letters, leaving a column left
        // and two right for the caption's black copies; the box clips it too.
        if (line == 1 && hasGreeting && GetGwkFont(kGwkFontWhite) != nullptr)
            caption = GetGwkFont(kGwkFontWhite)->ShortenToWidth(caption, static_cast<int>(text->GetSize().x) - 3);
        text->SetText(caption);
        text->SetEnabled(0);
        text->SetAlignment(AlignCentre);
        if (line == 1)
            text->SetCaptionClipped(1);
        m_pMenuDialog->AddChild(text);
    }
    // Each button is placed by its own layer of "MENU"/"POS" and uses the menu press offset.
    for (const MenuButton& b : kMenuButtons)
        AddImageButton(m_pMenuDialog, b.id, m_sprites, b.sprites, FindLayoutLayer(m_sprites, "MENU", "POS", b.layer),
                       PressOffset::kMenu);
}

void MainMenuScene::BuildPlayPanel() {
    // The panel is placed by the last layer of its own "DLG_PLAYGAME" sprite and starts hidden
    // until kPlay shows it.
    m_pPlayPanel = AddImageDialog(this, kPlayPanel, m_sprites, "DLG_PLAYGAME",
                                  FindLastLayer(m_sprites, "DLG_PLAYGAME", "POS"));
    m_pPlayPanel->SetDraggable(0);
    m_pPlayPanel->SetVisible(0);
    AddImageButton(m_pPlayPanel, kPlayBack, m_sprites,
                   {"BUTTON_PLAY_BACK_NORMAL", "BUTTON_PLAY_BACK_OVER", "BUTTON_PLAY_BACK_CLICK"},
                   FindLayoutLayer(m_sprites, "MENU", "PLAYGAME_POS", 0), PressOffset::kMenu);
    const SpriteAnim* places = FindLayoutAnim(m_sprites, "MENU", "PLAYGAME_POS");
    const int layers = places != nullptr ? places->GetLayerCount() : 0;
    // Layer 0 places the back button, and entries take layers 1 to n - 2. The count is clamped to
    // 0..kLastPlayEntry: 7 layers give 5 entries, 9 layers still give 5, and 1 layer gives 0.
    m_nPlayEntries = layers - 2 < 0 ? 0 : (layers - 2 > kLastPlayEntry ? kLastPlayEntry : layers - 2);
    for (int i = 1; i <= m_nPlayEntries; ++i) {
        // Entry i uses the "BUTTON_PLAY_MODE<i>" sprites and id kPlayEntryBase + i. OnEvent maps
        // this to mode i - 1, so entry 1 is mode 0.
        const String base = String("BUTTON_PLAY_MODE") + String::FromInt(i, 10);
        const String normal = base + "_NORMAL", over = base + "_OVER", click = base + "_CLICK";
        // places is not null here, because a missing animation gives 0 layers and so the loop
        // never runs.
        AddImageButton(m_pPlayPanel, kPlayEntryBase + i, m_sprites, {normal.GetData(), over.GetData(), click.GetData()},
                       places->GetLayer(i), PressOffset::kMenu);
    }
}

void MainMenuScene::BuildContinueDialog() {
    // Created without a place, then placed from the sprite's own animation below.
    m_pContinueDialog = AddImageDialog(this, kContinueDialog, m_sprites, "DIALOG", nullptr);
    // "DIALOG" places itself with the last layer of its animation 1.
    const Sprite* dialog = m_sprites.Find("DIALOG");
    const SpriteAnim* place = dialog != nullptr ? dialog->GetAnim(1) : nullptr;
    // When "DIALOG" or its animation 1 is missing, the dialog is not repositioned.
    if (place != nullptr)
        m_pContinueDialog->SetPositionFromFrame(place->GetLayer(place->GetLayerCount() - 1));
    m_pContinueDialog->SetVisible(0);
    // Continue, New, Back and the question text take layers 0 to 3 of "POSITION", in that order.
    AddImageButton(m_pContinueDialog, kContinue, m_sprites, {"NORMAL_CONTINUE", "HILIGHT_CONTINUE", "PRESS_CONTINUE"},
                   FindLayoutLayer(m_sprites, "POSITION", nullptr, 0), PressOffset::kKit, "Continue");
    AddImageButton(m_pContinueDialog, kNewGame, m_sprites, {"NORMAL_NEWGAME", "HILIGHT_NEWGAME", "PRESS_NEWGAME"},
                   FindLayoutLayer(m_sprites, "POSITION", nullptr, 1), PressOffset::kKit, "New");
    AddImageButton(m_pContinueDialog, kContinueBack, m_sprites, {"NORMAL_EXIT", "HILIGHT_EXIT", "PRESS_EXIT"},
                   FindLayoutLayer(m_sprites, "POSITION", nullptr, 2), PressOffset::kKit, "Back");
    Label* text = new Label;
    text->m_nId = kContinueText;
    text->SetRectFromFrame(FindLayoutLayer(m_sprites, "POSITION", nullptr, 3));
    text->SetText(kContinueQuestion);
    text->SetAlignment(5);
    text->SetTextColours(1, 2, 0);
    m_pContinueDialog->AddChild(text);
}

void MainMenuScene::BuildExitDialog() {
    // Yes and No take layers 0 and 1 of "DIALOG_SMALL_POS"/"POS".
    m_pExitDialog = AddImageDialogOnAnim(this, kExitDialog, m_sprites, "DIALOG_SMALL",
                                         FindLayoutAnim(m_sprites, "DIALOG_SMALL_POS", "DLG_POS"));
    m_pExitDialog->SetVisible(0);
    AddImageButton(m_pExitDialog, kExitYes, m_sprites, {"BUTTON_YES_NORMAL", "BUTTON_YES_OVER", "BUTTON_YES_CLICK"},
                   FindLayoutLayer(m_sprites, "DIALOG_SMALL_POS", "POS", 0), PressOffset::kKit, "Yes");
    AddImageButton(m_pExitDialog, kExitNo, m_sprites, {"BUTTON_NO_NORMAL", "BUTTON_NO_OVER", "BUTTON_NO_CLICK"},
                   FindLayoutLayer(m_sprites, "DIALOG_SMALL_POS", "POS", 1), PressOffset::kKit, "No");
}

// ---------------------------------------------------------------- the scene

int MainMenuScene::Enter() {
    // Order matters here. The collection must be loaded before Bind and before the Build methods
    // look up sprites. BuildPlayPanel sets m_nPlayEntries, which IsHandled reads on every event.
    m_fade.Start();
    // Starts from the pointer position the previous scene kept; Leave passes it on the same way.
    m_vCursor = GetKeptCursor();
    LoadCollection(&m_sprites, kSpritesPath);
    m_cursor.Load(SceneCursor::kCursorFile, GetImageCache());
    m_fade.Bind(m_sprites);
    m_pBackground = m_sprites.Find("BG1");
    m_pExitQuestion = m_sprites.Find("DIALOG_SMALL");
    BuildMenuDialog();
    BuildPlayPanel();
    BuildExitDialog();
    BuildContinueDialog();
    m_cursor.SetAnim(0);
    PlayMusic(kMusicTrack);
    return 1;
}

// DeleteChildren frees every widget added to the scene. The dialog pointers are cleared right
// after it, and the sprites are cleared only once the widgets that use them are gone.
int MainMenuScene::Leave() {
    StopMusic();
    m_fade.Unbind();
    m_pBackground = nullptr;
    m_pExitQuestion = nullptr;
    DeleteChildren();
    m_pMenuDialog = nullptr;
    m_pPlayPanel = nullptr;
    m_pContinueDialog = nullptr;
    m_pExitDialog = nullptr;
    m_sprites.Clear();
    m_cursor.Release();
    SetKeptCursor(m_vCursor);
    return 1;
}

int MainMenuScene::Update(float fElapsedTime, int) {
    // The controls stay live during both fades.
    ProcessWidgets(fElapsedTime);
    if (m_fade.IsRunning())
        TakePointer(&m_vCursor, kTakeMoveDownUp);
    // Advanced after the widgets, so a click that starts a fade-out in this frame reaches the fade
    // in the same update.
    m_fade.Advance(fElapsedTime, this);
    return 1;
}

int MainMenuScene::Render() {
    Gf2D* gf2d = GetDevice();
    // When DrawFade has drawn the frame itself, nothing else is drawn.
    if (gf2d == nullptr || m_fade.DrawFade(gf2d))
        return 1;
    if (m_pBackground != nullptr)
        m_pBackground->DrawAnim(gf2d, 0, Vec2(0.0f, 0.0f), 2.0f * m_fade.GetClock());
    DrawWidgets();
    m_cursor.Draw(gf2d, m_vCursor, m_fade.GetClock());
    return 1;
}

int MainMenuScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    // Every event updates the cursor's tracking first. Ids the scene does not handle, and handled
    // ids with any code other than a click, go straight to the base handler.
    const bool handled = IsHandled(nId);
    m_cursor.TrackEvent(nId, handled);
    if (handled && nCode == MouseEnter)
        PlayHoverSound();
    if (!handled || nCode != ButtonClick)
        return FrontEndScene::OnEvent(nId, nCode, x, y);

    // Each click below either switches widget groups or starts a fade-out. The click sound plays
    // afterwards, except for the extra-money button.
    GameShareData* share = GetShareData();
    bool clickSound = true;
    switch (nId) {
        case kHighScores:
            LeaveTo("SCENE_HIGH_SCORE");
            if (share != nullptr)
                share->m_bHighScorePending = 0;
            break;
        case kOptions: LeaveTo("SCENE_OPTION"); break;
        case kChangePlayer: LeaveTo("SCENE_SELECT_PROFILE"); break;
        case kExtraMoney:
            LeaveTo("SCENE_EXTRAMONEY");
            clickSound = false;
            break;
        case kExit:
            // The exit dialog opens over a disabled menu. No undoes this, and Yes leaves with the
            // dialog hidden.
            m_pExitDialog->SetEnabled(1);
            m_pExitDialog->SetVisible(1);
            m_pMenuDialog->SetEnabled(0);
            break;
        case kExitYes:
            m_pExitDialog->SetEnabled(0);
            m_pExitDialog->SetVisible(0);
            if (share != nullptr)
                share->SavePlayerName();
            LeaveTo("Exit");  // no scene bears it: the program ends after the fade
            break;
        case kExitNo:
            m_pExitDialog->SetEnabled(0);
            m_pExitDialog->SetVisible(0);
            m_pMenuDialog->SetEnabled(1);
            break;
        case kPlay:
            // Only the menu is disabled here. The play panel keeps whatever enabled state it had,
            // which kContinueBack restores after the continue dialog.
            m_pMenuDialog->SetEnabled(0);
            m_pPlayPanel->SetVisible(1);
            break;
        case kPlayBack:
            m_pMenuDialog->SetEnabled(1);
            m_pPlayPanel->SetVisible(0);
            break;
        case kContinue:
            m_fade.BeginFadeOut();
            // Continuing keeps the mode's saved files; StartGame only sets the pending scene.
            StartGame(1, share != nullptr ? share->m_nGameMode : 0);
            break;
        case kNewGame:
            // For a new game, StartGame deletes the mode's in-progress files before the fade-out
            // begins.
            StartGame(0, share != nullptr ? share->m_nGameMode : 0);
            m_fade.BeginFadeOut();
            break;
        case kContinueBack:
            m_pContinueDialog->SetVisible(0);
            m_pPlayPanel->SetEnabled(1);
            break;
        default: {  // a play entry
            // Entry ids start at kPlayEntryBase + 1, so entry 1 is mode 0 and entry 5 is mode 4.
            const int mode = nId - kPlayEntryBase - 1;
            if (share != nullptr)
                share->m_nGameMode = mode;
            // Modes 0 to 2 with a readable saved game ask whether to continue, and the panel
            // underneath is disabled. Any other mode, or a mode with no save, starts as a new game
            // at once.
            if (HasSavedGame(mode)) {
                m_pContinueDialog->SetVisible(1);
                m_pPlayPanel->SetEnabled(0);
            } else {
                m_fade.BeginFadeOut();
                StartGame(0, mode);
            }
            break;
        }
    }
    if (clickSound)
        PlayClickSound();
    // Handled clicks also reach the base handler once the scene has acted on them.
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}

void MainMenuScene::StartGame(int bContinue, int nMode) {
    const GameShareData* share = GetShareData();
    const String profile = share != nullptr ? share->GetProfileFolder() : String();
    switch (nMode) {
        case 0:
        case 1:
        case 2:
            if (!bContinue) {
                // A new game: the stage in progress and its replay go; the
                // last finished stage stays.
                const String folder = GetModeFolder(nMode, profile);
                platform::DeleteFile((folder + "Current.Opt").GetData());
                platform::DeleteFile((folder + "Replay.Opt").GetData());
            }
            m_fade.SetPending("SCENE_UPGRADEOPTION");
            break;
        case 3: m_fade.SetPending("SCENE_LOAD_REPLAY"); break;
        case 4:
            // The hall of fame hides the play panel before its fade-out starts.
            if (m_pPlayPanel != nullptr)
                m_pPlayPanel->SetVisible(0);
            m_fade.SetPending("SCENE_HALL_OF_FAME");
            break;
        default: break;
    }
}

int MainMenuScene::HasSavedGame(int nMode) {
    if (nMode < 0 || nMode > 2)
        return 0;
    const GameShareData* share = GetShareData();
    const String folder = GetModeFolder(nMode, share != nullptr ? share->GetProfileFolder() : String());
    FileReader reader;
    // Only whether the file opens is tested; none of its content is read.
    if (!reader.Open(folder + "Current.Opt", kFileBufferSize))
        return 0;
    reader.Close();
    return 1;
}
