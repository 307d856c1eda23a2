#include "engine/core/FileStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/FileErrors.h"

// ---------------------------------------------------------------- FileReader

FileReader::FileReader(const String& path, int bufferSize) { Open(path, bufferSize); }

FileReader::~FileReader() { FileReader::Close(); }

int FileReader::ComputeSize() {
    if (m_file == nullptr) return -1;
    return SizeAsInt(platform::OpenFileSize(m_file));
}

int FileReader::SizeAsInt(long long size) { return size < 0 || size > INT_MAX ? -1 : static_cast<int>(size); }

int FileReader::Open(const String& path, int bufferSize) {
    Close();
    long long told = -1;
    FILE* file = platform::OpenFile(path.GetData(), "rb", &told);
    if (file == nullptr) return 0;
    setvbuf(file, nullptr, _IONBF, 0);
    m_file = file;
    // The open told the size from its own look at the descriptor a moment
    // ago; asking the file again would tell the same.
    const int size = told >= 0 ? SizeAsInt(told) : ComputeSize();
    if (size < 0) {  // no size we can serve (unseekable, or over 2 GiB)
        fclose(file);
        m_file = nullptr;
        return 0;
    }
    m_fileSize = size;
    m_chunk = 0;
    m_windowStart = 0;
    m_position = 0;
    m_windowCount = 0;
    m_wholeFile = 0;
    m_unbuffered = 0;

    const int requested = bufferSize < 0 ? size : bufferSize;
    if (requested == 0) {
        m_unbuffered = 1;
        m_open = 1;
        return 1;
    }
    const unsigned chunk = std::min(static_cast<unsigned>(requested), static_cast<unsigned>(size));
    if (!m_buffer.Alloc(static_cast<int>(chunk))) {
        m_unbuffered = 1;
        m_open = 1;
        return 1;
    }
    m_chunk = static_cast<int>(chunk);
    // Only the bytes that arrived count as content.
    const size_t got = fread(m_buffer.data, 1, chunk, file);
    m_windowCount = static_cast<int>(got);
    if (chunk == static_cast<unsigned>(size)) {
        fclose(file);
        m_file = nullptr;
        m_wholeFile = 1;
        if (got < chunk) m_fileSize = static_cast<int>(got);  // it shrank meanwhile
    }
    m_open = 1;
    return 1;
}

int FileReader::Read(void* dst, unsigned len) {
    if (!m_open) return 0;
    len = std::min(len, static_cast<unsigned>(INT_MAX));
    uint8_t* out = static_cast<uint8_t*>(dst);
    if (m_unbuffered) return static_cast<int>(fread(dst, 1, len, m_file));

    const uint64_t windowEnd = static_cast<uint64_t>(m_windowStart) + static_cast<unsigned>(m_windowCount);
    const uint64_t pos = m_position;
    const bool inWindow = pos >= m_windowStart && pos < windowEnd;
    if (pos >= m_windowStart && pos + len <= windowEnd) {
        if (len > 0) std::memcpy(out, m_buffer.data + (pos - m_windowStart), len);
        m_position += len;
        return static_cast<int>(len);
    }
    const unsigned avail = inWindow ? static_cast<unsigned>(windowEnd - pos) : 0;
    if (avail > 0) std::memcpy(out, m_buffer.data + (pos - m_windowStart), avail);
    m_position += avail;
    if (m_wholeFile) return static_cast<int>(avail);

    unsigned total = avail;
    unsigned rest = len - avail;
    const unsigned chunk = static_cast<unsigned>(m_chunk);
    if (rest >= chunk) {
        // Whole chunks go straight into the destination.
        const unsigned direct = rest / chunk * chunk;
        const size_t got = fread(out + total, 1, direct, m_file);
        m_position += static_cast<unsigned>(got);
        total += static_cast<unsigned>(got);
        if (got < direct) {
            // The file ended. The handle now stands past the old window;
            // keep the window empty at the position so that the two agree.
            m_windowStart = m_position;
            m_windowCount = 0;
            return static_cast<int>(total);
        }
        rest -= direct;
    }
    // Refill the window from the handle, which stands at the read position.
    m_windowStart = m_position;
    const size_t got = fread(m_buffer.data, 1, chunk, m_file);
    m_windowCount = static_cast<int>(got);
    rest = std::min(rest, static_cast<unsigned>(got));
    if (rest > 0) std::memcpy(out + total, m_buffer.data, rest);
    m_position += rest;
    total += rest;
    return static_cast<int>(total);
}

