// The play scene's frame: the pause phase, the frame recorded (or read back
// in a replay), and the stage run from that frame alone; then the replay's
// pacing and the end of the stage.
#include <cmath>

#include "engine/app/ShareData.h"
#include "engine/gfx/FloatToInt.h"
#include "platform/Clock.h"
#include "gwk/Dialog.h"
#include "play/AngelEgg.h"
#include "play/Board.h"
#include "play/PlayScene.h"
#include "play/TrophyCounters.h"

// Plays a cue only when sound is on and the cue's timer exceeds CueMinInterval(nCue). It then
// zeroes that timer, so calls on later frames stay silent until the interval passes again. Update
// advances the timers. Out-of-range cues are ignored, and it always returns 1.
int PlayScene::PlaySoundThrottled(int nCue) {
    if (nCue < 0 || nCue >= kCueCount)
        return 1;
    GameShareData* share = GetShare();
    if (share && share->m_bSoundOn && m_afCueTimers[nCue] > CueMinInterval(nCue)) {
        m_afCueTimers[nCue] = 0.0f;
        share->m_aSounds[nCue].Play(0);
    }
    return 1;
}

// Plays without the throttle and leaves the cue timers untouched.
void PlayScene::PlayCue(int nCue) {
    GameShareData* share = GetShare();
    if (share && share->m_bSoundOn && nCue >= 0 && nCue < kCueCount)
        share->m_aSounds[nCue].Play(0);
}

// Clears each live input flag after reading it, so every event is seen once. When several arrive
// in one update, the later one's position wins. m_bHeld persists across updates, so a down and an
// up in the same update leave it 0.
int PlayScene::ReadInput() {
    InputState& input = GetGameSystem()->m_input;
    m_bMoved = m_bPressed = m_bReleased = 0;
    if (input.move.flag) {
        m_ptCursor = input.move.pos;
        m_bMoved = 1;
        input.move.flag = 0;
    }
    if (input.leftDown.flag) {
        m_ptCursor = input.leftDown.pos;
        m_bPressed = 1;
        m_bHeld = 1;
        input.leftDown.flag = 0;
    }
    if (input.leftUp.flag) {
        m_ptCursor = input.leftUp.pos;
        m_bReleased = 1;
        m_bHeld = 0;
        input.leftUp.flag = 0;
    }
    return 1;
}

// Only x slides. Without a current frame the offset stays zero.
Vec2& PlayScene::GetSlideOffset(Vec2& vOut) const {
    vOut.Zero();
    if (m_pCurrentFrame)
        vOut.x = PanelSlideX(m_pCurrentFrame->GetTime(), m_bAutoPlay != 0);
    return vOut;
}

// Returns true when the stage must stand still this update. Escape or Enter opens the quit dialog
// only outside a replay and when no pop-up is up. A pop-up alone also pauses, but keeps the dialog
// in whatever visibility it already had.
bool PlayScene::RunPausePhase(float fElapsedTime) {
    InputState& input = GetGameSystem()->m_input;
    const bool bPopup = m_nTrophyPopup >= 0 || m_nTutorialPopup >= 0;
    if (!m_bReplay && (input.keyDown[kKeyEscape] || input.keyDown[kKeyEnter]) && !bPopup)
        m_bQuitDialogUp = 1;
    if (m_bQuitDialogUp) {
        if (m_pQuitDialog)
            m_pQuitDialog->SetVisible(1);
    } else if (!bPopup) {
        if (m_pQuitDialog)
            m_pQuitDialog->SetVisible(0);
        return false;  // the stage goes on
    }
    // The dialog or a pop-up is up: the pop-ups play, the widgets take the
    // live input and the stage stands still this update.
    StepPopups();
    int bAccept = 0;
    WindowContainer::Process(fElapsedTime, input, &bAccept, Vec2());
    // Called after the widgets have had the live events, so it consumes them and none reaches the
    // recording when the stage resumes.
    ReadInput();
    RefreshAngelButtons();
    return true;
}

