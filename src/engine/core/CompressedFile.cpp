#include "engine/core/CompressedFile.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace {

const char kMagic[2] = {'K', 'Z'};
const char kVersion[10] = {'V', 'E', 'R', 'S', 'I', 'O', 'N', '1', '.', '0'};
constexpr unsigned kHeaderSize = 20;

uint32_t ReadU32LE(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void PutU32LE(uint8_t* b, uint32_t v) {
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
    b[2] = static_cast<uint8_t>(v >> 16);
    b[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

namespace {

// One deflate and one inflate state for the program's life: a stage's end
// writes several saves and reads as many, and each fresh deflate state is a
// quarter of a megabyte to allocate and touch. A reset state gives the same
// bytes as a new one.
class ZlibStates {
public:
    ~ZlibStates() {
        if (m_deflateReady) deflateEnd(&m_deflate);
        if (m_inflateReady) inflateEnd(&m_inflate);
    }
    z_stream* Deflate() {
        if (m_deflateReady) return deflateReset(&m_deflate) == Z_OK ? &m_deflate : nullptr;
        m_deflate = z_stream{};
        m_deflateReady = deflateInit(&m_deflate, Z_DEFAULT_COMPRESSION) == Z_OK;
        return m_deflateReady ? &m_deflate : nullptr;
    }
    z_stream* Inflate() {
        if (m_inflateReady) return inflateReset(&m_inflate) == Z_OK ? &m_inflate : nullptr;
        m_inflate = z_stream{};
        m_inflateReady = inflateInit(&m_inflate) == Z_OK;
        return m_inflateReady ? &m_inflate : nullptr;
    }

private:
    z_stream m_deflate{};
    z_stream m_inflate{};
    bool m_deflateReady = false;
    bool m_inflateReady = false;
};

// A plain static: the game reads and writes its files on its one thread.
ZlibStates& KeptZlibStates() {
    static ZlibStates states;
    return states;
}

}  // namespace

int Compress(const void* src, uint32_t srcLen, void* dst, uint32_t* dstLen) {
    z_stream* z = KeptZlibStates().Deflate();
    if (z == nullptr) return 0;
    z->next_in = static_cast<Bytef*>(const_cast<void*>(src));
    z->avail_in = srcLen;
    z->next_out = static_cast<Bytef*>(dst);
    z->avail_out = *dstLen;
    // Everything in and room for everything out: one call finishes, or the
    // output did not fit.
    if (deflate(z, Z_FINISH) != Z_STREAM_END) return 0;
    *dstLen = static_cast<uint32_t>(z->total_out);
    return 1;
}

int Uncompress(const void* src, uint32_t srcLen, void* dst, uint32_t* dstLen) {
    z_stream* z = *dstLen > 0 ? KeptZlibStates().Inflate() : nullptr;
    if (z == nullptr) {
        // No room at all: zlib's own call tells an empty stream from one
        // that has bytes.
        uLongf out = *dstLen;
        const int rc = uncompress(static_cast<Bytef*>(dst), &out, static_cast<const Bytef*>(src), srcLen);
        *dstLen = static_cast<uint32_t>(out);
        return rc == Z_OK ? 1 : 0;
    }
    z->next_in = static_cast<Bytef*>(const_cast<void*>(src));
    z->avail_in = srcLen;
    z->next_out = static_cast<Bytef*>(dst);
    z->avail_out = *dstLen;
    int rc;
    do {
        rc = inflate(z, Z_NO_FLUSH);
    } while (rc == Z_OK);
    *dstLen = static_cast<uint32_t>(z->total_out);
    return rc == Z_STREAM_END ? 1 : 0;
}

// ------------------------------------------------------ CompressedFileReader

CompressedFileReader::CompressedFileReader(const String& path) { Open(path, kFileBufferSize); }

CompressedFileReader::~CompressedFileReader() { CompressedFileReader::Close(); }

void CompressedFileReader::ReleaseContent() {
    delete[] m_content;
    m_content = nullptr;
}

namespace {

// Reads a container's header from the reader's position and checks its sizes
// against what the file holds; false for anything that is not a whole,
// believable container (such a file is read plain from its first byte).
bool ReadContainerHeader(FileReader& file, uint32_t* rawSize, uint32_t* packedSize) {
    char magic[2] = {0, 0};
    if (file.FileReader::Read(magic, 2) != 2 || std::memcmp(magic, kMagic, 2) != 0) return false;
    char version[10] = {0};
    if (file.FileReader::Read(version, 10) != 10 || std::memcmp(version, kVersion, 10) != 0) return false;
    uint8_t sizes[8] = {0};
    if (file.FileReader::Read(sizes, 8) != 8) return false;
    *rawSize = ReadU32LE(sizes);
    *packedSize = ReadU32LE(sizes + 4);
    // Sizes the file cannot hold, or no save could need, count as a failed
    // allocation.
    return *packedSize <= file.FileReader::GetBytesLeft() && *rawSize <= kMaxContainerRawSize;
}

// Deflate expands at most 1032:1, so no stream of this packed size can fill
// more than this: a larger claimed raw size needs no larger block (inflating
// gives the same result and length either way).
uint32_t InflateCapacity(uint32_t rawSize, uint32_t packedSize) {
    const uint64_t mostInflated = static_cast<uint64_t>(packedSize) * 1032u + 1032u;
    return static_cast<uint32_t>(std::min<uint64_t>(rawSize, mostInflated));
}

}  // namespace

int CompressedFileReader::Open(const String& path, int bufferSize) {
    Close();
    if (!FileReader::Open(path, bufferSize)) return 0;
    if (!FileReader::IsOpen()) return 0;

    auto readPlain = [this]() {
        ReleaseContent();
        m_packedSize = 0;
        m_rawSize = 0;
        FileReader::SeekSet(0);
        return 1;
    };
    if (!ReadContainerHeader(*this, &m_rawSize, &m_packedSize)) return readPlain();

    const uint32_t capacity = InflateCapacity(m_rawSize, m_packedSize);
    m_content = new (std::nothrow) uint8_t[capacity > 0 ? capacity : 1];
    uint8_t* packed = new (std::nothrow) uint8_t[m_packedSize > 0 ? m_packedSize : 1];
    if (m_content == nullptr || packed == nullptr) {
        delete[] packed;
        return readPlain();
    }
    if (static_cast<uint32_t>(FileReader::Read(packed, m_packedSize)) != m_packedSize) {
        delete[] packed;
        return readPlain();
    }
    FileReader::Close();
    m_memoryMode = 1;
    m_memoryPosition = 0;
    uint32_t produced = capacity;
    m_inflated = Uncompress(packed, m_packedSize, m_content, &produced);
    m_rawSize = produced;
    delete[] packed;
    return m_inflated;
}

int ReadLeadingBytes(const String& path, void* dst, uint32_t len, uint32_t* got) {
    *got = 0;
    // Packed bytes are read in pieces of this size: a summary at the front of
    // a save needs the first piece or two of a stream of many.
    constexpr int kPiece = 4096;
    FileReader file;
    if (!file.Open(path, kPiece) || !file.IsOpen()) return 0;
    auto readPlain = [&]() {
        file.SeekSet(0);
        *got = static_cast<uint32_t>(std::max(0, file.Read(dst, len)));
        return 1;
    };
    uint32_t rawSize = 0, packedSize = 0;
    if (!ReadContainerHeader(file, &rawSize, &packedSize)) return readPlain();
    if (InflateCapacity(rawSize, packedSize) <= len) {
        // The whole content fits: inflated whole, as the reader does.
        CompressedFileReader whole;
        if (!whole.Open(path, kPiece) || !whole.IsOpen()) return 0;
        *got = static_cast<uint32_t>(std::max(0, whole.Read(dst, len)));
        return 1;
    }
    z_stream* z = KeptZlibStates().Inflate();
    if (z == nullptr) return 0;
    uint8_t piece[kPiece];
    uint32_t packedLeft = packedSize;
    z->next_out = static_cast<Bytef*>(dst);
    z->avail_out = len;
    z->avail_in = 0;
    int rc = Z_OK;
    while (z->avail_out > 0 && rc != Z_STREAM_END) {
        if (z->avail_in == 0) {
            // The stream ends within the packed bytes, or it was cut short.
            if (packedLeft == 0) return 0;
            // Pieces end where the reader's chunks end: the first one shares
            // its chunk with the header.
            const uint32_t chunkLeft = packedLeft == packedSize ? kPiece - kHeaderSize : kPiece;
            const unsigned want = std::min<uint32_t>(packedLeft, chunkLeft);
            // Packed bytes that cannot be read make the reader read plain.
            if (file.Read(piece, want) != static_cast<int>(want)) return readPlain();
            packedLeft -= want;
            z->next_in = piece;
            z->avail_in = want;
        }
        rc = inflate(z, Z_NO_FLUSH);
        // Damaged data, or a dictionary the container never has.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return 0;
    }
    *got = len - z->avail_out;
    return 1;
}

int CompressedFileReader::Close() {
    ReleaseContent();
    m_inflated = 0;
    m_memoryPosition = 0;
    m_memoryMode = 0;
    m_rawSize = 0;
    m_packedSize = 0;
    return FileReader::Close();
}

unsigned CompressedFileReader::GetBytesLeft() const {
    if (!m_memoryMode) return FileReader::GetBytesLeft();
    if (!m_inflated) return 0;
    return m_memoryPosition < m_rawSize ? m_rawSize - m_memoryPosition : 0;
}

int CompressedFileReader::Read(void* dst, unsigned len) {
    if (!m_memoryMode) return FileReader::Read(dst, len);
    const unsigned n = std::min({len, GetBytesLeft(), static_cast<unsigned>(INT_MAX)});
    if (n > 0) std::memcpy(dst, m_content + m_memoryPosition, n);
    m_memoryPosition += n;
    return static_cast<int>(n);
}

int CompressedFileReader::IsOpen() { return m_memoryMode ? m_inflated : FileReader::IsOpen(); }

int CompressedFileReader::GetSize() {
    return m_memoryMode ? static_cast<int>(m_rawSize) : FileReader::GetSize();
}

int CompressedFileReader::Tell() {
    return m_memoryMode ? static_cast<int>(m_memoryPosition) : FileReader::Tell();
}

// The three relative seeks answer 1 in both modes; a plain seek that fails
// leaves the position where it was.
int CompressedFileReader::SeekCur(int offset) {
    if (!m_memoryMode) {
        FileReader::SeekCur(offset);
        return 1;
    }
    m_memoryPosition += static_cast<uint32_t>(offset);
    return 1;
}

int CompressedFileReader::SeekSet(int offset) {
    if (!m_memoryMode) {
        FileReader::SeekSet(offset);
        return 1;
    }
    m_memoryPosition = static_cast<uint32_t>(offset);
    return 1;
}

int CompressedFileReader::SeekEnd(int offset) {
    if (!m_memoryMode) {
        FileReader::SeekEnd(offset);
        return 1;
    }
    m_memoryPosition = m_rawSize + static_cast<uint32_t>(offset);
    return 1;
}

int CompressedFileReader::SeekAbs(unsigned pos) {
    if (!m_memoryMode) return FileReader::SeekAbs(pos);
    m_memoryPosition = pos;
    return 1;
}

int CompressedFileReader::Eof() {
    if (!m_memoryMode) return FileReader::Eof();
    return GetBytesLeft() == 0 ? 1 : 0;
}

// ------------------------------------------------------ CompressedFileWriter

CompressedFileWriter::~CompressedFileWriter() { CompressedFileWriter::Close(); }

void CompressedFileWriter::ReleaseCollection() {
    if (m_collection != m_firstBlock) delete[] m_collection;
    m_collection = m_firstBlock;
    m_capacity = kFirstBlock;
    m_used = 0;
}

int CompressedFileWriter::Open(const String& path) {
    Close();
    // Close hands the whole container to the file in one write, so the file
    // writer holds no buffer of its own.
    if (!FileWriter::Open(path, 0, 0)) return 0;
    m_open = 1;
    return 1;
}

int CompressedFileWriter::Write(const void* src, unsigned len) {
    if (m_collectFailed) return 0;
    if (static_cast<uint64_t>(m_used) + len >= m_capacity) {
        // Grow until the bytes fit with one byte to spare.
        uint64_t capacity = m_capacity;
        while (static_cast<uint64_t>(m_used) + len >= capacity) capacity *= 2;
        uint8_t* block = capacity <= UINT32_MAX ? new (std::nothrow) uint8_t[capacity] : nullptr;
        if (block == nullptr) {
            // The save cannot be stored whole: Close keeps the old file.
            m_collectFailed = 1;
            return 0;
        }
        if (m_used > 0) std::memcpy(block, m_collection, m_used);
        if (m_collection != m_firstBlock) delete[] m_collection;
        m_collection = block;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    if (len > 0) std::memcpy(m_collection + m_used, src, len);
    m_used += len;
    return static_cast<int>(std::min(len, static_cast<unsigned>(INT_MAX)));
}

int CompressedFileWriter::Close() {
    if (m_collectFailed) {
        MarkFailed(ENOMEM);
    } else if (m_used > 0 && FileWriter::IsOpen()) {
        // compressBound keeps even incompressible content compressible.
        // The header goes in front of the packed bytes, in the same block.
        const uLong bound = compressBound(m_used);
        uint8_t* out = bound <= UINT32_MAX - kHeaderSize ? new (std::nothrow) uint8_t[kHeaderSize + bound] : nullptr;
        uint32_t produced = static_cast<uint32_t>(bound);
        if (out != nullptr && Compress(m_collection, m_used, out + kHeaderSize, &produced)) {
            uint8_t* header = out;
            std::memcpy(header, kMagic, 2);
            std::memcpy(header + 2, kVersion, 10);
            PutU32LE(header + 12, m_used);
            PutU32LE(header + 16, produced);
            FileWriter::Write(out, kHeaderSize + produced);
        } else {
            FileWriter::Write(m_collection, m_used);
        }
        delete[] out;
    }
    ReleaseCollection();
    m_collectFailed = 0;
    m_open = 0;
    return FileWriter::Close();
}

int CompressedFileWriter::IsOpen() { return m_open; }
