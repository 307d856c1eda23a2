/*
 * Runs the trophy and tutorial pop-ups, each as a pair of an opening and a closing animation
 * attached by index. Open shows an opening, but it stays disabled until its opening time has
 * passed. Press swaps an opening for its closing, and the Step methods, called each frame, retire
 * finished closings and report the current index and text. Hide and Restore remove the visible
 * tutorial pages for a while and bring back exactly those.
 */
#include "play/PlayPopups.h"

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "play/PlayTrophies.h"
#include "play/TrophyCounters.h"


// A null array leaves every slot of that kind null. The shown flags and the opened mark are reset
// with the pointers.
void PlayPopups::Attach(PopupAnimation* const* trophyOpening, PopupAnimation* const* trophyClosing,
                        PopupAnimation* const* tutorialOpening, PopupAnimation* const* tutorialClosing) {
    for (int i = 0; i < kTrophies; ++i) {
        m_apTrophyIn[i] = trophyOpening ? trophyOpening[i] : nullptr;
        m_apTrophyOut[i] = trophyClosing ? trophyClosing[i] : nullptr;
    }
    for (int i = 0; i < kPages; ++i) {
        m_apTutorialIn[i] = tutorialOpening ? tutorialOpening[i] : nullptr;
        m_apTutorialOut[i] = tutorialClosing ? tutorialClosing[i] : nullptr;
        m_abTutorialShown[i] = 0;
    }
    m_bTutorialOpened = false;
}

void PlayPopups::Clear() { Attach(nullptr, nullptr, nullptr, nullptr); }

// It is visible but not pressable yet; StepTrophies enables it once its timer passes the opening
// duration.
void PlayPopups::OpenTrophy(int i) {
    if (PopupAnimation* p = TrophyOpening(i)) {
        p->SetVisible(1);
        p->SetEnabled(0);
        p->ResetTimer();
    }
}

// Marks that a tutorial was opened, so HideTutorialForDraw has something to do.
void PlayPopups::OpenTutorial(int i) {
    if (PopupAnimation* p = TutorialOpening(i)) {
        m_bTutorialOpened = true;
        p->SetVisible(1);
        p->SetEnabled(0);
        p->ResetTimer();
    }
}

// Takes the length of anim 0 of the pop-up's background sprite; it is 0 when either is missing.
float PlayPopups::OpeningDuration(const PopupAnimation* p) {
    const Sprite* s = p->GetBackground();
    const SpriteAnim* a = s ? s->GetAnim(0) : nullptr;
    return a ? a->GetDuration() : 0.0f;
}

// A closing pop-up that is still running is reported through the index, and one past its duration
// is hidden, disabled and rewound.
void PlayPopups::StepClosing(PopupAnimation* const* closing, int n, int* pnIndex) {
    for (int i = 0; i < n; ++i) {
        PopupAnimation* p = closing[i];
        if (!p || !p->IsEnabled() || !p->IsVisible()) continue;
        if (p->GetTimer() > OpeningDuration(p)) {
            p->SetVisible(0);
            p->SetEnabled(0);
            p->ResetTimer();
        } else {
            *pnIndex = i;
        }
    }
}

void PlayPopups::StepTrophies(bool bReplay, int* pnIndex, String* psText) {
    *pnIndex = -1;
    StepClosing(m_apTrophyOut, kTrophies, pnIndex);
    // An opening waits with its timer held at zero while a closing runs or an earlier opening is
    // visible. The index ends at the last visible opening.
    for (int i = 0; i < kTrophies; ++i) {
        PopupAnimation* p = m_apTrophyIn[i];
        if (!p || !p->IsVisible()) continue;
        if (*pnIndex >= 0) p->ResetTimer();
        *pnIndex = i;
        if (p->GetTimer() > OpeningDuration(p)) {
            if (psText->IsEmpty()) *psText = GetTrophyText(i);
            p->SetEnabled(1);
        }
    }
    if (!bReplay) return;
    for (int i = 0; i < kTrophies; ++i) {
        PopupAnimation* p = m_apTrophyIn[i];
        if (!p || !p->IsVisible() || !p->IsEnabled()) continue;
        // In a replay, a trophy left open kReplayCloseDelay past its opening is pressed
        // automatically.
        if (p->GetTimer() > OpeningDuration(p) + kReplayCloseDelay) Press(p->m_nId);
    }
}

void PlayPopups::StepTutorial(int* pnIndex, String* psText) {
    *pnIndex = -1;
    StepClosing(m_apTutorialOut, kPages, pnIndex);
    for (int i = 0; i < kPages; ++i) {
        PopupAnimation* p = m_apTutorialIn[i];
        if (!p || !p->IsVisible()) continue;
        if (*pnIndex >= 0) p->ResetTimer();
        *pnIndex = i;
        // Unlike a trophy, the page text is set as soon as the page is visible. The page becomes
        // pressable after a fixed 1 s.
        if (psText->IsEmpty()) *psText = GetTutorialPageText(i);
        if (p->GetTimer() > 1.0f) p->SetEnabled(1);
    }
}

int PlayPopups::Press(int nId) {
    // The unsigned cast sends a negative id above both ranges, so it returns 0.
    const uint32_t id = static_cast<uint32_t>(nId);
    PopupAnimation* in = nullptr;
    PopupAnimation* out = nullptr;
    if (id >= kTrophyOpeningId && id < kTrophyOpeningId + kTrophies) {
        in = m_apTrophyIn[id - kTrophyOpeningId];
        out = m_apTrophyOut[id - kTrophyOpeningId];
    } else if (id >= kTutorialOpeningId && id < kTutorialOpeningId + kPages) {
        in = m_apTutorialIn[id - kTutorialOpeningId];
        out = m_apTutorialOut[id - kTutorialOpeningId];
    } else {
        return 0;
    }
    // A matching id returns 1 even when neither pop-up is attached.
    if (in) {
        in->SetVisible(0);
        in->SetEnabled(0);
        in->ResetTimer();
    }
    if (out) {
        out->SetVisible(1);
        out->SetEnabled(1);
        out->ResetTimer();
    }
    return 1;
}

void PlayPopups::HideTutorialForDraw() {
    // Only the pages that are up are touched, here and when they come back.
    if (!m_bTutorialOpened)
        return;
    for (int i = 0; i < kPages; ++i) {
        // Bit 1 records a visible opening and bit 2 a visible closing, so a Restore brings back
        // exactly these.
        m_abTutorialShown[i] = (m_apTutorialIn[i] && m_apTutorialIn[i]->IsVisible() ? 1 : 0) |
                               (m_apTutorialOut[i] && m_apTutorialOut[i]->IsVisible() ? 2 : 0);
        if (m_abTutorialShown[i] & 1) m_apTutorialIn[i]->SetVisible(0);
        if (m_abTutorialShown[i] & 2) m_apTutorialOut[i]->SetVisible(0);
    }
}

// Without a Hide since Attach, every flag is 0 and nothing is shown again.
void PlayPopups::RestoreTutorialAfterDraw() {
    for (int i = 0; i < kPages; ++i) {
        if (m_abTutorialShown[i] & 1) m_apTutorialIn[i]->SetVisible(1);
        if (m_abTutorialShown[i] & 2) m_apTutorialOut[i]->SetVisible(1);
    }
}
