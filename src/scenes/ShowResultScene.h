// "SCENE_SHOW_RESULT": after a stage, what it earned and the game's total,
// with the choice to keep the stage as a named replay in the "Replay" folder
// before going on to the upgrades (the game goes on) or to the high scores
// (the game is over).
#pragma once

#include "play/GameProgress.h"
#include "scenes/ReplaySceneBase.h"

class ImageDialog;
class ImageEditBox;

class ShowResultScene : public ReplaySceneBase {
public:
    static constexpr const char* kSceneName = "SCENE_SHOW_RESULT";

    ShowResultScene() = default;
    ~ShowResultScene() override = default;

    // 1 when built; 0 when neither stage file of the mode opens (the next
    // scene is then "Exit" and nothing is built).
    int Enter() override;
    int Leave() override;
    int Update(float fElapsedTime, int paused) override;
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // The result text and the enabled states of the container and dialogs. 1.
    int UpdateResultText();

    // Control ids.
    enum : int {
        kOkId = 0x10000,
        kSaveReplayId = 0x10001,
        kResultTextId = 0x20000,
        kSaveId = 3,
        kCancelSaveId = 4,
        kReplaceId = 6,
        kCancelReplaceId = 7,
        kDetailsId = 0x30001,
    };

    // For the tests.
    const GameProgress& GetStageGain() const { return m_stageGain; }
    const GameProgress& GetStageProgress() const { return m_stageProgress; }
    ImageDialog* GetSaveDialog() const { return m_pSaveDialog; }
    ImageDialog* GetReplaceDialog() const { return m_pReplaceDialog; }
    ImageDialog* GetDetailsPanel() const { return m_pDetails; }
    ImageEditBox* GetNameBox() const { return m_pNameBox; }
    ScrollListBox* GetListBox() const { return m_pListBox; }
    ImageEditBox* GetResultBox() const { return m_pResultBox; }

private:
    // The stage file the play scene left in the mode folder: "Replay.Opt"
    // when the game goes on, else "LastGame.Opt"; "" when neither opens.
    String FindStageFile() const;
    void BuildWidgets();
    // Copies the stage file to the typed name's replay path; true when the
    // copy was made, else *pError holds why (an errno value; a name that is
    // not one file name is an invalid argument).
    bool CopyStageFile(bool failIfExists, String* destination, int* pError) const;
    // A copy that failed is only logged: the save dialog stays open.
    void LogFailedCopy(const String& destination, int error) const;
    void Save();
    void Replace();

    GameProgress m_stageGain;
    GameProgress m_stageProgress;
    ImageDialog* m_pResultDialog = nullptr;
    ImageEditBox* m_pResultBox = nullptr;
    ImageDialog* m_pSaveDialog = nullptr;
    ImageDialog* m_pReplaceDialog = nullptr;
};