int PlayScene::Update(float fElapsedTime, int bPaused) {
    const uint32_t uStartTick = platform::GetTickCount32();
    // Per-update results, reset so the trophy and tutorial views see only this update's click.
    m_nEggsLastClick = 0;
    // Emptied only when set: an empty String still takes a block.
    if (!m_sTrophyText.IsEmpty()) m_sTrophyText = "";
    if (!m_sTutorialText.IsEmpty()) m_sTutorialText = "";
    m_bPerfectNow = 0;
    m_nPerfectColour = -1;
    // Cue timers advance by real elapsed time, not by the clamped or recorded step.
    for (float& f : m_afCueTimers)
        f += fElapsedTime;
    if (!m_pBoard)
        return 1;

    // The pause phase is skipped in autoplay and on the update after a widget took a press, which
    // is reported through ProcessWidgets.
    if (!m_bAutoPlay && !m_bWidgetTookPress && m_pCurrentFrame && RunPausePhase(fElapsedTime))
        return 1;

    m_bWidgetTookPress = 0;
    const float fStep = ClampFrameStep(fElapsedTime);
    const bool bDialog = IsDialogUp();

    // Replay pacing: if the current frame is more than 0.05 s ahead of the wall clock, only the
    // wall clock moves. For example, a frame at 10.2 with the wall clock at 10.1 waits.
    if (!m_bFirstFrame && m_bReplay && m_pCurrentFrame && !bDialog &&
        m_pCurrentFrame->GetTime() > m_fReplayWallClock + 0.05f) {
        m_fReplayWallClock += fElapsedTime;
        return 1;
    }

    const float fClockBefore = m_fStageClock;
    const float fSummedBefore = m_fSummedFrameTime;
    const float fEnd = m_fIntroTime + m_fPlayTime + m_fOutroTime;
    if (m_bReplay) {
        // When the recording runs out, the replay leaves instead of running a frame.
        ReplayEvent* pNext = m_pCurrentFrame ? m_pCurrentFrame->GetNext() : m_recording.GetHead();
        if (!pNext) {
            NameNextScene(m_bAnyFile ? "SCENE_LOAD_REPLAY" : "SCENE_UPGRADEOPTION");
            return 1;
        }
        m_pCurrentFrame = pNext;
    } else {
        ReadInput();
        m_fStageClock += fStep;
        if (m_bAutoPlay) {
            // Autoplay keeps a single cursor-only frame, so the recording never grows.
            m_recording.Clear();
            m_recording.Append(m_ptCursor.x, m_ptCursor.y, 0, 0, 0, 0, m_fStageClock, fStep);
        } else if (m_fIntroTime / 2.0f < m_fStageClock && m_fStageClock < fEnd && m_fGauge > 0.0f) {
            m_recording.Append(m_ptCursor.x, m_ptCursor.y, m_bMoved, m_bPressed, m_bReleased, m_bHeld, m_fStageClock,
                               fStep);
        } else {
            m_recording.Append(m_ptCursor.x, m_ptCursor.y, 0, 0, 0, 0, m_fStageClock, fStep);
        }
        m_pCurrentFrame = m_recording.GetTail();
    }

    // From here the stage runs only from this frame, the same way live and in replay, which is
    // what lets a replay reproduce the stage.
    const ReplayEvent& frame = *m_pCurrentFrame;
    const float t = frame.GetTime();
    m_fStageClock = t;
    // A damaged recording cannot step outside what recording allows.
    const float s = ClampFrameStep(frame.GetElapsedTime());
    m_fSummedFrameTime += s;

    // The widgets take the recorded mouse (presses only in the play time);
    // an Exit click among them opens the quit dialog.
    const int bDialogBefore = m_bQuitDialogUp;
    ProcessWidgets(s, frame, t);
    if (!bDialogBefore && m_bQuitDialogUp) {
        // The Exit button opened the dialog: this frame leaves no trace and
        // the stage does not move; the pause phase shows the dialog.
        if (m_bReplay) {
            // Stepping back makes the same frame run again once the dialog closes.
            m_pCurrentFrame = m_pCurrentFrame->GetPrevious();
        } else {
            m_recording.RemoveLast();
            m_pCurrentFrame = m_recording.GetTail();
        }
        // Restoring both clocks undoes this frame's advance, so the stage time does not move.
        m_fStageClock = fClockBefore;
        m_fSummedFrameTime = fSummedBefore;
        m_bWidgetTookPress = 0;
        RunPausePhase(fElapsedTime);
        return 1;
    }

    // The wall clock stands still while a dialog is up, so the pacing does not run ahead after it
    // closes.
    if (m_bReplay && m_pCurrentFrame && !IsDialogUp())
        m_fReplayWallClock += fElapsedTime;

    const int mode = GetShare()->m_nGameMode;
    const bool bPlayTime = t > m_fIntroTime && t < m_fIntroTime + m_fPlayTime;
    if (!m_bAutoPlay && bPlayTime && mode == kGameModeClassic) {
        // Only Classic drains the gauge, and only during the play time outside autoplay. It is
        // clamped at 0, which CheckStageEnd reads as a lost stage.
        m_fGauge -= GaugeDrain(s, m_progress.GetStage());
        if (m_fGauge < 0.0f)
            m_fGauge = 0.0f;
    }

    // Timed cues.
    if (t > 1.0f && t < 1.1f)
        PlaySoundThrottled(6);
    if (!m_bAutoPlay && t > 296.8f && t < 297.0f)
        PlaySoundThrottled(7);
    if (t > 2.8f && t < 3.0f)
        PlaySoundThrottled(12);
    if (!m_bAutoPlay) {
        if (t > 305.0f && t < 305.2f)
            PlaySoundThrottled(13);
        if (t > 306.5f && t < 306.7f)
            PlaySoundThrottled(16);
        const int combo = m_pBoard->GetCombo();
        // Fires on combos 5, 10, 15 and so on, for as long as the combo stays there, subject to
        // the throttle.
        if (combo > 0 && combo % 5 == 0)
            PlaySoundThrottled(14);
    }
    if (mode == kGameModeClassic && m_fGauge > 0.0f && m_fGauge < 0.1f)
        PlaySoundThrottled(10);

    // Combo cues.
    if (m_progress.GetComboShot() > 0) {
        const int combo = m_pBoard->GetCombo();
        if (!m_bAutoPlay) {
            const int cue = ComboMilestoneCue(combo);
            if (cue >= 0)
                PlaySoundThrottled(cue);
        }
        // m_nLastCombo holds the previous update's combo. For example, a combo of 12 falling to 0
        // plays ComboEndCue(12) and clears the memory, while a drop from 8 just records 0.
        if (combo == 0 && m_nLastCombo >= 10) {
            const int cue = ComboEndCue(m_nLastCombo);
            if (cue >= 0)
                PlaySoundThrottled(cue);
            m_nLastCombo = 0;
        } else {
            m_nLastCombo = combo;
        }
    }

    // The origin depends on t and on autoplay, so the board can move over time. Clicks and flying
    // eggs use this update's origin.
    m_ptBoardOrigin = BoardOrigin(m_pBoard->GetColumns(), m_pBoard->GetCellWidth(), m_pBoard->GetRows(),
                                  m_pBoard->GetCellHeight(), t, m_bAutoPlay != 0, nullptr);
    const int ox = m_ptBoardOrigin.x;
    const int oy = m_ptBoardOrigin.y;
    m_fTimeSinceRemoval += s;

    // The click runs before the board update, so its removal is part of this update's step.
    RunClick(frame, ox, oy);

    // The automatic player's pointer: the group the third angel heads for.
    if (m_bAutoPlay && m_nAngelCount >= 3) {
        const Vec2 p = m_pAngels[2].GetFlightPoint();
        const float x = p.x + static_cast<float>(m_pBoard->GetCellWidth()) / 2.0f;
        const float y = p.y + static_cast<float>(m_pBoard->GetCellHeight()) / 2.0f;
        // Negative points are dropped here and the upper bounds at the next test, so Highlight
        // gets only cells on the board.
        if (x >= 0.0f && y >= 0.0f) {
            // A resumed angel may stand anywhere: the cell saturates.
            const int col = TruncToInt(std::floor(x / static_cast<float>(m_pBoard->GetCellWidth())));
            const int row = TruncToInt(std::floor(y / static_cast<float>(m_pBoard->GetCellHeight())));
            if (col < m_pBoard->GetColumns() && row < m_pBoard->GetRows())
                m_pBoard->Highlight(col, row);
        }
    }

    int bLanded = 0;
    // The board advances by the recorded step. A landing makes a sound only after the intro.
    m_pBoard->Update(s, &bLanded);
    if (bLanded && t > m_fIntroTime)
        PlaySoundThrottled(18);

    // Angels move only during the play time while the gauge lasts, or at any time in autoplay.
    if ((t >= m_fIntroTime && t <= m_fIntroTime + m_fPlayTime && m_fGauge > 0.0f) || m_bAutoPlay)
        for (int i = 0; i < m_nAngelCount; ++i)
            m_pAngels[i].Update(s);

    const int nScore = m_pBoard->GetScore();
    // The displayed score closes in on the board score at twice the remaining gap per second, and
    // never by less than 1. For example, score 1000, displayed 0 and s 0.1 give a step of 200. A
    // score below the displayed value takes a step of 1, so the snap at the next test lands on the
    // score.
    if (static_cast<float>(nScore) != m_fDisplayedScore) {
        int nStep = static_cast<int>((static_cast<float>(nScore) - m_fDisplayedScore) * s * 2.0f);
        if (nStep < 1)
            nStep = 1;
        m_fDisplayedScore += static_cast<float>(nStep);
        if (static_cast<float>(nScore) <= m_fDisplayedScore)
            m_fDisplayedScore = static_cast<float>(nScore);
    }

    RunFlyingEggs(s, ox, oy);

    // Trophies and tutorial pages are judged after the board and angels have moved in this frame.
    if (m_pTrophies)
        UpdateTrophies(*m_pTrophies);
    if (m_pTutorialFlags)
        UpdateTutorial(*m_pTutorialFlags);

    if (m_bFirstFrame) {
        m_bFirstFrame = 0;
    } else if (m_bReplay && m_pCurrentFrame && !IsDialogUp() && t < m_fReplayWallClock) {
        ++m_nCatchUpDepth;
        if (m_nCatchUpDepth == 1) {
            const float w = m_fReplayWallClock;
            // The catch-up ends as soon as the replay has named its next
            // scene, so a replay always ends in the same scene.
            for (int i = 0; i < 20 && m_pCurrentFrame && m_pCurrentFrame->GetTime() < m_fReplayWallClock &&
                            m_sNextName.IsEmpty();
                 ++i) {
                // Each catch-up frame is given the real time spent so far in this call, at least
                // 2.5 ms. The wall clock is restored after each one, so the nested Updates' own
                // pacing does not move the target.
                float fCatchUp = static_cast<float>(platform::GetTickCount32() - uStartTick) / 1000.0f;
                if (fCatchUp < 0.0025f)
                    fCatchUp = 0.0025f;
                Update(fCatchUp, 0);
                m_fReplayWallClock = w;
            }
        }
    }

    // Once a next scene is named, the end is not judged again.
    if (m_sNextName.IsEmpty())
        CheckStageEnd();
    (void)bPaused;
    return 1;
}

