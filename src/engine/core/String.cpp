/*
 * Implements String over exact-size heap blocks: every change of length builds a new block with
 * AllocateBlock or CopyBlock and hands it to Replace, which frees the old one through FreeBlock.
 * Empty results share the constant kEmptyText, which FreeBlock recognises by address and never
 * deletes. Number text comes from MagnitudeDigits in reverse and is copied front to back into the
 * final block, while parsing accumulates unsigned. Comparisons and concatenation work on
 * pointer-and-length pairs, with TextLength counting a null C string as length 0.
 */
#include "engine/core/String.h"

#include <cstdint>
#include <cstring>

namespace {

// Every empty string points here instead of owning a block: building,
// clearing or copying an empty string allocates nothing. It is never written
// (an empty string has no index to set) and never freed.
const char kEmptyText[1] = {0};

// The const_cast only fits the char* field. FreeBlock's address test and the loops that never run
// at length 0 keep this block from being written or deleted.
char* EmptyBlock() { return const_cast<char*>(kEmptyText); }

char* AllocateBlock(int length) {
    if (length == 0)
        return EmptyBlock();
    // The terminator is set here, so a new block is already a valid C string before its content is
    // copied in.
    char* block = new char[static_cast<size_t>(length) + 1];
    block[length] = 0;
    return block;
}

// The test is by address, so every empty string is destroyed or replaced with no special case.
void FreeBlock(char* block) {
    if (block != kEmptyText)
        delete[] block;
}

// Null counts as length 0, which is how every null text argument becomes "".
int TextLength(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

char* CopyBlock(const char* bytes, int length) {
    char* block = AllocateBlock(length);
    if (length > 0)
        std::memcpy(block, bytes, static_cast<size_t>(length));
    return block;
}

// Only 'a'..'z' and 'A'..'Z' move, by the ASCII distance of 32; bytes >= 0x80 fail both range
// tests whether char is signed or not.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Digits of the magnitude, least significant first, into out (at least 32
// bytes for radix 2). Returns the digit count.
int MagnitudeDigits(int value, int radix, char* out) {
    // The magnitude of INT_MIN does not fit an int; unsigned arithmetic holds it.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const uint32_t base = static_cast<uint32_t>(radix);
    int count = 0;
    // A do-while loop, so 0 still yields the single digit "0". Example: 26 in radix 16 yields 'a'
    // then '1', which read back to front give "1a".
    do {
        const uint32_t digit = magnitude % base;
        out[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + (digit - 10));
        magnitude /= base;
    } while (magnitude != 0);
    return count;
}

}  // namespace

String::String() : m_data(AllocateBlock(0)), m_length(0) {}

String::String(const char* text) : m_length(TextLength(text)) {
    m_data = CopyBlock(text, m_length);
}

String::String(const String& other) : m_data(CopyBlock(other.m_data, other.m_length)), m_length(other.m_length) {}

// Adopts the block without copying; every caller passes one from AllocateBlock or CopyBlock.
String::String(char* block, int length) : m_data(block), m_length(length) {}

String& String::operator=(const String& other) {
    AssignString(other);
    return *this;
}

String& String::operator=(const char* text) {
    Assign(text);
    return *this;
}

String::~String() { FreeBlock(m_data); }

// The caller has already built the new block, so content copied out of the old block is complete
// before the old block is freed.
void String::Replace(char* block, int length) {
    FreeBlock(m_data);
    m_data = block;
    m_length = length;
}

String String::FromChar(char c) {
    char* block = AllocateBlock(1);
    block[0] = c;
    return String(block, 1);
}

String String::Copy(const String& other) { return String(other); }

String String::FromInt(int value, int radix) {
    String s;
    s.SetInt(value, radix);
    return s;
}

String String::FromIntPadded(int value, int radix, int digits) {
    String s;
    s.SetIntPadded(value, radix, digits);
    return s;
}

void String::Clear() { Replace(AllocateBlock(0), 0); }

void String::Assign(const char* text) {
    const int length = TextLength(text);
    // Copy before freeing: text may point into our own block.
    Replace(CopyBlock(text, length), length);
}

void String::AssignString(const String& other) {
    // Self-assignment keeps the current block instead of allocating a copy of it.
    if (&other == this)
        return;
    Replace(CopyBlock(other.m_data, other.m_length), other.m_length);
}

void String::Append(char c) {
    char* block = AllocateBlock(m_length + 1);
    std::memcpy(block, m_data, static_cast<size_t>(m_length));
    block[m_length] = c;
    Replace(block, m_length + 1);
}

void String::AppendCString(const char* text) {
    const int extra = TextLength(text);
    if (extra == 0)
        return;
    char* block = AllocateBlock(m_length + extra);
    std::memcpy(block, m_data, static_cast<size_t>(m_length));
    std::memcpy(block + m_length, text, static_cast<size_t>(extra));
    Replace(block, m_length + extra);
}

void String::AppendString(const String& other) {
    if (other.m_length == 0)
        return;
    const int extra = other.m_length;
    char* block = AllocateBlock(m_length + extra);
    std::memcpy(block, m_data, static_cast<size_t>(m_length));
    std::memcpy(block + m_length, other.m_data, static_cast<size_t>(extra));  // safe for other == *this
    Replace(block, m_length + extra);
}

void String::MakeUpper() {
    // An empty string never enters the loop, so the shared constant is never written; the same
    // holds for MakeLower and Reverse.
    for (int i = 0; i < m_length; ++i)
        m_data[i] = AsciiUpper(m_data[i]);
}

void String::MakeLower() {
    for (int i = 0; i < m_length; ++i)
        m_data[i] = AsciiLower(m_data[i]);
}

String String::Upper() const {
    String copy(*this);
    copy.MakeUpper();
    return copy;
}

bool String::HasAsciiLower() const {
    for (int i = 0; i < m_length; ++i)
        if (m_data[i] >= 'a' && m_data[i] <= 'z')
            return true;
    return false;
}

void String::Reverse() {
    for (int i = 0, j = m_length - 1; i < j; ++i, --j) {
        const char t = m_data[i];
        m_data[i] = m_data[j];
        m_data[j] = t;
    }
}

void String::SetInt(int value, int radix) { SetIntPadded(value, radix, 0); }

void String::SetIntPadded(int value, int radix, int digits) {
    // Cleared first, so a rejected radix leaves "".
    Clear();
    if (radix < 2 || radix > 36)
        return;
    // 32 digits cover the longest case, INT_MIN in radix 2.
    char reversed[32];
    const int produced = MagnitudeDigits(value, radix, reversed);
    const int padding = digits > produced ? digits - produced : 0;
    const int sign = value < 0 ? 1 : 0;
    // Example (-5, 10, 3): one digit produced, padding 2, sign 1, length 4, giving "-005".
    const int length = sign + padding + produced;
    char* block = AllocateBlock(length);
    int pos = 0;
    if (sign)
        block[pos++] = '-';
    for (int i = 0; i < padding; ++i)
        block[pos++] = '0';
    for (int i = produced - 1; i >= 0; --i)
        block[pos++] = reversed[i];
    Replace(block, length);
}

int String::ToInt(int radix) const {
    // Radix 1 passes this test, but only the digit 0 passes the check below, so the result is then
    // always 0.
    if (radix < 1 || radix > 36 || m_length == 0)
        return 0;
    int pos = 0;
    bool negative = false;
    if (m_data[0] == '-') {
        negative = true;
        pos = 1;
    }
    // Accumulated unsigned so that overflow wraps instead of being undefined.
    uint32_t value = 0;
    // A lone "-" skips the loop and gives 0. Example: "ff" in radix 16 gives 15*16 + 15 = 255.
    for (; pos < m_length; ++pos) {
        const char c = AsciiUpper(m_data[pos]);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        else
            return 0;
        if (digit >= radix)
            return 0;
        value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    }
    // Example: "4294967295" in radix 10 accumulates 0xFFFFFFFF, which reads back as -1.
    if (negative)
        value = 0u - value;
    // Two's-complement reinterpretation (well defined since C++20, and what
    // every supported compiler does for C++17).
    return static_cast<int>(value);
}

String String::Left(int n) const {
    if (n < 0 || n > m_length)
        return *this;
    // n == 0 copies nothing and yields the shared empty block.
    return String(CopyBlock(m_data, n), n);
}

String String::Right(int n) const {
    if (n < 0 || n > m_length)
        return *this;
    return String(CopyBlock(m_data + (m_length - n), n), n);
}

String String::Mid(int start, int count) const {
    if (start < 0 || start > m_length || count == 0)
        return String();
    const int rest = m_length - start;
    // start == length leaves rest at 0, so the result is "".
    const int n = (count < 0 || count > rest) ? rest : count;
    return String(CopyBlock(m_data + start, n), n);
}

int String::Find(const String& pattern, int from) const {
    const int n = pattern.m_length;
    // from > m_length - n also rejects a pattern longer than the string, where m_length - n is
    // negative.
    if (from < 0 || n == 0 || from > m_length - n)
        return -1;
    for (int pos = from; pos <= m_length - n; ++pos) {
        if (std::memcmp(m_data + pos, pattern.m_data, static_cast<size_t>(n)) == 0)
            return pos;
    }
    return -1;
}

bool String::EqualsCString(const char* text) const {
    const int length = TextLength(text);
    // No memcmp is needed when length is 0: both sides are empty.
    return length == m_length && (length == 0 || std::memcmp(m_data, text, static_cast<size_t>(length)) == 0);
}

bool String::NotEqualsCString(const char* text) const { return !EqualsCString(text); }

bool operator==(const String& a, const String& b) {
    // Lengths are compared first; for two empty strings memcmp compares zero bytes and reports
    // equal.
    return a.m_length == b.m_length && std::memcmp(a.m_data, b.m_data, static_cast<size_t>(a.m_length)) == 0;
}

bool operator<(const String& a, const String& b) {
    const int common = a.m_length < b.m_length ? a.m_length : b.m_length;
    for (int i = 0; i < common; ++i) {
        // Signed on every platform, so bytes >= 0x80 sort before ASCII.
        const signed char ca = static_cast<signed char>(a.m_data[i]);
        const signed char cb = static_cast<signed char>(b.m_data[i]);
        // The first differing byte decides. Example: 0x80 reads as -128 and sorts before 'A' (65).
        if (cb < ca)
            return false;
        if (ca < cb)
            return true;
    }
    // When all shared bytes are equal, the shorter string is less, so "AB" < "ABC" and neither of
    // two equal strings is less.
    return a.m_length < b.m_length;
}

String String::Concat(const char* a, int lengthA, const char* b, int lengthB) {
    // A total of 0 reuses the shared empty block, and each memcpy is skipped for an empty side.
    const int length = lengthA + lengthB;
    char* block = AllocateBlock(length);
    if (lengthA > 0)
        std::memcpy(block, a, static_cast<size_t>(lengthA));
    if (lengthB > 0)
        std::memcpy(block + lengthA, b, static_cast<size_t>(lengthB));
    return String(block, length);
}

// The char is passed by address with length 1, so c == 0 still adds one byte.
String operator+(const String& a, char c) { return String::Concat(a.m_data, a.m_length, &c, 1); }

String operator+(char c, const String& b) { return String::Concat(&c, 1, b.m_data, b.m_length); }

// A null text counts as length 0 and adds nothing.
String operator+(const String& a, const char* text) {
    return String::Concat(a.m_data, a.m_length, text, TextLength(text));
}

String operator+(const char* text, const String& b) {
    return String::Concat(text, TextLength(text), b.m_data, b.m_length);
}

String operator+(const String& a, const String& b) {
    return String::Concat(a.m_data, a.m_length, b.m_data, b.m_length);
}
