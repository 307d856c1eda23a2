/*
 * Holds a stage's recording as a doubly linked list of owned events and moves it to and from
 * streams. Each event packs its mouse point and four flags into the low 24 bits of one word. That
 * word is stored as three bytes, followed by the step and the clock as little-endian float bits,
 * 11 bytes in all. A list is stored as its count, then each event from the head. Reading clears
 * the list, checks the count against the bytes left before allocating, and empties the list again
 * on any short or out-of-range event.
 */
#include "play/ReplayEvent.h"

#include <cstring>
#include <utility>

#include "engine/core/Stream.h"
#include "play/LogFormat.h"
#include "play/RecordIO.h"

namespace {

// 3 packed bytes, plus 4 for the step and 4 for the clock.
constexpr unsigned kEventBytes = 11;

// Uses the same byte order as WriteFloat, but writes into a buffer so that one event goes out in a
// single Write.
void PutFloat(uint8_t* pBytes, float fValue)
{
    uint32_t u;
    std::memcpy(&u, &fValue, 4);
    for (int i = 0; i < 4; ++i)
        pBytes[i] = static_cast<uint8_t>(u >> (8 * i));
}

float GetFloat(const uint8_t* pBytes)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(pBytes[i]) << (8 * i);
    float fValue;
    std::memcpy(&fValue, &u, 4);
    return fValue;
}

}  // namespace

bool IsStoredTimeValid(float fTime)
{
    return fTime >= -kMaxStoredTime && fTime <= kMaxStoredTime;  // false for NaN
}

void ReplayEvent::SetMouse(int x, int y)
{
    // Each coordinate is masked to 10 bits, so values wrap: x = 1030 is stored as 6, and x = -1 is
    // stored as 1023.
    const uint32_t uPoint = (static_cast<uint32_t>(x) & 1023u) << 4 | (static_cast<uint32_t>(y) & 1023u) << 14;
    // Bits 4-23 are cleared before the OR so the old point cannot mix in; the flags in bits 0-3
    // and bits 24-31 are kept.
    m_uPacked = (m_uPacked & ~(0xFFFFFu << 4)) | uPoint;
}

void ReplayEvent::SetFlags(int bMoved, int bPressed, int bReleased, int bHeld)
{
    // Any nonzero argument sets its flag.
    m_uPacked &= ~0xFu;
    if (bMoved != 0)
        m_uPacked |= 1u;
    if (bPressed != 0)
        m_uPacked |= 2u;
    if (bReleased != 0)
        m_uPacked |= 4u;
    if (bHeld != 0)
        m_uPacked |= 8u;
}

int ReplayEvent::Write(OutputStream* pStream) const
{
    uint8_t bytes[kEventBytes];
    // Only bits 0-23 are written; bits 24-31 are not stored.
    bytes[0] = static_cast<uint8_t>(m_uPacked);
    bytes[1] = static_cast<uint8_t>(m_uPacked >> 8);
    bytes[2] = static_cast<uint8_t>(m_uPacked >> 16);
    PutFloat(bytes + 3, m_fElapsedTime);
    PutFloat(bytes + 7, m_fTime);
    pStream->Write(bytes, kEventBytes);
    return 1;
}

int ReplayEvent::Read(InputStream* pStream)
{
    uint8_t bytes[kEventBytes];
    // On a short read the members are left untouched, because the bytes went only into the local
    // buffer.
    if (pStream->Read(bytes, kEventBytes) != static_cast<int>(kEventBytes))
        return 0;
    m_uPacked = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                static_cast<uint32_t>(bytes[2]) << 16;
    m_fElapsedTime = GetFloat(bytes + 3);
    m_fTime = GetFloat(bytes + 7);
    return 1;
}

ReplayEventList::~ReplayEventList()
{
    Clear();
}

void ReplayEventList::Link(ReplayEvent* pEvent)
{
    // Link keeps the head, the tail and the count in step; the first event linked becomes both
    // head and tail.
    pEvent->m_pPrevious = m_pTail;
    pEvent->m_pNext = nullptr;
    if (m_pTail != nullptr)
        m_pTail->m_pNext = pEvent;
    else
        m_pHead = pEvent;
    m_pTail = pEvent;
    ++m_nCount;
}