// A press clicks the cell under the recorded mouse, and a move alone only highlights it.
// Coordinates are taken relative to the board origin.
void PlayScene::RunClick(const ReplayEvent& frame, int ox, int oy) {
    Board& board = *m_pBoard;
    const int cw = board.GetCellWidth();
    const int ch = board.GetCellHeight();
    if (!frame.IsPressed() && !frame.IsMoved())
        return;
    if (cw <= 0 || ch <= 0)
        return;
    const int dx = frame.GetMouseX() - ox;
    const int dy = frame.GetMouseY() - oy;
    const int col = dx / cw;
    const int row = dy / ch;
    // -1 / 46 truncates to 0: the explicit tests keep such points off the board.
    if (dx < 0 || dy < 0 || col < 0 || row < 0 || col >= board.GetColumns() || row >= board.GetRows())
        return;
    if (!frame.IsPressed()) {
        board.Highlight(col, row);
        return;
    }
    board.Highlight(col, row);
    int hc = 0, hr = 0;
    // A group of one is not clickable: it stays highlighted and nothing is removed.
    const int n = board.GetHighlight(hc, hr);
    if (n <= 1) {
        board.Highlight(col, row);
        return;
    }
    const BoardCell* cell = board.CellAt(col, row);
    const int nColour = cell ? cell->nColour : -1;
    // A click that scores 0 leaves the sounds, gauge and texts unchanged.
    const int nPoints = board.Click(col, row);
    if (nPoints == 0)
        return;
    m_nEggsLastClick = n;
    GameShareData* share = GetShare();
    // Groups under 30 restart the small cue, stopping it first if it played within 0.63 s. Larger
    // groups play cue 19 instead.
    if (n < 30) {
        if (share->m_bSoundOn && m_afCueTimers[4] < 0.63f) {
            m_afCueTimers[4] = 0.0f;
            share->m_aSounds[4].Stop();
        }
        if (share->m_bSoundOn)
            share->m_aSounds[4].Play(0);
        m_afCueTimers[4] = 0.0f;
    } else if (share->m_bSoundOn) {
        share->m_aSounds[19].Play(0);
    }
    m_fTimeSinceRemoval = 0.0f;
    m_sGainText = String::FromInt(nPoints, 10);
    const int nCells = board.GetColumns() * board.GetRows();
    m_sGainText.AppendCString(ClickMultiplierText(n, nCells));
    // A perfect click takes every cell. It fills the gauge and counts for the trophies, except in
    // autoplay.
    if (n == nCells && !m_bAutoPlay) {
        m_bPerfectNow = 1;
        m_fGauge = 1.0f;
        ++m_nPerfects;
        m_nPerfectColour = nColour;
    }
    if (!m_bAutoPlay && share->m_nGameMode == kGameModeClassic) {
        // Only Classic gains gauge. It is clamped to 0..1, so a perfect click's full gauge stays
        // at 1.
        m_fGauge += GaugeGain(n, nCells);
        if (m_fGauge < 0.0f)
            m_fGauge = 0.0f;
        if (m_fGauge > 1.0f)
            m_fGauge = 1.0f;
    }
    if (board.GetCombo() > 0) {
        m_sComboText = String::FromInt(board.GetCombo(), 10);
        m_sComboText.AppendCString(" Combo\r\n");
    }
    // The point is in board coordinates, without the origin.
    m_vLastRemovalPoint.Set(static_cast<float>(col * cw), static_cast<float>(row * ch));
    board.Highlight(col, row);
}

