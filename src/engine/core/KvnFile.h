// Scrambled files: the characters "KVN " (plain), then eight random bytes and
// the payload, both scrambled by one unbroken run of the cipher, then a 16-bit
// little-endian checksum (plain) over the scrambled bytes from offset 4 up to
// the checksum.
#pragma once

#include <cstdint>

#include "engine/core/FileStream.h"
#include "engine/core/KvnCipher.h"
#include "engine/core/String.h"

class KvnFileReader : public FileReader {
public:
    KvnFileReader();
    ~KvnFileReader() override;

    // The file reader's Open, then the magic: 1 when the file begins with
    // "KVN ", else the file is closed and 0.
    int Open(const String& path, int bufferSize) override;
    // Keys and resets the cipher and the checksum, then reads and drops the
    // eight random bytes; returns the count that Read delivered (8).
    int Begin(uint32_t key);
    // 1 when the stored checksum matches the file's bytes; the read position
    // is unchanged. 0 when not open or the file is too short to hold one.
    int VerifyChecksum();
    // Reads up to len bytes and descrambles them; returns the count.
    int Read(void* dst, unsigned len) override;
    int Close() override;

private:
    KvnCipher* m_cipher;
    KvnChecksum* m_checksum;
};

class KvnFileWriter : public FileWriter {
public:
    KvnFileWriter();
    // Finishes the file (checksum and all) when Close was not called.
    ~KvnFileWriter() override;

    // Opens the file to be written whole (it replaces the old one at Close)
    // and writes "KVN ". 1 opened, else 0.
    int Open(const String& path, int bufferSize);
    // Keys and resets the cipher and the checksum, then writes eight random
    // bytes through Write; returns that Write's result.
    int Begin(uint32_t key);
    // Scrambles the bytes, adds the scrambled bytes to the checksum and
    // writes them; returns the count the file writer took (0 when closed).
    int Write(const void* src, unsigned len) override;
    // Writes the checksum (low byte first) and closes: the file writer's
    // Close result (0 when any write failed; the old file is then kept).
    // Calling it again does nothing and answers 1.
    int Close() override;

private:
    using FileWriter::Open;

    KvnCipher* m_cipher;
    KvnChecksum* m_checksum;
    // Bytes are scrambled in pieces of this size.
    static constexpr unsigned kScratchSize = 4096;
    uint8_t m_scratch[kScratchSize];
};