void ReplayEventList::Append(int x, int y, int bMoved, int bPressed, int bReleased, int bHeld, float fTime,
                             float fElapsedTime)
{
    ReplayEvent* pEvent = new ReplayEvent;
    pEvent->SetMouse(x, y);
    pEvent->SetFlags(bMoved, bPressed, bReleased, bHeld);
    pEvent->SetElapsedTime(fElapsedTime);
    pEvent->SetTime(fTime);
    // The test is negated so that a NaN clock is logged as well.
    if (!(fTime > 0.0f)) {
        LogFormat("Error Write Time is Zero nNum = %d", m_nCount + 1);
        LogFormat("Error Write Time is Zero m_fTime = %f", static_cast<double>(fTime));
        LogFormat("Error Write Time is Zero fElapsedTime = %f", static_cast<double>(fElapsedTime));
        LogFormat("Error Write Time is Zero nMouse = %d,%d", x, y);
    }
    Link(pEvent);
}

void ReplayEventList::RemoveLast()
{
    ReplayEvent* pLast = m_pTail;
    if (pLast == nullptr)
        return;
    // The new tail's next pointer is cleared so that no remaining link points at the deleted
    // event.
    m_pTail = pLast->m_pPrevious;
    if (m_pTail != nullptr)
        m_pTail->m_pNext = nullptr;
    else
        m_pHead = nullptr;
    delete pLast;
    --m_nCount;
}

void ReplayEventList::Clear()
{
    ReplayEvent* pEvent = m_pHead;
    while (pEvent != nullptr) {
        // The next pointer is read before the delete, since the event cannot be touched
        // afterwards.
        ReplayEvent* pNext = pEvent->m_pNext;
        delete pEvent;
        pEvent = pNext;
    }
    m_pHead = nullptr;
    m_pTail = nullptr;
    m_nCount = 0;
}

int ReplayEventList::Write(OutputStream* pStream) const
{
    WriteInt32(pStream, m_nCount);
    for (const ReplayEvent* pEvent = m_pHead; pEvent != nullptr; pEvent = pEvent->m_pNext)
        pEvent->Write(pStream);
    return 1;
}

int ReplayEventList::Read(InputStream* pStream)
{
    // Clearing first means a refused read leaves an empty list, not the previous one.
    Clear();
    RecordReader in(pStream);
    const int32_t nCount = in.Int();
    // Replay files are shared: a count the file cannot hold is refused
    // before anything is allocated.
    if (!in.Ok() || !in.CountFits(nCount, kEventBytes))
        return 0;
    // CountFits has bounded nCount by BytesLeft() / 11, so the loop allocates no more events than
    // the stream could fill.
    for (int32_t i = 0; i < nCount; ++i) {
        ReplayEvent* pEvent = new ReplayEvent;
        // A shared file's times reach the drawing's int conversions.
        if (!pEvent->Read(pStream) || !IsStoredTimeValid(pEvent->GetTime())) {
            delete pEvent;
            // The unlinked event was deleted just above, and Clear frees every event already
            // linked.
            Clear();
            return 0;
        }
        Link(pEvent);
    }
    int nIndex = 1;
    // Starts at the second event and compares each with its predecessor; nIndex is the zero-based
    // position of pEvent.
    for (const ReplayEvent* pEvent = m_pHead ? m_pHead->m_pNext : nullptr; pEvent != nullptr;
         pEvent = pEvent->m_pNext, ++nIndex) {
        // Only a clock lower than the one before is logged; equal times pass silently.
        if (!(pEvent->m_pPrevious->GetTime() > pEvent->GetTime()))
            continue;
        LogFormat("nNum = %d\r\n", nIndex);
        LogFormat("Error Write Time is Zero m_fTime = %f", static_cast<double>(pEvent->GetTime()));
        LogFormat("Error Write Time is Zero fElapsedTime = %f", static_cast<double>(pEvent->GetElapsedTime()));
        LogFormat("Error Write Time is Zero nMouse = %d,%d", pEvent->GetMouseX(), pEvent->GetMouseY());
    }
    return 1;
}

void ReplayEventList::Swap(ReplayEventList& other)
{
    // Only the three fields change hands, and the events keep their own links, so each chain stays
    // intact in its new list.
    std::swap(m_pHead, other.m_pHead);
    std::swap(m_pTail, other.m_pTail);
    std::swap(m_nCount, other.m_nCount);
}
