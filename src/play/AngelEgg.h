#pragma once
// An angel egg: it flies over the board to a cell and clicks it, like the
// player. Mode 0 clears lone eggs (eggs without a neighbour of their colour,
// which the player cannot clear); mode 1 plays groups by itself in automatic
// play. The angels of a stage live in one array and avoid each other's
// targets; their draws come from the stage generator, so a replay that runs
// them in the same order at the same point of every frame repeats them.
#include "engine/core/Geometry.h"

class Board;
class Gf2D;
class InputStream;
class OutputStream;
class Sprite;
class ThrottledCuePlayer;

class AngelEgg {
public:
    enum Mode : int { kModeLoneEgg = 0, kModeAutoPlay = 1 };
    enum State : int { kStateIdle = 0, kStateMoving = 1, kStateHidden = 2 };
    static constexpr int kRecordSize = 48;
    // The cue of a lone-egg click.
    static constexpr int kLoneEggCue = 32;
    // Seconds an angel sent to sleep takes to slide off the board.
    static constexpr float kSleepSlideTime = 0.8f;

    AngelEgg();
    AngelEgg(const AngelEgg&) = delete;
    AngelEgg& operator=(const AngelEgg&) = delete;
    virtual ~AngelEgg() = default;

    // time += s; a hidden angel only advances its move timer; otherwise the
    // mode's update. 1.
    virtual int Update(float fSeconds);
    // Draws the angel in the board's coordinates (nothing without a device,
    // a board, a sprite or an animation). 1.
    virtual int Render(Gf2D* pGf2d);
    virtual int UpdateLoneEggMode(float fSeconds);
    virtual int UpdateAutoPlayMode(float fSeconds);
    // Non-zero: sends the angel to sleep (it slides off the board to the
    // left, stopping its flight where it is); zero: wakes it where its sleep
    // flight has brought it. 1.
    virtual int SetHidden(int bHide);
    virtual int IsHidden() const { return m_nState == kStateHidden ? 1 : 0; }

    // 1 when another angel of the same array is moving to that cell.
    int IsCellTaken(int nCol, int nRow) const;

    // The 48-byte record. Load: 0 when the stream ends early or the record
    // holds a mode, state, scan toggle, column or row out of range, a float
    // that is not finite or a move duration not above 0; the angel is then
    // unchanged. The pointers and the count are not stored.
    int Save(OutputStream* pStream) const;
    int Load(InputStream* pStream);

    // What the play scene sets at stage set-up and after loading.
    void SetBoard(Board* pBoard) { m_pBoard = pBoard; }
    void SetCuePlayer(ThrottledCuePlayer* pCues) { m_pCues = pCues; }
    void SetSprite(const Sprite* pSprite) { m_pSprite = pSprite; }
    // The array this angel belongs to: its first angel and the count.
    void SetArray(AngelEgg* pFirst, int nCount)
    {
        m_pArray = pFirst;
        m_nCount = nCount;
    }
    void SetMode(int nMode) { m_nMode = nMode; }
    void SetMoveDuration(float fSeconds) { m_fMoveDuration = fSeconds; }
    void SetPosition(const Vec2& v) { m_vPosition = v; }
    void SetTarget(const Vec2& v) { m_vTarget = v; }
    void SetTime(float fSeconds) { m_fTime = fSeconds; }

    int GetMode() const { return m_nMode; }
    int GetState() const { return m_nState; }
    int GetColumn() const { return m_nColumn; }
    int GetRow() const { return m_nRow; }
    const Vec2& GetPosition() const { return m_vPosition; }
    const Vec2& GetTarget() const { return m_vTarget; }
    float GetTime() const { return m_fTime; }
    float GetMoveTimer() const { return m_fMoveTimer; }
    float GetMoveDuration() const { return m_fMoveDuration; }
    int GetScanToggle() const { return m_nScanToggle; }
    // Where the current flight has brought the angel: position moved toward
    // the target by the flight fraction (clamped to 0..1).
    Vec2 GetFlightPoint() const;

private:
    // Move timer / move duration, clamped to 0..1 (0 for a timer or duration
    // that gives no number).
    float FlightFraction() const;
    // State 0 at the flight point, move timer 0; the target stays.
    void StopWhereItIs();
    // Takes the cell as the target and starts the flight.
    void TakeTarget(int nCol, int nRow);
    // The board click at the end of a flight: the angel rests on its target.
    void ClickTarget();
    void UpdateAutoPlayMoving(float fSeconds);

    int m_nMode = kModeLoneEgg;
    int m_nColumn = 0;
    int m_nRow = 0;
    Vec2 m_vPosition;
    Vec2 m_vTarget;
    float m_fTime = 0.0f;
    float m_fMoveTimer = 0.0f;
    float m_fMoveDuration = 3.0f;
    Board* m_pBoard = nullptr;
    ThrottledCuePlayer* m_pCues = nullptr;
    const Sprite* m_pSprite = nullptr;
    int m_nState = kStateIdle;
    int m_nScanToggle = 0;
    int m_nCount = 0;
    AngelEgg* m_pArray = nullptr;
};
