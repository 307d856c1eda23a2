/*
 * The reader checks the plain magic, Begin keys the cipher and checksum and consumes the random
 * bytes, and Read descrambles in place; the calls must come as Open, Begin, then Read.
 * VerifyChecksum recomputes the sum through the base reader's raw Read and SeekSet, so it leaves
 * the cipher alone and restores the position. The writer mirrors this: Open writes the magic,
 * Begin writes scrambled random bytes, Write scrambles in pieces and sums the scrambled bytes, and
 * Close appends the plain checksum.
 */
#include "engine/core/KvnFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/core/Random.h"

namespace {

const char kMagic[4] = {'K', 'V', 'N', ' '};
constexpr int kMagicSize = 4;
constexpr int kChecksumSize = 2;
constexpr int kRandomBytes = 8;

}  // namespace

// -------------------------------------------------------------- KvnFileReader

KvnFileReader::KvnFileReader() : m_cipher(new KvnCipher), m_checksum(new KvnChecksum) {}

KvnFileReader::~KvnFileReader() {
    delete m_cipher;
    delete m_checksum;
}

int KvnFileReader::Open(const String& path, int bufferSize) {
    if (!FileReader::Open(path, bufferSize)) return 0;
    char magic[kMagicSize] = {};
    // A file shorter than four bytes, or one that starts with other bytes, is closed and rejected.
    if (FileReader::Read(magic, kMagicSize) != kMagicSize || std::memcmp(magic, kMagic, kMagicSize) != 0) {
        FileReader::Close();
        return 0;
    }
    return 1;
}

int KvnFileReader::Begin(uint32_t key) {
    m_cipher->SetKey(key);
    m_checksum->SetKey(key);
    m_cipher->Reset();
    m_checksum->Reset();
    uint8_t random[kRandomBytes];
    // This is the overriding Read, so the random bytes run through the cipher and advance its
    // state; a short file gives fewer than 8.
    return Read(random, kRandomBytes);
}

int KvnFileReader::Read(void* dst, unsigned len) {
    // Descrambled in place: the raw bytes land in dst first.
    const int got = FileReader::Read(dst, len);
    uint8_t* bytes = static_cast<uint8_t*>(dst);
    for (int i = 0; i < got; ++i) m_cipher->Decode(bytes[i], &bytes[i]);
    return got;
}

int KvnFileReader::VerifyChecksum() {
    if (!IsOpen()) return 0;
    const int size = GetSize();
    if (size < kMagicSize + kChecksumSize) return 0;
    const int remembered = Tell();
    int match = 0;
    // The base-class reads skip descrambling, so the checksum sees the scrambled bytes, just as
    // the writer summed them.
    if (FileReader::SeekSet(kMagicSize)) {
        // The raw bytes, in pieces, so that a large file costs no large block.
        m_checksum->Reset();
        uint8_t piece[4096];
        // For a 30-byte file, 24 bytes are summed: 4 magic bytes come before them and 2 stored
        // bytes after.
        int left = size - kMagicSize - kChecksumSize;
        bool complete = true;
        while (left > 0) {
            const int want = std::min(left, static_cast<int>(sizeof piece));
            const int got = FileReader::Read(piece, static_cast<unsigned>(want));
            if (got != want) {
                complete = false;
                break;
            }
            m_checksum->Update(piece, got);
            left -= got;
        }
        uint8_t stored[kChecksumSize] = {};
        if (complete && FileReader::Read(stored, kChecksumSize) == kChecksumSize) {
            // The stored value is little-endian: low byte first.
            const uint16_t value = static_cast<uint16_t>(stored[0] | (stored[1] << 8));
            match = value == m_checksum->Value() ? 1 : 0;
        }
    }
    // The old position is restored even when the sum could not be computed.
    FileReader::SeekSet(remembered);
    return match;
}

int KvnFileReader::Close() { return FileReader::Close(); }

// -------------------------------------------------------------- KvnFileWriter

KvnFileWriter::KvnFileWriter() : m_cipher(new KvnCipher), m_checksum(new KvnChecksum) {}

KvnFileWriter::~KvnFileWriter() {
    // If the file is still open, this writes the checksum and finishes it.
    KvnFileWriter::Close();
    delete m_cipher;
    delete m_checksum;
}

int KvnFileWriter::Open(const String& path, int bufferSize) {
    // append = 0, so the file is written whole and replaces the old one only at a clean Close.
    if (!FileWriter::Open(path, bufferSize, 0)) return 0;
    // A failed write is remembered by the file writer and reported by Close.
    FileWriter::Write(kMagic, kMagicSize);
    return 1;
}

int KvnFileWriter::Begin(uint32_t key) {
    m_cipher->SetKey(key);
    m_checksum->SetKey(key);
    m_cipher->Reset();
    m_checksum->Reset();
    Random::Seed();
    uint8_t random[kRandomBytes];
    for (uint8_t& b : random) b = static_cast<uint8_t>(Random::Next() & 0xFF);
    // The bytes go through this class's Write, so they are scrambled and summed like the payload.
    return Write(random, kRandomBytes);
}

int KvnFileWriter::Write(const void* src, unsigned len) {
    if (!IsOpen()) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(src);
    long long taken = 0;
    while (len > 0) {
        // Input is taken in scratch-sized pieces: 10000 bytes go as 4096, 4096, 1808.
        const unsigned n = std::min(len, kScratchSize);
        for (unsigned i = 0; i < n; ++i) m_cipher->Encode(in[i], &m_scratch[i]);
        m_checksum->Update(m_scratch, static_cast<int>(n));
        taken += FileWriter::Write(m_scratch, n);
        in += n;
        len -= n;
    }
    // len is unsigned, so the total can exceed an int; it is clamped to INT_MAX.
    return static_cast<int>(std::min(taken, static_cast<long long>(INT_MAX)));
}

int KvnFileWriter::Close() {
    // On a second Close, no second checksum is written.
    if (!IsOpen()) return 1;
    const uint16_t value = m_checksum->Value();
    const uint8_t stored[kChecksumSize] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    // The base Write stores the checksum unscrambled and leaves it out of the sum.
    FileWriter::Write(stored, kChecksumSize);
    return FileWriter::Close();
}
