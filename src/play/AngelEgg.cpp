/*
 * Flies an angel from m_vPosition toward m_vTarget while m_fMoveTimer runs up to m_fMoveDuration,
 * then clicks the target cell on the board. Update advances the clock and hands idle and moving
 * angels to the mode's update, which picks a target, abandons it when the board changes under it,
 * or clicks it. A sleeping angel slides off to the left in Render, timed by kSleepSlideTime, and
 * skips all targeting. Save writes twelve fields, and Load reads them back in the same order,
 * checking every one before any is assigned.
 */
#include "play/AngelEgg.h"

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "play/Board.h"
#include "play/RecordIO.h"
#include "play/StageBounds.h"
#include "play/SeededRandom.h"
#include "play/ThrottledCuePlayer.h"

namespace {

// The largest grid side a stage file holds; a target cell beyond it cannot
// come from a real stage.
constexpr int kMaxGridSide = 16;

// Clamped to 0..1; NaN (0 / 0) counts as 0.
float Clamp01(float f)
{
    // Written as a negated comparison so that negative values and NaN both fail it and give 0.
    if (!(f > 0.0f))
        return 0.0f;
    return f < 1.0f ? f : 1.0f;
}

Vec2 Lerp(const Vec2& vFrom, const Vec2& vTo, float f)
{
    return vFrom + (vTo - vFrom) * f;
}

// Floor of a half, also for a negative size.
int HalfFloor(int n)
{
    // Rounds toward minus infinity: 5 gives 2, and -3 gives -((1 + 3) / 2) = -2, the floor of
    // -1.5.
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}

}  // namespace

AngelEgg::AngelEgg() = default;

float AngelEgg::FlightFraction() const
{
    // A zero duration gives infinity for a positive timer (clamped to 1) and NaN for a zero timer
    // (clamped to 0).
    return Clamp01(m_fMoveTimer / m_fMoveDuration);
}

Vec2 AngelEgg::GetFlightPoint() const
{
    return Lerp(m_vPosition, m_vTarget, FlightFraction());
}

void AngelEgg::StopWhereItIs()
{
    m_nState = kStateIdle;
    // The flight point is taken before the timer is reset, because GetFlightPoint reads the timer.
    m_vPosition = GetFlightPoint();
    m_fMoveTimer = 0.0f;
}

void AngelEgg::TakeTarget(int nCol, int nRow)
{
    m_nColumn = nCol;
    m_nRow = nRow;
    // The target is in board pixels: column 3 with 20-pixel cells gives x = 60. Render adds half a
    // cell to centre the angel.
    m_vTarget.Set(static_cast<float>(nCol * m_pBoard->GetCellWidth()),
                  static_cast<float>(nRow * m_pBoard->GetCellHeight()));
    m_nState = kStateMoving;
    m_fMoveTimer = 0.0f;
}

void AngelEgg::ClickTarget()
{
    m_pBoard->Click(m_nColumn, m_nRow);
    // The angel rests on the clicked cell, so the next flight starts from there.
    m_vPosition = m_vTarget;
    m_fMoveTimer = 0.0f;
    m_nState = kStateIdle;
}

int AngelEgg::Update(float fSeconds)
{
    m_fTime += fSeconds;
    if (m_nState == kStateHidden) {
        // Only the move timer runs while hidden, which drives the sleep slide; no mode update
        // runs, so a sleeping angel targets and clicks nothing.
        m_fMoveTimer += fSeconds;
        return 1;
    }
    if (m_nMode == kModeLoneEgg)
        UpdateLoneEggMode(fSeconds);
    else if (m_nMode == kModeAutoPlay)
        UpdateAutoPlayMode(fSeconds);
    return 1;
}

int AngelEgg::IsCellTaken(int nCol, int nRow) const
{
    if (m_pArray == nullptr)
        return 0;
    for (int i = 0; i < m_nCount; ++i) {
        const AngelEgg& other = m_pArray[i];
        if (&other != this && other.m_nState == kStateMoving && other.m_nColumn == nCol && other.m_nRow == nRow)
            return 1;
    }
    return 0;
}

