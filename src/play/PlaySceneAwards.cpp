// The play scene's trophies and tutorial pages: the rules run on a view of
// the stage gathered here, and what they award opens its pop-up, which the
// pause of the stage then plays until the player presses it.
#include "engine/app/ShareData.h"
#include "play/Board.h"
#include "play/PlayScene.h"
#include "play/PlayTrophies.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"

namespace {

// Gathers what the trophy rules read into a fresh copy, taken at the moment of the call: the combo
// and the stage score from the board, the four egg levels, total score and stage from the
// progress, and the click and perfect counters the scene keeps. The int flags become bools, so any
// non-zero value counts as set.
TrophyStageView TrophyView(int nMode, float t, Board& board, const GameProgress& progress, int nClickEggs,
                           int nPerfects, int bAllUpgrades, int bPerfectNow, int nPerfectColour) {
    TrophyStageView v;
    v.nMode = nMode;
    v.fTime = t;
    v.nCombo = board.GetCombo();
    v.nClickEggs = nClickEggs;
    v.nPerfects = nPerfects;
    v.bAllUpgrades = bAllUpgrades != 0;
    v.bBoardStuck = IsBoardStuck(board);
    v.bPerfectNow = bPerfectNow != 0;
    v.nPerfectColour = nPerfectColour;
    for (int c = 0; c < 4; ++c) v.anEggLevel[c] = progress.GetEggLevel(c);
    v.nStageScore = board.GetScore();
    v.nTotalScore = progress.GetTotalScore();
    v.nStage = progress.GetStage();
    return v;
}

// The tutorial rules' copy of the stage. The highlight's column and row are not used; only the
// size GetHighlight returns is kept. The cell count is columns times rows, so 8 columns and 10
// rows give 80.
TutorialStageView TutorialView(int nMode, float t, Board& board, const GameProgress& progress) {
    TutorialStageView v;
    v.nMode = nMode;
    v.fTime = t;
    v.nMoney = progress.GetMoney();
    v.nStageScore = board.GetScore();
    v.bComboShot = progress.GetComboShot() > 0;
    v.nAngelEggs = progress.GetAngelRuzo();
    int hc = 0, hr = 0;
    v.nHighlightSize = board.GetHighlight(hc, hr);
    v.nCells = board.GetColumns() * board.GetRows();
    v.nRestingKinds = RestingKindsOnBoard(board);
    return v;
}

} // namespace

// Without a board it returns 1 and leaves nValue as it was. The time comes from the current
// recorded frame when there is one, so in a replay the rules see the recorded time rather than the
// live clock.
int PlayScene::GetTrophyProgress(int nTrophy, int& nValue) {
    if (!m_pBoard) return 1;
    const float t = m_pCurrentFrame ? m_pCurrentFrame->GetTime() : m_fStageClock;
    return ::GetTrophyProgress(nTrophy, nValue,
                               TrophyView(GetShare()->m_nGameMode, t, *m_pBoard, m_progress, m_nEggsLastClick,
                                          m_nPerfects, m_bAllUpgrades, m_bPerfectNow, m_nPerfectColour));
}

// Automatic play never advances the counters. A replay does, so its pop-ups reappear as they did
// in play.
int PlayScene::UpdateTrophies(TrophyCounters& counters) {
    if (m_bAutoPlay || !m_pBoard) return 1;
    const float t = m_pCurrentFrame ? m_pCurrentFrame->GetTime() : m_fStageClock;
    const uint32_t earned =
        AdvanceTrophies(counters, TrophyView(GetShare()->m_nGameMode, t, *m_pBoard, m_progress, m_nEggsLastClick,
                                             m_nPerfects, m_bAllUpgrades, m_bPerfectNow, m_nPerfectColour));
    // Every set bit of the earned mask opens its own pop-up and plays the cue once. When several
    // trophies arrive in one update, m_nTrophyPopup ends on the highest: bits 2 and 5 leave it at
    // 5.
    for (int i = 0; i < kTrophyCount; ++i) {
        if (!(earned & (1u << i))) continue;
        m_popups.OpenTrophy(i);
        m_nTrophyPopup = i;
        PlaySoundThrottled(15);
    }
    return 1;
}

int PlayScene::GetTutorialTrigger(int nPage, int& nFlag) {
    if (!m_pBoard) return 1;
    const float t = m_pCurrentFrame ? m_pCurrentFrame->GetTime() : m_fStageClock;
    return ::GetTutorialTrigger(nPage, nFlag, TutorialView(GetShare()->m_nGameMode, t, *m_pBoard, m_progress));
}

// Tutorial pages advance only in live play. Automatic play and replays leave the flags untouched
// and show no page. A page, unlike a trophy, plays no cue.
int PlayScene::UpdateTutorial(TutorialFlags& flags) {
    if (m_bAutoPlay || m_bReplay || !m_pBoard) return 1;
    const float t = m_pCurrentFrame ? m_pCurrentFrame->GetTime() : m_fStageClock;
    const uint32_t shown = AdvanceTutorial(flags, TutorialView(GetShare()->m_nGameMode, t, *m_pBoard, m_progress));
    for (int i = 0; i < kTutorialPageCount; ++i) {
        if (!(shown & (1u << i))) continue;
        m_popups.OpenTutorial(i);
        m_nTutorialPopup = i;
    }
    return 1;
}

// At most one kind is stepped per call. The tutorial page waits until the trophy step has set
// m_nTrophyPopup below 0.
void PlayScene::StepPopups() {
    // The quit dialog holds the pop-ups where they are; a trophy holds the
    // pages.
    if (m_bQuitDialogUp) return;
    if (m_nTrophyPopup >= 0) m_popups.StepTrophies(m_bReplay != 0, &m_nTrophyPopup, &m_sTrophyText);
    else if (m_nTutorialPopup >= 0) m_popups.StepTutorial(&m_nTutorialPopup, &m_sTutorialText);
}
