#include "scenes/HighScoreScene.h"

#include <algorithm>
#include <climits>

#include "engine/app/ShareData.h"
#include "engine/core/FormatThousands.h"
#include "engine/core/MathConstants.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/TextWatch.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr const char* kSpritesPath = "data\\high.kan";
constexpr const char* kFontMetrics = "GWK\\Data\\NL.kvf";
constexpr const char* kFontWhite = "GWK\\Data\\Font_NL_W.gif";
constexpr const char* kFontBlack = "GWK\\Data\\Font_NL_B.gif";
// Empty columns kept between a name (its shadow included) and its score.
constexpr int kNameScoreGap = 3;

const StateSprites kDialogButton = {"BTN_NORMAL", "BTN_HILIGHT", "BTN_PRESS"};

ImageButton* AddDialogButton(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                             const SpriteLayer* place, const char* caption) {
    ImageButton* b = AddImageButton(parent, nId, sprites, kDialogButton, place, PressOffset::kKit, caption);
    return b;
}

Label* AddLabel(WindowContainer* parent, int nId, const SpriteLayer* place, const char* text) {
    Label* label = new Label;
    label->m_nId = nId;
    label->SetRectFromFrame(place);
    label->SetTextColours(1, 2, 0);
    label->SetText(text);
    parent->AddChild(label);
    return label;
}

void Show(Window* w, int on) {
    if (w == nullptr)
        return;
    w->SetEnabled(on);
    w->SetVisible(on);
}

}  // namespace

HighScoreScene::HighScoreScene() = default;
HighScoreScene::~HighScoreScene() = default;

int HighScoreScene::LoadScores() { return m_tables.Load(kHighScoreFile); }

int HighScoreScene::SaveScores() { return m_tables.Save(kHighScoreFile); }

void HighScoreScene::ResetScores() {
    m_tables.Reset();
    m_nNewRow = -1;
}

int HighScoreScene::Qualifies(int mode) {
    GameShareData* share = GetShareData();
    if (share == nullptr || share->m_bHighScorePending == 0)
        return 0;
    const int row = m_tables.FindRow(mode, m_nNewScore);
    if (row < 0)
        return 0;
    m_nNewRow = row;
    return 1;
}

void HighScoreScene::InsertScore(int mode) {
    // The new row stays as Qualifies set it: after a reset (new row -1) the
    // entry still goes in at the first row it beats, but nothing blinks.
    m_tables.Insert(mode, m_nNewScore, m_sNewName);
}

void HighScoreScene::BuildWidgets() {
    m_pBack = AddImageButton(this, kBackId, m_sprites,
                             {"BUTTON_BACK_NORMAL", "BUTTON_BACK_OVER", "BUTTON_BACK_CLICK"},
                             FindLayoutLayer(m_sprites, "BUTTON_POS", "POS", 0), PressOffset::kMenu);
    m_pBack->SetSize(Vec2(108.0f, 38.0f));
    m_pReset = AddImageButton(this, kResetId, m_sprites,
                              {"BUTTON_SEND_NORMAL", "BUTTON_SEND_OVER", "BUTTON_SEND_CLICK"},
                              FindLayoutLayer(m_sprites, "BUTTON_POS", "POS", 1), PressOffset::kMenu);
    m_pReset->SetSize(Vec2(108.0f, 38.0f));
}

