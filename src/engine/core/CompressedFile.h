// The compressed container of the save files: a 20-byte header ("KZ",
// "VERSION1.0", raw size u32 LE, packed size u32 LE) followed by the output
// of zlib's compress. The writer collects everything in memory and stores it
// at Close; the reader inflates the whole content at Open. A file without the
// header is read plain (BMP pictures may or may not be stored in it).
#pragma once

#include <cstdint>

#include "engine/core/FileStream.h"
#include "engine/core/String.h"

// zlib's compress (default level) and uncompress. dstLen carries the capacity
// of dst in and the produced length out. 1 on success, else 0.
int Compress(const void* src, uint32_t srcLen, void* dst, uint32_t* dstLen);
int Uncompress(const void* src, uint32_t srcLen, void* dst, uint32_t* dstLen);

// A container whose header claims more raw bytes than this is not inflated;
// the file is then read plain. Saves are a few kilobytes.
constexpr uint32_t kMaxContainerRawSize = 64u * 1024u * 1024u;

// The first `len` bytes a CompressedFileReader opened on the path would
// deliver, inflating a container only as far as they reach: the rest of its
// stream is neither read nor checked. 0 when such a reader would not be open
// (no file, or a stream that fails or ends short before those bytes); else 1,
// with *got the bytes delivered (fewer where the content ends first).
int ReadLeadingBytes(const String& path, void* dst, uint32_t len, uint32_t* got);

class CompressedFileReader : public FileReader {
public:
    CompressedFileReader() = default;
    // Opens with a 1 MiB buffer.
    explicit CompressedFileReader(const String& path);
    ~CompressedFileReader() override;

    int Read(void* dst, unsigned len) override;
    // 0 when the file does not open or a container cannot be inflated;
    // otherwise 1, in memory mode for a container, else reading plain from
    // offset 0.
    int Open(const String& path, int bufferSize) override;
    int Close() override;
    // Memory mode: the inflated length; else the file size.
    int GetSize() override;
    // Memory mode: the position moves freely and a read past the content
    // delivers nothing; the seeks answer 1. Plain: the file reader's seeks;
    // SeekCur, SeekEnd and SeekSet still answer 1 (one that fails moves
    // nothing), SeekAbs answers as the file reader does.
    int SeekCur(int offset) override;
    int SeekEnd(int offset) override;
    int SeekSet(int offset) override;
    int SeekAbs(unsigned pos) override;
    int Eof() override;
    int IsOpen() override;
    int Tell() override;
    unsigned GetBytesLeft() const override;

private:
    void ReleaseContent();

    uint8_t* m_content = nullptr;
    uint32_t m_packedSize = 0;
    uint32_t m_rawSize = 0;
    int m_inflated = 0;
    int m_memoryMode = 0;
    uint32_t m_memoryPosition = 0;
};

class CompressedFileWriter : public FileWriter {
public:
    CompressedFileWriter() = default;
    // Writes the container if Close was not called.
    ~CompressedFileWriter() override;

    // Collects the bytes (whether or not the writer is open); 0 when the
    // collection cannot grow, and Close then keeps the old file.
    int Write(const void* src, unsigned len) override;
    // Opens the file to be written whole (replaced at Close).
    int Open(const String& path);
    // Compresses and writes the container (nothing for an empty collection:
    // the file is left with 0 bytes; the raw bytes without header when zlib
    // fails). 1 when the file was written; 0 when writing failed, and then the
    // old file stays as it was. Calling it again does nothing and answers 1.
    int Close() override;
    int IsOpen() override;

private:
    using FileWriter::Open;
    void ReleaseCollection();

    // Saves are a few kilobytes: they are collected in the writer's own
    // first block, and only a larger one is moved to the heap, doubling.
    static constexpr uint32_t kFirstBlock = 4096;
    uint8_t m_firstBlock[kFirstBlock];
    uint8_t* m_collection = m_firstBlock;
    uint32_t m_capacity = kFirstBlock;
    uint32_t m_used = 0;
    int m_open = 0;
    int m_collectFailed = 0;
};
