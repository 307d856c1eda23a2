#pragma once

// The game's own byte string.
//
// - The buffer of a non-empty string is a heap block of exactly
//   GetLength() + 1 bytes ending in 0; every empty string points to one shared
//   constant "" and owns no block. Every change reallocates to the exact new
//   size (there is no spare capacity).
// - Characters are single bytes. Comparisons treat them as signed bytes
//   (-128..127) on every platform, and case mapping touches only ASCII
//   letters, so orders and case-blind names are the same everywhere.
// - Copies never share a block (empty strings own none).
// - A null text argument always means "" (constructors, Assign, Append,
//   operator+, comparisons).
class String {
public:
    String();
    String(const char* text);  // copy up to the zero byte; null gives ""
    String(const String& other);
    String& operator=(const String& other);
    String& operator=(const char* text);
    ~String();

    static String FromChar(char c);  // length 1, even for c == 0
    static String Copy(const String& other);
    static String FromInt(int value, int radix);                          // see SetInt
    static String FromIntPadded(int value, int radix, int digits);        // see SetIntPadded

    const char* GetData() const { return m_data; }
    int GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }

    // No bounds check: the caller keeps 0 <= index < GetLength().
    char GetAt(int index) const { return m_data[index]; }
    void SetAt(int index, char c) { m_data[index] = c; }

    void Clear();
    void Assign(const char* text);  // null gives ""
    void AssignString(const String& other);
    void Append(char c);
    void AppendCString(const char* text);  // null or "" leaves the string unchanged
    void AppendString(const String& other);

    // In place; only 'a'..'z' (resp. 'A'..'Z') change. Bytes >= 128 stay.
    void MakeUpper();
    void MakeLower();
    String Upper() const;  // upper-cased copy
    bool HasAsciiLower() const;  // some byte is 'a'..'z' (Upper would change it)
    void Reverse();

    // Replace the content with the number's text: digits '0'..'9', 'a'..'z',
    // a leading '-' for negatives. A radix outside 2..36 leaves the string
    // empty. SetIntPadded adds leading '0' digits up to `digits` digits (the
    // sign does not count): (-5, 10, 3) -> "-005", (1234, 10, 2) -> "1234".
    // INT_MIN gives its full text ("-2147483648" in radix 10).
    void SetInt(int value, int radix);
    void SetIntPadded(int value, int radix, int digits);

    // The number the whole text spells in `radix` (1..36), or 0. An optional
    // leading '-'; digits are case-blind; any other byte (a second '-', '+',
    // a blank) or a digit not below the radix makes the result 0. Overflow
    // wraps modulo 2^32.
    int ToInt(int radix) const;

    // Left/Right: n == 0 gives "", n < 0 or n > length gives the whole string.
    String Left(int n) const;
    String Right(int n) const;
    // "" when start < 0, start > length or count == 0; a count < 0 or one
    // reaching past the end takes the rest.
    String Mid(int start, int count) const;

    // First position >= from where the pattern matches exactly, or -1. An
    // empty pattern, from < 0 or from + pattern length > length give -1.
    int Find(const String& pattern, int from) const;

    bool EqualsCString(const char* text) const;     // lengths and bytes equal
    bool NotEqualsCString(const char* text) const;

    friend bool operator==(const String& a, const String& b);
    friend bool operator==(const String& a, const char* b) { return a.EqualsCString(b); }
    friend bool operator!=(const String& a, const String& b) { return !(a == b); }
    friend bool operator!=(const String& a, const char* b) { return a.NotEqualsCString(b); }
    // Byte-wise signed order; a proper prefix sorts first; equal strings are
    // not less than each other. This is the order of every NameMap.
    friend bool operator<(const String& a, const String& b);

    friend String operator+(const String& a, char c);
    friend String operator+(char c, const String& b);
    friend String operator+(const String& a, const char* text);
    friend String operator+(const char* text, const String& b);
    friend String operator+(const String& a, const String& b);

private:
    // Takes ownership of a block of length + 1 bytes ending in 0.
    String(char* block, int length);
    static String Concat(const char* a, int lengthA, const char* b, int lengthB);
    void Replace(char* block, int length);

    char* m_data;
    int m_length;
};
