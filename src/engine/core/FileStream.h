// Buffered file streams over the C library, opened through the platform's
// game-path resolver. Each stream does its one layer of buffering itself; the
// C library's own buffering is switched off.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "engine/core/String.h"
#include "platform/Files.h"

// Buffer size every reader and writer of the game passes.
constexpr int kFileBufferSize = 1048576;

class FileReader : public InputStream {
public:
    FileReader() = default;
    // Opens at once; the caller asks IsOpen.
    FileReader(const String& path, int bufferSize);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    int Read(void* dst, unsigned len) override;
    // bufferSize: the chunk length; negative means the whole file, 0 means
    // unbuffered. A file that fits in one chunk is read whole here and its
    // handle closed. 1 opened, 0 not.
    virtual int Open(const String& path, int bufferSize);
    // 1, or 0 when the C library failed to close the handle; the reader is
    // closed either way.
    virtual int Close();
    virtual int GetSize();
    // Seeks answer 1 when they moved; a seek that fails moves nothing. A
    // target before the start of the file fails. SeekEnd counts from the end
    // as the C library does: SeekEnd(-4) is four bytes before the end.
    virtual int SeekCur(int offset);
    virtual int SeekEnd(int offset);
    virtual int SeekSet(int offset);
    virtual int SeekAbs(unsigned pos);
    virtual int Eof();
    virtual int IsOpen();
    virtual int Tell();
    // Size of the open handle (as the open file tells it); -1 when unknown.
    virtual int ComputeSize();

    unsigned GetBytesLeft() const override;

private:
    // A size in bytes as the reader keeps it; -1 beyond what an int holds.
    static int SizeAsInt(long long size);
    int SeekTo(long long target);

    FILE* m_file = nullptr;
    ByteBuffer m_buffer;
    int m_chunk = 0;
    unsigned m_windowStart = 0;
    unsigned m_position = 0;
    int m_windowCount = 0;
    int m_fileSize = 0;
    int m_open = 0;
    int m_wholeFile = 0;
    int m_unbuffered = 0;
};

class FileWriter : public OutputStream {
public:
    FileWriter() = default;
    FileWriter(const String& path, int bufferSize, int append);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Returns the bytes taken (0 when closed). A failed write to the file is
    // remembered and reported by Close.
    int Write(const void* src, unsigned len) override;
    // append = 0: the file is written whole, into a temporary file beside it
    // that replaces it at a clean Close (a failed or interrupted save keeps
    // the old file). append != 0: bytes go to the end of the file, created
    // when missing. bufferSize below 1: unbuffered.
    virtual int Open(const String& path, int bufferSize, int append);
    // Writes what waits and closes. 1 when every write, the flush and the
    // close succeeded (and, for a whole file, it replaced the old one);
    // otherwise 0, and a whole file's old version stays as it was. The writer
    // is closed either way.
    virtual int Close();
    // Unbuffered writers seek the file; buffered or closed writers answer 0
    // and do not move.
    virtual int SeekCur(int offset);
    virtual int SeekEnd(int offset);
    virtual int SeekSet(int offset);
    // Seeks the file from its start; a buffered writer first writes what
    // waits.
    virtual int SeekAbs(unsigned pos);
    virtual int IsOpen();
    // The file position, counting the bytes waiting in the buffer; 0 closed.
    virtual int Tell();
    // Writes the waiting bytes and flushes the handle.
    virtual void Flush();

    // 1 once any write or flush has failed since Open.
    int HasFailed() const { return m_failed; }
    // Why the last Open, write, flush or Close of a whole file failed: the
    // system's error code of the first failure since Open (an errno value,
    // see platform/FileErrors.h), kept after Close; 0 when nothing failed.
    int GetError() const { return m_error; }

protected:
    // Marks the writer failed with the error code, so that Close reports it
    // and keeps the old file; for derived writers whose own collecting
    // failed.
    void MarkFailed(int error);

private:
    void WriteToFile(const void* src, size_t len);
    // A write or flush failed: the platform's reason is kept.
    void WriteFailed();
    // Grows the block so that wanted bytes wait in it, up to the chunk size
    // (m_bufferSize); false when a needed larger block cannot be had.
    bool HoldRoomFor(uint64_t wanted);

    // The first block of a buffered writer.
    static constexpr int kFirstWriteBlock = 4096;

    FILE* m_file = nullptr;
    ByteBuffer m_buffer;
    int m_bufferSize = 0;
    unsigned m_fill = 0;
    int m_open = 0;
    int m_unbuffered = 0;
    int m_failed = 0;
    int m_error = 0;
    int m_replacing = 0;
    platform::ReplaceFile m_replace;
};
