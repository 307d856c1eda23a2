#pragma once
// The play scene's trophy and tutorial pop-ups: for each of the 24 trophies
// and 12 tutorial pages an opening pop-up (its card comes in and then waits
// for a press) and a closing one (the card goes away). The scene's widget
// tree owns the widgets; this drives them: it opens them, plays them while
// the stage is paused and closes an opening pop-up that is pressed.
#include <cstdint>

#include "engine/core/String.h"
#include "gwk/Dialog.h"

class PlayPopups {
public:
    static constexpr int kTrophies = 24;
    static constexpr int kPages = 12;
    static constexpr uint32_t kTrophyOpeningId = 0xF0020000u;
    static constexpr uint32_t kTrophyClosingId = 0xF0030000u;
    static constexpr uint32_t kTutorialOpeningId = 0xF0040000u;
    static constexpr uint32_t kTutorialClosingId = 0xF0050000u;
    // A replay closes a trophy pop-up by itself this long after its card came in.
    static constexpr float kReplayCloseDelay = 10.0f;

    // The scene's pop-ups by index (null entries are skipped); Clear forgets them.
    void Attach(PopupAnimation* const* trophyOpening, PopupAnimation* const* trophyClosing,
                PopupAnimation* const* tutorialOpening, PopupAnimation* const* tutorialClosing);
    void Clear();

    // A trophy earned or a page shown now: its opening pop-up shows, disabled,
    // from the start of its animation.
    void OpenTrophy(int i);
    void OpenTutorial(int i);

    // The pause while a trophy pop-up is current: closing pop-ups that have
    // played out are hidden; the lowest opening pop-up plays while the others
    // wait at their start; once its card is in, its name becomes the trophy
    // text (when still empty) and it can be pressed. In a replay an opening
    // pop-up closes by itself 10 s after its card is in. *pnIndex: the
    // highest pop-up still up, -1 when none is.
    void StepTrophies(bool bReplay, int* pnIndex, String* psText);
    // The same for the pages, which can be pressed 1 s after they open.
    void StepTutorial(int* pnIndex, String* psText);

    // A press (DialogDragStart) on an opening pop-up: it is hidden and its
    // closing pop-up plays. 1 when it was one.
    int Press(int nId);

    // The tutorial pages hidden or shown again (the full frame draws only
    // the trophy pop-ups).
    void HideTutorialForDraw();
    void RestoreTutorialAfterDraw();

    PopupAnimation* TrophyOpening(int i) const { return Valid(i, kTrophies) ? m_apTrophyIn[i] : nullptr; }
    PopupAnimation* TrophyClosing(int i) const { return Valid(i, kTrophies) ? m_apTrophyOut[i] : nullptr; }
    PopupAnimation* TutorialOpening(int i) const { return Valid(i, kPages) ? m_apTutorialIn[i] : nullptr; }
    PopupAnimation* TutorialClosing(int i) const { return Valid(i, kPages) ? m_apTutorialOut[i] : nullptr; }

private:
    static bool Valid(int i, int n) { return i >= 0 && i < n; }
    // Closing pop-ups that have played out are hidden; the index is set to
    // the highest one still playing.
    static void StepClosing(PopupAnimation* const* closing, int n, int* pnIndex);
    static float OpeningDuration(const PopupAnimation* p);

    PopupAnimation* m_apTrophyIn[kTrophies] = {};
    PopupAnimation* m_apTrophyOut[kTrophies] = {};
    PopupAnimation* m_apTutorialIn[kPages] = {};
    PopupAnimation* m_apTutorialOut[kPages] = {};
    int m_abTutorialShown[kPages] = {};
    // A page opened since Attach. Until then every page is hidden (they are
    // built hidden), and the full frame has none to hide.
    bool m_bTutorialOpened = false;
};