// An egg counts as entering once it is past half its flight and its flight point lies within a y
// band shifted by the origin. The lower part of that band also plays cue 5. The door timer
// restarts while any egg enters and otherwise grows by the step.
void PlayScene::RunFlyingEggs(float fStep, int ox, int oy) {
    m_bEggEntering = 0;
    const float fDuration = m_pBoard->GetRemovalEffectDuration();
    for (int i = 0; i < m_pBoard->NumRemovalEffects(); ++i) {
        const RemovalEffect e = m_pBoard->GetRemovalEffect(i);
        const float f = fDuration != 0.0f ? e.fAge / fDuration : 0.0f;
        const Vec2 p = EggFlightPoint(e.vPos, f, ox);
        if (f > 0.5f && static_cast<float>(248 - oy) <= p.y && p.y <= static_cast<float>(320 - oy)) {
            m_bEggEntering = 1;
            if (p.y >= static_cast<float>(296 - oy))
                PlaySoundThrottled(5);
        }
    }
    if (m_bEggEntering)
        m_fDoorTimer = 0.0f;
    else
        m_fDoorTimer += fStep;
}

// Money gets a capped sum, and the total is worked out from the stage count before any raise. The
// stage is raised only for a cleared stage. m_bAccounted keeps callers from booking a stage twice.
void PlayScene::AccountStage(bool bRaiseStage) {
    const int nScore = m_pBoard ? m_pBoard->GetScore() : 0;
    const int nStage = m_progress.GetStage();
    m_progress.SetMoney(CappedSum(m_progress.GetMoney(), nScore));
    m_progress.SetTotalScore(StageEndTotal(m_progress.GetTotalScore(), nStage, nScore));
    if (bRaiseStage)
        m_progress.SetStage(nStage + 1);
    GetShare()->m_nLastTotalScore = m_progress.GetTotalScore();
    m_bAccounted = 1;
}