int HighScoreScene::Enter() {
    m_fClock = 0.0f;
    m_vCursor = GetKeptCursor();
    m_nNewRow = -1;
    m_bBlinking = 0;
    m_sNewName = String();
    LoadCollection(&m_sprites, kSpritesPath);
    m_cursor.Load(SceneCursor::kMouseCursor, GetImageCache());
    m_fontWhite.LoadFromFile(kFontMetrics);
    m_fontWhite.LoadImage(kFontWhite);
    m_fontBlack.LoadFromFile(kFontMetrics);
    m_fontBlack.LoadImage(kFontBlack);

    BuildWidgets();
    if (!LoadScores())
        ResetScores();

    GameShareData* share = GetShareData();
    m_nNewScore = share != nullptr ? share->m_nLastTotalScore : 0;
    const int mode = share != nullptr ? share->m_nGameMode : 0;

    m_pNameDialog = AddImageDialogOnAnim(this, kNameDialogId, m_sprites, "EDIT_NAME_DLG",
                                         FindLayoutAnim(m_sprites, "EDIT_NAME_POS", "DLG_POS"));
    AddDialogButton(m_pNameDialog, kNameOkId, m_sprites, FindLayoutLayer(m_sprites, "EDIT_NAME_POS", "POS", 1),
                    "Ok");
    m_pNameEdit = new ImageEditBox;
    m_pNameEdit->m_nId = kNameEditId;
    m_pNameEdit->SetNormalSprite(m_sprites.Find("EDIT"));
    m_pNameEdit->SetRectsFromFrames(FindLayoutLayer(m_sprites, "EDIT_POS", nullptr, 0),
                                    FindLayoutLayer(m_sprites, "EDIT_POS", nullptr, 1));
    m_pNameEdit->FitToImage();
    // Blue on the pale field, with the black shadow the caret shares.
    m_pNameEdit->SetTextColours(kGwkFontBlack, kGwkFontBlue, kGwkFontWhite);
    m_pNameEdit->SetFocus(1);
    m_pNameDialog->AddChild(m_pNameEdit);
    Label* nameLabel = AddLabel(m_pNameDialog, kNameLabelId, FindLayoutLayer(m_sprites, "EDIT_NAME_POS", nullptr, 2),
                                "Insert Your Name");
    nameLabel->SetAlignment(15);
    Show(m_pNameDialog, Qualifies(mode));

    m_pResetDialog = AddImageDialog(this, kResetDialogId, m_sprites, "DLG_CONFIRM",
                                    FindLayoutLayer(m_sprites, "DLG_POS", nullptr, 4));
    AddDialogButton(m_pResetDialog, kYesId, m_sprites, FindLayoutLayer(m_sprites, "DLG_POS", nullptr, 0), "Yes");
    AddDialogButton(m_pResetDialog, kNoId, m_sprites, FindLayoutLayer(m_sprites, "DLG_POS", nullptr, 1), "No");
    AddLabel(m_pResetDialog, kResetLabelId, FindLayoutLayer(m_sprites, "DLG_POS", nullptr, 2),
             "Do you want to reset score?");
    Show(m_pResetDialog, 0);

    PlayMusic(0);
    return 1;
}

int HighScoreScene::Leave() {
    StopMusic();
    m_sprites.Clear();
    m_cursor.Release();
    DeleteChildren();
    m_pBack = m_pReset = nullptr;
    m_pNameDialog = m_pResetDialog = nullptr;
    m_pNameEdit = nullptr;
    SetKeptCursor(m_vCursor);
    SaveScores();
    m_tables.classic.Clear();
    m_tables.shortGame.Clear();
    m_nNewRow = -1;
    return 1;
}

int HighScoreScene::Update(float fElapsedTime, int /*bPaused*/) {
    ProcessWidgets(fElapsedTime);
    TakePointer(&m_vCursor, kTakeMove);
    m_fClock += fElapsedTime;
    return 1;
}

int HighScoreScene::Render() {
    Gf2D* gf2d = GetDevice();
    if (gf2d == nullptr)
        return 1;
    if (const Sprite* bg = m_sprites.Find("BG1"))
        if (const SpriteAnim* a = bg->GetAnim(0))
            a->Draw(gf2d, Vec2(0.0f, 0.0f), m_fClock * 2.0f);
    DrawTables();
    DrawWidgets();
    m_cursor.Draw(gf2d, m_vCursor, m_fClock);
    return 1;
}

int HighScoreScene::IsRowShown(int mode, int row) const {
    const GameShareData* share = GetShareData();
    const int blinks = m_bBlinking && row == m_nNewRow && share != nullptr && share->m_nGameMode == mode;
    if (!blinks)
        return 1;
    return (static_cast<int>(2.0f * m_fClock) % 2) == 1 ? 1 : 0;
}

void HighScoreScene::DrawShadowedText(Gf2D* gf2d, int x, int y, const String& text) {
    gf2d->PushState();
    gf2d->Translate(Vec2(1.0f, 1.0f), 0);
    m_fontBlack.DrawText(gf2d, x, y, text, kColorWhite, 0, 1.0f);
    gf2d->PopState();
    m_fontWhite.DrawText(gf2d, x, y, text, kColorWhite, 0, 1.0f);
}

