#pragma once
#include <cstdint>

class InputStream;
class OutputStream;

// The largest stage clock, of either sign, that a stored stage may hold:
// every position and frame number the scene derives from the clock then
// still fits an int. A recording or stage with another time is refused.
constexpr float kMaxStoredTime = 2e9f;
// A finite time within kMaxStoredTime.
bool IsStoredTimeValid(float fTime);

// One recorded frame of a stage: the mouse point and flags packed into 24
// bits, the frame's time step and the stage clock. Stored as 11 bytes.
class ReplayEvent {
public:
    ReplayEvent() = default;
    ReplayEvent(const ReplayEvent&) = delete;
    ReplayEvent& operator=(const ReplayEvent&) = delete;
    virtual ~ReplayEvent() = default;

    // Stores x and y in 10 bits each; the flag bits stay.
    void SetMouse(int x, int y);
    // Replaces the four flag bits.
    void SetFlags(int bMoved, int bPressed, int bReleased, int bHeld);
    void SetTime(float fTime) { m_fTime = fTime; }
    void SetElapsedTime(float fElapsedTime) { m_fElapsedTime = fElapsedTime; }

    int GetMouseX() const { return static_cast<int>((m_uPacked >> 4) & 1023u); }
    int GetMouseY() const { return static_cast<int>((m_uPacked >> 14) & 1023u); }
    int IsMoved() const { return static_cast<int>(m_uPacked & 1u); }
    int IsPressed() const { return static_cast<int>((m_uPacked >> 1) & 1u); }
    int IsReleased() const { return static_cast<int>((m_uPacked >> 2) & 1u); }
    float GetTime() const { return m_fTime; }
    float GetElapsedTime() const { return m_fElapsedTime; }

    ReplayEvent* GetPrevious() const { return m_pPrevious; }
    ReplayEvent* GetNext() const { return m_pNext; }

    // The 11-byte record: packed bits 0-23 lowest byte first, the step, the
    // clock. Always 1.
    int Write(OutputStream* pStream) const;
    // Reads the record; bits 24-31 become 0. 0 when the stream ends first.
    int Read(InputStream* pStream);

private:
    friend class ReplayEventList;

    ReplayEvent* m_pPrevious = nullptr;
    ReplayEvent* m_pNext = nullptr;
    // bit 0 moved, 1 pressed, 2 released, 3 held, 4-13 x, 14-23 y
    uint32_t m_uPacked = 0;
    float m_fElapsedTime = 0.0f;
    float m_fTime = 0.0f;
};

// A stage's recording: one event per frame, owned, in frame order.
class ReplayEventList {
public:
    ReplayEventList() = default;
    ReplayEventList(const ReplayEventList&) = delete;
    ReplayEventList& operator=(const ReplayEventList&) = delete;
    virtual ~ReplayEventList();

    // A new event at the tail. A clock not above 0 is logged, and the event
    // is kept all the same.
    void Append(int x, int y, int bMoved, int bPressed, int bReleased, int bHeld, float fTime, float fElapsedTime);
    void RemoveLast();
    void Clear();

    ReplayEvent* GetHead() const { return m_pHead; }
    ReplayEvent* GetTail() const { return m_pTail; }
    int GetCount() const { return m_nCount; }

    // The count, then every event from the head. Always 1.
    int Write(OutputStream* pStream) const;
    // Replaces the list with a stored one; times that run backwards are
    // logged and kept. A count that is negative or larger than the stream
    // can hold, a stream that ends early, or a frame time that is not a
    // stored time (IsStoredTimeValid) refuses the recording: 0 and an empty
    // list.
    int Read(InputStream* pStream);
    // Exchanges the events of the two lists (no event is copied).
    void Swap(ReplayEventList& other);

private:
    void Link(ReplayEvent* pEvent);

    ReplayEvent* m_pHead = nullptr;
    ReplayEvent* m_pTail = nullptr;
    int m_nCount = 0;
};