int FileReader::SeekAbs(unsigned pos) {
    if (!m_open) return 0;
    if (m_unbuffered) return fseek(m_file, static_cast<long>(pos), SEEK_SET) == 0 ? 1 : 0;
    const uint64_t windowEnd = static_cast<uint64_t>(m_windowStart) + static_cast<unsigned>(m_windowCount);
    if (pos >= m_windowStart && pos < windowEnd) {
        m_position = pos;
        return 1;
    }
    if (m_wholeFile) {
        // Sought to its size or beyond: stays at its end.
        m_position = static_cast<unsigned>(m_fileSize);
        return 0;
    }
    if (fseek(m_file, static_cast<long>(pos), SEEK_SET) != 0) return 0;
    const size_t got = fread(m_buffer.data, 1, static_cast<unsigned>(m_chunk), m_file);
    m_windowStart = pos;
    m_windowCount = static_cast<int>(got);
    m_position = pos;
    return 1;
}

int FileReader::SeekTo(long long target) {
    if (target < 0 || target > static_cast<long long>(UINT_MAX)) return 0;
    return SeekAbs(static_cast<unsigned>(target));
}

int FileReader::SeekSet(int offset) {
    if (!m_open) return 0;
    if (m_unbuffered) return fseek(m_file, offset, SEEK_SET) == 0 ? 1 : 0;
    return SeekTo(offset);
}

int FileReader::SeekCur(int offset) {
    if (!m_open) return 0;
    if (m_unbuffered) return fseek(m_file, offset, SEEK_CUR) == 0 ? 1 : 0;
    return SeekTo(static_cast<long long>(m_position) + offset);
}

int FileReader::SeekEnd(int offset) {
    if (!m_open) return 0;
    if (m_unbuffered) return fseek(m_file, offset, SEEK_END) == 0 ? 1 : 0;
    return SeekTo(static_cast<long long>(m_fileSize) + offset);
}

int FileReader::Eof() {
    if (!m_open) return 1;
    if (m_unbuffered) return feof(m_file) ? 1 : 0;
    return m_position >= static_cast<unsigned>(m_fileSize) ? 1 : 0;
}

int FileReader::IsOpen() { return m_open; }

int FileReader::GetSize() { return m_fileSize; }

int FileReader::Tell() {
    if (!m_open) return 0;
    if (m_unbuffered) return static_cast<int>(ftell(m_file));
    return static_cast<int>(m_position);
}

unsigned FileReader::GetBytesLeft() const {
    if (!m_open) return 0;
    long long pos = m_position;
    if (m_unbuffered) pos = ftell(m_file);
    return pos >= 0 && pos < m_fileSize ? static_cast<unsigned>(m_fileSize - pos) : 0;
}

int FileReader::Close() {
    if (!m_open) return 1;
    int ok = 1;
    if (m_file != nullptr) {
        // The handle is gone whether or not fclose succeeds.
        if (fclose(m_file) != 0) ok = 0;
        m_file = nullptr;
    }
    m_chunk = 0;
    m_wholeFile = 0;
    m_open = 0;
    m_unbuffered = 0;
    m_windowStart = 0;
    m_windowCount = 0;
    m_position = 0;
    return ok;
}

// ---------------------------------------------------------------- FileWriter

FileWriter::FileWriter(const String& path, int bufferSize, int append) { Open(path, bufferSize, append); }

FileWriter::~FileWriter() { FileWriter::Close(); }

int FileWriter::Open(const String& path, int bufferSize, int append) {
    Close();
    m_error = 0;
    FILE* file = nullptr;
    m_replace = platform::ReplaceFile();
    if (append) {
        file = platform::OpenFile(path.GetData(), "ab");
    } else if (platform::BeginReplace(path.GetData(), &m_replace)) {
        file = m_replace.file;
        m_replacing = 1;
    }
    if (file == nullptr) {
        if (!append) m_error = platform::LastFileError();
        if (m_replacing) platform::AbortReplace(&m_replace);
        m_replacing = 0;
        return 0;
    }
    setvbuf(file, nullptr, _IONBF, 0);
    m_file = file;
    m_failed = 0;
    m_fill = 0;
    m_bufferSize = 0;
    m_unbuffered = 0;
    // The block starts small and grows towards bufferSize as bytes wait, so
    // a save of a few kilobytes never holds a whole chunk.
    if (bufferSize < 1 || !m_buffer.Alloc(std::min(bufferSize, kFirstWriteBlock))) {
        m_unbuffered = 1;
    } else {
        m_bufferSize = bufferSize;
    }
    m_open = 1;
    return 1;
}

void FileWriter::WriteToFile(const void* src, size_t len) {
    if (len == 0) return;
    if (platform::WriteToFile(m_file, src, len) != len) WriteFailed();
}