void HighScoreScene::DrawShortenedName(Gf2D* gf2d, const Rect& layer, int scoreLeft, const String& name) {
    // A typed name may be wider than its layer: it is shortened between
    // whole letters, its start and end around "...", to end at the layer's
    // right edge, or kNameScoreGap columns before the score's text where
    // that comes first. The shadow one pixel to the right takes a column.
    const int lastColumn = std::min(layer.right, scoreLeft - 1 - kNameScoreGap);
    DrawShadowedText(gf2d, layer.left, layer.top, m_fontWhite.ShortenToWidth(name, lastColumn - layer.left));
}

void HighScoreScene::DrawTables() {
    Gf2D* gf2d = GetDevice();
    if (gf2d == nullptr)
        return;
    const struct {
        const ScoreTable* table;
        const char* anim;
        int mode;
    } tables[2] = {{&m_tables.classic, "SCORE_POS_MODE1", 0}, {&m_tables.shortGame, "SCORE_POS_MODE2", 2}};
    for (const auto& t : tables) {
        const int n = t.table->GetCount();
        const SpriteAnim* layout = FindLayoutAnim(m_sprites, "HIGH_SCORE", t.anim);
        if (layout == nullptr)
            continue;
        for (int r = 0; r < n; ++r) {
            if (!IsRowShown(t.mode, r))
                continue;
            const SpriteLayer* nameLayer = layout->GetLayer(r);
            const SpriteLayer* scoreLayer = layout->GetLayer(n + r);
            Rect rect;
            // The score's text, right-aligned in its layer, comes first: the
            // name must end before it begins.
            int scoreLeft = INT_MAX;
            if (scoreLayer != nullptr && scoreLayer->GetBounds(&rect, m_fClock)) {
                // Each text belongs in its layer.
                const textwatch::TextBox box(gf2d, Rect(rect.left, rect.top, rect.right + 1, rect.bottom + 1),
                                             "high-score score layer");
                const String text = FormatThousands(t.table->scores[r]);
                int width = 0, height = 0;
                m_fontWhite.MeasureText(text, &width, &height);
                scoreLeft = rect.right - width;
                DrawShadowedText(gf2d, scoreLeft, rect.top, text);
            }
            if (nameLayer != nullptr && nameLayer->GetBounds(&rect, m_fClock)) {
                const textwatch::TextBox box(gf2d, Rect(rect.left, rect.top, rect.right + 1, rect.bottom + 1),
                                             "high-score name layer");
                DrawShortenedName(gf2d, rect, scoreLeft, t.table->names[r]);
            }
        }
    }
}

int HighScoreScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    const bool handled = nId == kBackId || nId == kResetId || nId == kNameOkId || nId == kYesId || nId == kNoId;
    if (handled && nCode == MouseEnter)
        PlayHoverSound();
    if (handled && nCode == ButtonClick) {
        PlayClickSound();
        GameShareData* share = GetShareData();
        switch (nId) {
            case kBackId:
                m_sNextName = "SCENE_MAIN_MENU";
                break;
            case kResetId:
                Show(m_pResetDialog, 1);
                m_pBack->SetEnabled(0);
                m_pReset->SetEnabled(0);
                break;
            case kNameOkId: {
                const String text = m_pNameEdit != nullptr ? m_pNameEdit->GetText() : String();
                if (text.GetLength() > 0) {
                    m_sNewName = text;
                    InsertScore(share != nullptr ? share->m_nGameMode : -1);
                    Show(m_pNameDialog, 0);
                    m_pBack->SetEnabled(1);
                    m_pReset->SetEnabled(1);
                    m_bBlinking = 1;
                }
                break;
            }
            case kYesId:
                Show(m_pResetDialog, 0);
                ResetScores();
                m_pBack->SetEnabled(1);
                m_pReset->SetEnabled(1);
                break;
            case kNoId:
                Show(m_pResetDialog, 0);
                m_pBack->SetEnabled(1);
                m_pReset->SetEnabled(1);
                break;
            default:
                break;
        }
    }
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}
