/*
 * Reset derives the working state from the four key bytes, and each Encode or Decode turns one
 * byte and then passes the plain byte and its scrambled form to Advance. Both sides therefore stay
 * in step only when they reset from the same key and handle the same bytes in the same order.
 * Decode undoes Encode's steps in reverse. The checksum folds each byte into two state bytes,
 * while two counters walk through the key bytes.
 */
#include "engine/core/KvnCipher.h"

namespace {

uint8_t RotateLeft(uint8_t v, unsigned n) {
    // Only the low three bits of n count: a rotate by 9 is a rotate by 1.
    n &= 7u;
    return n == 0 ? v : static_cast<uint8_t>((v << n) | (v >> (8u - n)));
}

// A right rotate by n is a left rotate by 8 - n; n = 0 gives 8, which RotateLeft masks back to 0.
uint8_t RotateRight(uint8_t v, unsigned n) { return RotateLeft(v, 8u - (n & 7u)); }

// index & 3 picks a key byte, lowest first: index 1 gives bits 8..15, and index 4 wraps to byte 0.
uint8_t KeyByte(uint32_t key, unsigned index) { return static_cast<uint8_t>(key >> (8u * (index & 3u))); }

}  // namespace

// ------------------------------------------------------------------ KvnCipher

void KvnCipher::Reset() {
    m_a = static_cast<uint8_t>(KeyByte(m_key, 0) ^ KeyByte(m_key, 2) ^ 0xA5u);
    m_b = static_cast<uint8_t>(KeyByte(m_key, 1) ^ KeyByte(m_key, 3) ^ 0x3Cu);
    m_i = static_cast<uint8_t>((m_key >> 5) & 7u);
    m_j = static_cast<uint8_t>((m_key >> 13) & 7u);
}

void KvnCipher::Advance(uint8_t plain, uint8_t scrambled) {
    m_a = static_cast<uint8_t>(RotateLeft(m_a, m_j + 1u) + scrambled + KeyByte(m_key, m_i));
    m_b = static_cast<uint8_t>((m_b ^ plain) * 5u + 0x2Bu + KeyByte(m_key, m_j));
    m_i = static_cast<uint8_t>((m_i + 1u + (scrambled & 3u)) & 7u);
    m_j = static_cast<uint8_t>((m_j + 3u + (plain & 1u)) & 7u);
}

void KvnCipher::Encode(uint8_t in, uint8_t* out) {
    const uint8_t scrambled = RotateLeft(static_cast<uint8_t>((in ^ m_a) + m_b), m_i);
    *out = scrambled;
    Advance(in, scrambled);
}

void KvnCipher::Decode(uint8_t in, uint8_t* out) {
    // The inverse of Encode: rotate right by m_i, subtract m_b, then xor m_a. Advance gets the
    // same (plain, scrambled) pair Encode gave it, so the states match.
    const uint8_t plain = static_cast<uint8_t>(static_cast<uint8_t>(RotateRight(in, m_i) - m_b) ^ m_a);
    *out = plain;
    Advance(plain, in);
}

// ---------------------------------------------------------------- KvnChecksum

void KvnChecksum::Reset() {
    m_c = static_cast<uint8_t>(KeyByte(m_key, 3) ^ 0x5Au);
    m_d = static_cast<uint8_t>(KeyByte(m_key, 0) ^ 0xC3u);
    m_p = static_cast<uint8_t>(m_key & 7u);
    m_q = static_cast<uint8_t>((m_key >> 8) & 7u);
}

void KvnChecksum::Update(const uint8_t* bytes, int len) {
    for (int k = 0; k < len; ++k) {
        // For a fixed byte both steps are one-to-one in the state, and the
        // first is one-to-one in the byte: a changed byte is never lost.
        m_c = static_cast<uint8_t>((RotateLeft(m_c, m_p + 1u) ^ bytes[k]) + KeyByte(m_key, m_q));
        m_d = static_cast<uint8_t>(RotateLeft(m_d, m_q) + m_c + 0x1Du);
        // The counters step by 1 and 3 modulo 8.
        m_p = static_cast<uint8_t>((m_p + 1u) & 7u);
        m_q = static_cast<uint8_t>((m_q + 3u) & 7u);
    }
}