void FileWriter::WriteFailed() {
    if (!m_failed) m_error = platform::LastFileError();
    m_failed = 1;
}

void FileWriter::MarkFailed(int error) {
    if (!m_failed) m_error = error;
    m_failed = 1;
}

int FileWriter::Write(const void* src, unsigned len) {
    if (!m_open) return 0;
    const int taken = static_cast<int>(std::min(len, static_cast<unsigned>(INT_MAX)));
    const uint8_t* in = static_cast<const uint8_t*>(src);
    if (m_unbuffered) {
        if (len == 0) return 0;
        const size_t n = platform::WriteToFile(m_file, src, len);
        if (n != len) WriteFailed();
        return static_cast<int>(std::min(n, static_cast<size_t>(INT_MAX)));
    }
    const unsigned size = static_cast<unsigned>(m_bufferSize);
    if (!HoldRoomFor(static_cast<uint64_t>(m_fill) + len)) {
        // No larger block: what waits, then the bytes, go straight out.
        WriteToFile(m_buffer.data, m_fill);
        WriteToFile(in, len);
        m_fill = 0;
        return taken;
    }
    if (static_cast<uint64_t>(m_fill) + len < size) {
        if (len > 0) std::memcpy(m_buffer.data + m_fill, in, len);
        m_fill += len;
        return taken;
    }
    // Complete the buffer and write it (a buffer that becomes exactly full is
    // written at once), then whole buffer-sizes straight from the source.
    const unsigned room = size - m_fill;
    std::memcpy(m_buffer.data + m_fill, in, room);
    WriteToFile(m_buffer.data, size);
    in += room;
    unsigned rest = len - room;
    if (rest >= size) {
        const unsigned whole = rest / size * size;
        WriteToFile(in, whole);
        in += whole;
        rest -= whole;
    }
    if (rest > 0) std::memcpy(m_buffer.data, in, rest);
    m_fill = rest;
    return taken;
}

bool FileWriter::HoldRoomFor(uint64_t wanted) {
    const uint64_t have = static_cast<uint64_t>(m_buffer.capacity);
    if (wanted <= have) return true;
    // Doubling, and never beyond the chunk: a full chunk is written out.
    const uint64_t target = std::min<uint64_t>(std::max(wanted, have * 2), static_cast<uint64_t>(m_bufferSize));
    if (target <= have) return true;
    return m_buffer.Resize(static_cast<int>(target)) != 0;
}

void FileWriter::Flush() {
    if (!m_open) return;
    if (!m_unbuffered && m_fill > 0) {
        WriteToFile(m_buffer.data, m_fill);
        m_fill = 0;
    }
    if (!platform::FlushFile(m_file)) WriteFailed();
}

int FileWriter::Close() {
    if (!m_open) return 1;
    int ok = 1;
    if (m_file != nullptr) {
        Flush();
        if (m_replacing) {
            // A failed save must not replace the old file.
            if (m_failed) {
                platform::AbortReplace(&m_replace);
                ok = 0;
            } else if (!platform::CommitReplace(&m_replace)) {
                m_error = platform::LastFileError();
                ok = 0;
            }
        } else {
            // The handle is gone whether or not fclose succeeds.
            if (fclose(m_file) != 0) ok = 0;
            if (m_failed) ok = 0;
        }
        m_file = nullptr;
    }
    m_replace = platform::ReplaceFile();
    m_replacing = 0;
    m_bufferSize = 0;
    m_fill = 0;
    m_open = 0;
    m_unbuffered = 0;
    return ok;
}

int FileWriter::SeekCur(int offset) {
    if (!m_open || !m_unbuffered) return 0;
    return fseek(m_file, offset, SEEK_CUR) == 0 ? 1 : 0;
}

int FileWriter::SeekEnd(int offset) {
    if (!m_open || !m_unbuffered) return 0;
    return fseek(m_file, offset, SEEK_END) == 0 ? 1 : 0;
}

int FileWriter::SeekSet(int offset) {
    if (!m_open || !m_unbuffered) return 0;
    return fseek(m_file, offset, SEEK_SET) == 0 ? 1 : 0;
}

int FileWriter::SeekAbs(unsigned pos) {
    if (!m_open) return 0;
    Flush();
    return fseek(m_file, static_cast<long>(pos), SEEK_SET) == 0 ? 1 : 0;
}

int FileWriter::IsOpen() { return m_open; }

int FileWriter::Tell() {
    if (!m_open) return 0;
    const long pos = ftell(m_file);
    if (pos < 0) return -1;
    return static_cast<int>(pos + static_cast<long>(m_fill));
}