int AngelEgg::UpdateLoneEggMode(float fSeconds)
{
    if (m_pBoard == nullptr)
        return 1;
    if (m_nState == kStateIdle) {
        // Every candidate becomes the target and then a draw decides whether
        // the scan stops there; a later candidate replaces an earlier one.
        const int nColumns = m_pBoard->GetColumns();
        const int nRows = m_pBoard->GetRows();
        bool bStop = false;
        for (int nRow = 0; nRow < nRows && !bStop; ++nRow) {
            for (int k = 0; k < nColumns && !bStop; ++k) {
                const int nCol = m_nScanToggle == 0 ? k : nColumns - 1 - k;
                // Only lone eggs (groups of size 1) that no other moving angel has taken qualify.
                // When no draw stops the scan, the last qualifying cell stays the target; when
                // none qualifies, the angel stays idle.
                if (m_pBoard->GroupSizeAt(nCol, nRow) != 1 || IsCellTaken(nCol, nRow))
                    continue;
                TakeTarget(nCol, nRow);
                bStop = RandomUpTo(4) == 0;
            }
        }
        // The toggle flips on every idle scan, even one that found nothing, so the column
        // direction alternates between scans.
        m_nScanToggle = m_nScanToggle == 0 ? 1 : 0;
    } else if (m_nState == kStateMoving) {
        // The target is dropped once its cell is no longer a lone egg or another angel is moving
        // to it.
        if (m_pBoard->GroupSizeAt(m_nColumn, m_nRow) != 1 || IsCellTaken(m_nColumn, m_nRow)) {
            // Gives up where the flight has brought it; this fraction is not
            // clamped (a timer can pass the duration by one frame).
            m_nState = kStateIdle;
            m_vPosition = Lerp(m_vPosition, m_vTarget, m_fMoveTimer / m_fMoveDuration);
            m_vTarget = m_vPosition;
            m_fMoveTimer = 0.0f;
        } else if (m_fMoveTimer > m_fMoveDuration) {
            ClickTarget();
            if (m_pCues != nullptr)
                m_pCues->PlaySoundThrottled(kLoneEggCue);
        } else {
            m_fMoveTimer += fSeconds;
        }
    }
    return 1;
}

int AngelEgg::UpdateAutoPlayMode(float fSeconds)
{
    if (m_pBoard == nullptr)
        return 1;
    if (m_nState == kStateIdle) {
        const SortedGroupList& groups = m_pBoard->GetGroups();
        const int n = groups.GetCount();
        if (n == 0)
            return 1;
        // The second group is chosen when the first has size 1 or less and another exists: with
        // sizes 1 then 5, index 1 is used.
        const int nChosen = n > 1 && groups.SizeAt(0) <= 1 ? 1 : 0;
        const Vec2& vPoint = groups.PointAt(nChosen);
        // The group's point holds the column and row as floats and is truncated to cells.
        const int nCol = static_cast<int>(vPoint.x);
        const int nRow = static_cast<int>(vPoint.y);
        // No target is taken and the angel stays idle; the choice is made again at the next
        // update.
        if (m_pBoard->GroupSizeAt(nCol, nRow) <= 1 || IsCellTaken(nCol, nRow))
            return 1;
        TakeTarget(nCol, nRow);
    } else if (m_nState == kStateMoving) {
        UpdateAutoPlayMoving(fSeconds);
    }
    return 1;
}

void AngelEgg::UpdateAutoPlayMoving(float fSeconds)
{
    const SortedGroupList& groups = m_pBoard->GetGroups();
    const int n = groups.GetCount();
    if (n == 0) {
        StopWhereItIs();
        m_vTarget = m_vPosition;
        return;
    }
    const int nChosen = n > 1 && groups.SizeAt(0) <= 1 ? 1 : 0;
    const Vec2& vPoint = groups.PointAt(nChosen);
    const int l = m_pBoard->GroupSizeAt(static_cast<int>(vPoint.x), static_cast<int>(vPoint.y));
    const int c = m_pBoard->GroupSizeAt(m_nColumn, m_nRow);
    // Stops when the target is no longer a group, or has grown past the chosen group by more than
    // 2: with a chosen group of 4, a target of 7 stops the flight, since 7 > 6.
    bool bStop = c <= 1 || c > l + 2;
    if (!bStop && n == 2) {
        const int nFirst = groups.SizeAt(0);
        bStop = nFirst <= 1 || c > nFirst;
    } else if (!bStop && n == 1) {
        // With one group left, the flight goes on only when that group covers the whole board, for
        // example 64 cells on 8 x 8.
        bStop = c != m_pBoard->GetColumns() * m_pBoard->GetRows();
    }
    if (bStop) {
        StopWhereItIs();
        return;
    }
    if (m_fMoveTimer > m_fMoveDuration)
        ClickTarget();
    else
        m_fMoveTimer += fSeconds;
}