// A lost stage is booked without raising the stage and saved to its own file.
void PlayScene::AccountLostStage() {
    AccountStage(false);
    m_progress.SaveToFile(ModeFile("LastGame.Opt"));
}

// In autoplay, Enter or a click ends the session, adds the score to the money and saves. Live, a
// held End or Enter holds off every end check. An empty gauge loses the stage. Passing the stage
// end books and saves a cleared stage, but only outside a replay.
int PlayScene::CheckStageEnd() {
    GameShareData* share = GetShare();
    const InputState& input = share->m_input;
    const bool bEndHeld = input.keyDown[kKeyEnd] || input.keyDown[kKeyEnter];
    if (m_bAutoPlay) {
        if (input.keyDown[kKeyEnter] || m_bReleased || m_bPressed) {
            const int nScore = m_pBoard ? m_pBoard->GetScore() : 0;
            m_progress.SetMoney(CappedSum(m_progress.GetMoney(), nScore));
            m_progress.SaveToFile(ModeFile("Current.Opt"));
            NameNextScene("SCENE_UPGRADEOPTION");
        }
        return 1;
    }
    if (!m_bReplay) {
        if (bEndHeld)
            return 1;
        if (m_fGauge <= 0.0f) {
            if (share->m_bSoundOn && !share->m_aSounds[17].IsPlaying())
                share->m_aSounds[17].Play(0);
            if (!m_bAccounted)
                AccountLostStage();
            NameNextScene("SCENE_SHOW_RESULT");
            return 1;
        }
    } else if (bEndHeld) {
        NameNextScene(m_bAnyFile ? "SCENE_LOAD_REPLAY" : "SCENE_UPGRADEOPTION");
        return 1;
    }
    const float t = m_pCurrentFrame ? m_pCurrentFrame->GetTime() : m_fStageClock;
    if (t > m_fIntroTime + m_fPlayTime + m_fOutroTime) {
        if (!m_bReplay) {
            if (!m_bAccounted)
                AccountStage(true);
            m_progress.SaveToFile(ModeFile("Current.Opt"));
        }
        NameNextScene(m_bAnyFile ? "SCENE_LOAD_REPLAY" : "SCENE_SHOW_RESULT");
    }
    return 1;
}

void PlayScene::ProcessWidgets(float fStep, const ReplayEvent& frame, float fTime) {
    // A fresh input built only from the frame, so the widgets see the same events live and in
    // replay. Presses and releases count only in the play time, while moves always count. Process
    // reports a taken press in m_bWidgetTookPress.
    InputState input;
    const Point at(frame.GetMouseX(), frame.GetMouseY());
    const bool bPlayTime = fTime > m_fIntroTime && fTime < m_fIntroTime + m_fPlayTime;
    if (frame.IsPressed() && bPlayTime) {
        input.leftDown.flag = 1;
        input.leftDown.pos = at;
    }
    if (frame.IsMoved()) {
        input.move.flag = 1;
        input.move.pos = at;
    }
    if (frame.IsReleased() && bPlayTime) {
        input.leftUp.flag = 1;
        input.leftUp.pos = at;
    }
    WindowContainer::Process(fStep, input, &m_bWidgetTookPress, Vec2());
}
