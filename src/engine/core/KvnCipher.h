// The keyed byte scrambler and the keyed 16-bit checksum of the scrambled
// ("KVN ") files.
#pragma once

#include <cstdint>

// A keyed, stateful byte scrambler: every byte's scrambled form depends on the
// key and on all bytes before it since the last Reset.
class Cipher {
public:
    virtual ~Cipher() = default;
    virtual void SetKey(uint32_t key) = 0;
    virtual uint32_t GetKey() const = 0;
    virtual void Encode(uint8_t in, uint8_t* out) = 0;
    virtual void Decode(uint8_t in, uint8_t* out) = 0;
    // Derives the state from the key; Encode and Decode run in step when both
    // sides reset from the same key and see the same bytes.
    virtual void Reset() = 0;
};

class KvnCipher : public Cipher {
public:
    KvnCipher() { Reset(); }
    void SetKey(uint32_t key) override { m_key = key; }
    uint32_t GetKey() const override { return m_key; }
    void Encode(uint8_t in, uint8_t* out) override;
    void Decode(uint8_t in, uint8_t* out) override;
    void Reset() override;

private:
    // Takes in the plain byte and its scrambled form.
    void Advance(uint8_t plain, uint8_t scrambled);

    uint32_t m_key = 0;
    uint8_t m_a = 0;
    uint8_t m_b = 0;
    uint8_t m_i = 0;  // 3-bit counters
    uint8_t m_j = 0;
};

// A keyed 16-bit checksum over a run of bytes.
class Checksum {
public:
    virtual ~Checksum() = default;
    virtual void SetKey(uint32_t key) = 0;
    virtual uint32_t GetKey() const = 0;
    virtual void Reset() = 0;
    virtual void Update(const uint8_t* bytes, int len) = 0;
    virtual uint16_t Value() const = 0;
};

// Each step is a one-to-one map of the two state bytes for a given byte, so
// a change of any single byte always changes the value.
class KvnChecksum : public Checksum {
public:
    KvnChecksum() { Reset(); }
    void SetKey(uint32_t key) override { m_key = key; }
    uint32_t GetKey() const override { return m_key; }
    void Reset() override;
    void Update(const uint8_t* bytes, int len) override;
    // The first state byte in the high half, the second in the low half.
    uint16_t Value() const override { return static_cast<uint16_t>((m_c << 8) | m_d); }

private:
    uint8_t m_c = 0;
    uint8_t m_d = 0;
    uint8_t m_p = 0;  // 3-bit counters
    uint8_t m_q = 0;
    uint32_t m_key = 0;
};