int AngelEgg::SetHidden(int bHide)
{
    if (bHide) {
        if (m_nState == kStateHidden)
            return 1;
        // The fraction is taken before the state changes. With t = 0.5 the angel leaves from its
        // flight point toward x = -345 on its own row, and the restarted timer then times the
        // slide.
        const float t = FlightFraction();
        m_nState = kStateHidden;
        m_vPosition = Lerp(m_vPosition, m_vTarget, t);
        m_vTarget.Set(-320.0f - 50.0f * t, m_vPosition.y);
        m_fMoveTimer = 0.0f;
    } else if (m_nState == kStateHidden) {
        const float t = FlightFraction();
        m_nState = kStateIdle;
        m_vPosition = Lerp(m_vPosition, m_vTarget, t);
        // The target is set equal to the position, so the woken angel rests idle until its mode
        // picks a cell.
        m_vTarget = m_vPosition;
        m_fMoveTimer = 0.0f;
    }
    return 1;
}

int AngelEgg::Render(Gf2D* pGf2d)
{
    if (pGf2d == nullptr || m_pBoard == nullptr || m_pSprite == nullptr || m_pSprite->GetAnimCount() == 0)
        return 1;
    const bool bHidden = m_nState == kStateHidden;
    // A hidden angel's slide is timed by kSleepSlideTime, and every other flight by the move
    // duration.
    const float s = bHidden ? kSleepSlideTime : m_fMoveDuration;
    const float f = Clamp01(m_fMoveTimer / s);
    Vec2 vPoint = Lerp(m_vPosition, m_vTarget, f);
    vPoint += Vec2(static_cast<float>(HalfFloor(m_pBoard->GetCellWidth())),
                   static_cast<float>(HalfFloor(m_pBoard->GetCellHeight())));
    float fAnimTime = m_fTime;
    if (bHidden) {
        // The sleep slide plays the animation backwards, then the angel is gone.
        fAnimTime = kSleepSlideTime - m_fMoveTimer;
        if (!(fAnimTime > 0.0f))
            return 1;
    }
    // Picks the facing: animation 1 when the target lies at least one pixel to the right. A
    // sleeping angel, whose target is far to the left, uses animation 0.
    const SpriteAnim* pAnim = m_pSprite->GetAnim(m_vTarget.x - 1.0f >= m_vPosition.x ? 1 : 0);
    if (pAnim != nullptr)
        pAnim->Draw(pGf2d, vPoint, fAnimTime);
    return 1;
}

int AngelEgg::Save(OutputStream* pStream) const
{
    // Twelve 4-byte fields, which make up the 48-byte record; the order must match Load.
    WriteInt32(pStream, m_nMode);
    WriteInt32(pStream, m_nColumn);
    WriteInt32(pStream, m_nRow);
    WriteFloat(pStream, m_vPosition.x);
    WriteFloat(pStream, m_vPosition.y);
    WriteFloat(pStream, m_vTarget.x);
    WriteFloat(pStream, m_vTarget.y);
    WriteFloat(pStream, m_fTime);
    WriteFloat(pStream, m_fMoveTimer);
    WriteFloat(pStream, m_fMoveDuration);
    WriteInt32(pStream, m_nState);
    WriteInt32(pStream, m_nScanToggle);
    return 1;
}

int AngelEgg::Load(InputStream* pStream)
{
    RecordReader in(pStream);
    const int nMode = in.Int();
    const int nColumn = in.Int();
    const int nRow = in.Int();
    const float fPosX = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
    const float fPosY = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
    const float fTargetX = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
    const float fTargetY = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
    const float fTime = in.Within(kMinElapsed, kMaxStoredTime);
    const float fMoveTimer = in.Within(kMinElapsed, kMaxStoredTime);
    const float fMoveDuration = in.DurationUpTo(kMaxStoredTime);  // flights divide by it
    const int nState = in.Int();
    const int nScanToggle = in.Int();
    // Every field is read before any check, and nothing is assigned until both checks pass, so a
    // rejected record leaves the angel unchanged.
    if (!in.Ok())
        return 0;
    // Column and row are checked against kMaxGridSide, not the current board's size.
    if (nMode < kModeLoneEgg || nMode > kModeAutoPlay || nState < kStateIdle || nState > kStateHidden ||
        nScanToggle < 0 || nScanToggle > 1 || nColumn < 0 || nColumn >= kMaxGridSide || nRow < 0 ||
        nRow >= kMaxGridSide)
        return 0;
    m_nMode = nMode;
    m_nColumn = nColumn;
    m_nRow = nRow;
    m_vPosition.Set(fPosX, fPosY);
    m_vTarget.Set(fTargetX, fTargetY);
    m_fTime = fTime;
    m_fMoveTimer = fMoveTimer;
    m_fMoveDuration = fMoveDuration;
    m_nState = nState;
    m_nScanToggle = nScanToggle;
    return 1;
}
