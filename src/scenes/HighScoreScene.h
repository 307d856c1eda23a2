// "SCENE_HIGH_SCORE": shows the Classic and ShortGame tables of five best
// games; after a finished game whose score beats a row of its mode's table
// it asks for a name, inserts the entry and makes the new row blink; the
// tables can be reset to their defaults; they are saved on every leave.
#pragma once

#include "engine/core/String.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/SpriteCollection.h"
#include "scenes/HighScoreTable.h"
#include "scenes/SceneCursor.h"
#include "scenes/SceneFrame.h"

class ImageButton;
class ImageDialog;
class ImageEditBox;

class HighScoreScene : public FrontEndScene {
public:
    static constexpr const char* kSceneName = "SCENE_HIGH_SCORE";
    enum ControlId {
        kBackId = 0x10001,
        kResetId = 0x10002,
        kNameOkId = 0x20001,
        kNameDialogId = 0x20002,
        kNameEditId = 0x20003,
        kNameLabelId = 0x20004,
        kResetDialogId = 0x30001,
        kYesId = 0x30002,
        kNoId = 0x30003,
        kResetLabelId = 0x30004,
    };

    HighScoreScene();
    ~HighScoreScene() override;

    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int bPaused) override;
    int Render() override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // The tables from "data\hscore.dat"; 0 when it cannot be opened or is
    // damaged (the tables are then empty).
    int LoadScores();
    // Both tables to the file; 0 when it cannot be written.
    int SaveScores();
    // The default tables; new row := -1.
    void ResetScores();
    // 1 (and the new row set) when a high-score entry is pending and the new
    // score beats a row of the mode's table.
    int Qualifies(int mode);
    // The new score and name into the mode's table at the first row it beats.
    void InsertScore(int mode);
    void DrawTables();

    // For tests and the shots.
    const HighScoreTables& GetTables() const { return m_tables; }
    int GetNewRow() const { return m_nNewRow; }
    int IsBlinking() const { return m_bBlinking; }
    // Whether row r of the mode's table is drawn at the current clock.
    int IsRowShown(int mode, int row) const;
    ImageDialog* GetNameDialog() const { return m_pNameDialog; }
    ImageDialog* GetResetDialog() const { return m_pResetDialog; }
    ImageEditBox* GetNameEdit() const { return m_pNameEdit; }
    ImageButton* GetBackButton() const { return m_pBack; }
    ImageButton* GetResetButton() const { return m_pReset; }

private:
    void BuildWidgets();
    void DrawShadowedText(Gf2D* gf2d, int x, int y, const String& text);
    // A row's name at its layer's top-left, shortened between whole letters
    // so that neither it nor its shadow passes the layer's right edge or
    // comes near the score's text, which begins at column scoreLeft.
    void DrawShortenedName(Gf2D* gf2d, const Rect& layer, int scoreLeft, const String& name);

    HighScoreTables m_tables;
    int32_t m_nNewScore = 0;
    int m_nNewRow = -1;
    int m_bBlinking = 0;
    String m_sNewName;

    float m_fClock = 0.0f;
    Vec2 m_vCursor;
    SceneCursor m_cursor;
    SpriteCollection m_sprites;  // "data\high.kan"
    BitmapFont m_fontWhite;
    BitmapFont m_fontBlack;

    ImageButton* m_pBack = nullptr;
    ImageButton* m_pReset = nullptr;
    ImageDialog* m_pNameDialog = nullptr;
    ImageEditBox* m_pNameEdit = nullptr;
    ImageDialog* m_pResetDialog = nullptr;
};
