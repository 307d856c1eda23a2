/*
 * Checks String as a counted run of bytes followed by a zero byte. A null C string counts as
 * empty, and appending or assigning from the String's own buffer works. Case mapping touches only
 * ASCII letters. Integers convert to and from text in radix 2 to 36, and conversion to an integer
 * wraps on overflow. Left, Right, Mid and Find clamp or give -1 on out-of-range arguments.
 * Ordering compares bytes as signed values, with a prefix coming before longer text.
 */
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/String.h"

namespace {

// Exact bytes and the exact-size invariant: the byte after the text is 0.
void ExpectBytes(const String& s, const char* expected, int length) {
    // ASSERT stops the test before the memcmp could read past a text that is too short.
    ASSERT_EQ(s.GetLength(), length);
    EXPECT_EQ(std::memcmp(s.GetData(), expected, static_cast<size_t>(length)), 0);
    EXPECT_EQ(s.GetData()[length], 0);
}

void ExpectText(const String& s, const char* expected) {
    ExpectBytes(s, expected, static_cast<int>(std::strlen(expected)));
}

TEST(String, NullTextMeansEmpty) {
    const char* none = nullptr;
    String fromNull(none);
    ExpectText(fromNull, "");
    EXPECT_TRUE(fromNull.IsEmpty());

    String s("abc");
    s.Assign(nullptr);
    ExpectText(s, "");

    s = "abc";
    s.AppendCString(nullptr);
    s.AppendCString("");
    ExpectText(s, "abc");
    ExpectText(s + none, "abc");
    ExpectText(none + s, "abc");
    EXPECT_TRUE(String().EqualsCString(nullptr));
}

TEST(String, FromCharZeroHasLengthOne) {
    // A single zero byte is a one-byte text, which is not equal to the empty String.
    ExpectBytes(String::FromChar('\0'), "\0", 1);
    EXPECT_NE(String::FromChar('\0'), String());
    ExpectText(String::FromChar('x'), "x");
}

TEST(String, EditingAndConcatenation) {
    String s("ab");
    s.Append('c');
    s.AppendString(String("de"));
    // Appending the String to itself and assigning from inside its own buffer must both give the
    // full expected bytes.
    s.AppendString(s);  // appending itself
    ExpectText(s, "abcdeabcde");
    s.Assign(s.GetData() + 5);  // assigning from its own buffer
    ExpectText(s, "abcde");
    s.Reverse();
    ExpectText(s, "edcba");
    s.SetAt(0, 'E');
    EXPECT_EQ(s.GetAt(0), 'E');
    s.Clear();
    ExpectText(s, "");

    const String a("ab");
    const String b("cd");
    ExpectText(a + 'x', "abx");
    ExpectText('x' + a, "xab");
    ExpectText(a + "zz", "abzz");
    ExpectText("zz" + a, "zzab");
    ExpectText(a + b, "abcd");
    ExpectText(a, "ab");  // operands unchanged

    String copy(a);
    // A copy gets its own buffer, so changes to one never show in the other.
    EXPECT_NE(copy.GetData(), a.GetData());  // never shares a block
    copy = copy;
    ExpectText(copy, "ab");
}

TEST(String, EqualityComparesLengthAndBytes) {
    // Equality counts length too, so a trailing zero byte makes the texts differ.
    const String withZero = String("a") + String::FromChar('\0');
    EXPECT_FALSE(withZero == String("a"));
    EXPECT_FALSE(withZero.EqualsCString("a"));
    EXPECT_TRUE(withZero != "a");
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_TRUE(String("abc").NotEqualsCString("abd"));
}

TEST(String, CaseMappingIsAsciiOnly) {
    char all[256];
    // The texts cover every nonzero byte, 1 to 255, so each one is checked by Upper and MakeLower.
    for (int i = 0; i < 255; ++i)
        all[i] = static_cast<char>(i + 1);
    all[255] = 0;
    String s(all);
    const String upper = s.Upper();
    s.MakeLower();
    ASSERT_EQ(upper.GetLength(), 255);
    for (int i = 0; i < 255; ++i) {
        const int byte = i + 1;
        const int expectedUpper = (byte >= 'a' && byte <= 'z') ? byte - 32 : byte;
        const int expectedLower = (byte >= 'A' && byte <= 'Z') ? byte + 32 : byte;
        EXPECT_EQ(static_cast<unsigned char>(upper.GetAt(i)), expectedUpper) << byte;
        EXPECT_EQ(static_cast<unsigned char>(s.GetAt(i)), expectedLower) << byte;
    }
    String t("aZ\xE0\xFF");
    t.MakeUpper();
    ExpectText(t, "AZ\xE0\xFF");
    // HasAsciiLower says whether Upper would change the text, byte by byte.
    for (int byte = 1; byte < 256; ++byte) {
        const String one = String::FromChar(static_cast<char>(byte));
        EXPECT_EQ(one.HasAsciiLower(), !(one.Upper() == one)) << byte;
    }
    EXPECT_TRUE(String("ANIM_a").HasAsciiLower());
    EXPECT_FALSE(String("ANIM_\xE0").HasAsciiLower());
    EXPECT_FALSE(String().HasAsciiLower());
}

struct IntTextCase {
    int value;
    int radix;
    int digits;  // -1: SetInt
    const char* text;
};

// Radix 1, 37 and 0 give an empty text. Padding puts zeros after the sign, as "-005" shows, and
// never cuts digits off, as 1234 with 2 shows. INT_MIN converts in full, including in radix 2.
TEST(String, SetIntAndPadded) {
    const IntTextCase cases[] = {
        {-255, 16, -1, "-ff"},
        {5, 1, -1, ""},
        {5, 37, -1, ""},
        {0, 10, -1, "0"},
        {35, 36, -1, "z"},
        {10, 2, -1, "1010"},
        {INT_MAX, 10, -1, "2147483647"},
        {INT_MIN, 10, -1, "-2147483648"},
        {INT_MIN, 2, -1, "-10000000000000000000000000000000"},
        {-5, 10, 3, "-005"},
        {1234, 10, 2, "1234"},
        {7, 10, 0, "7"},
        {0, 10, 3, "000"},
        {255, 16, 4, "00ff"},
        {5, 0, 3, ""},
    };
    for (const IntTextCase& c : cases) {
        String s("old");
        if (c.digits < 0) {
            s.SetInt(c.value, c.radix);
            ExpectText(String::FromInt(c.value, c.radix), c.text);
        } else {
            s.SetIntPadded(c.value, c.radix, c.digits);
            ExpectText(String::FromIntPadded(c.value, c.radix, c.digits), c.text);
        }
        SCOPED_TRACE(c.text);
        ExpectText(s, c.text);
    }
}

struct ToIntCase {
    const char* text;
    int radix;
    int value;
};

// Any byte that is not a digit below the radix makes the result 0, and that includes '+', a space,
// a second '-' or a trailing '-'. Letters count as digits whatever their case, so "zZ" is 35 * 36
// + 35 = 1295. Overflow wraps modulo 2^32: 2147483648 becomes INT_MIN and 4294967297 = 2^32 + 1
// becomes 1.
TEST(String, ToInt) {
    const ToIntCase cases[] = {
        {"ff", 16, 255},
        {"FF", 16, 255},
        {"-10", 2, -2},
        {"12a", 10, 0},
        {"-", 10, 0},
        {"", 10, 0},
        {"+5", 10, 0},
        {"5", 37, 0},
        {"5", 0, 0},
        {" 5", 10, 0},
        {"--5", 10, 0},
        {"1-", 10, 0},
        {"19", 9, 0},  // a digit not below the radix
        {"000", 1, 0},
        {"zZ", 36, 35 * 36 + 35},
        {"2147483647", 10, INT_MAX},
        {"-2147483648", 10, INT_MIN},
        {"2147483648", 10, INT_MIN},  // wraps
        {"4294967297", 10, 1},        // wraps twice round
        {"\xE1", 36, 0},              // bytes >= 0x80 are not digits
    };
    for (const ToIntCase& c : cases)
        EXPECT_EQ(String(c.text).ToInt(c.radix), c.value) << '"' << c.text << "\" radix " << c.radix;
}

// A negative count means all of the text for Left and Right, and the rest of the text for Mid. A
// negative start, or one at or past the end, gives an empty text.
TEST(String, LeftRightMidClamping) {
    const String abc("abc");
    struct Case {
        String result;
        const char* expected;
    } cases[] = {
        {abc.Left(-1), "abc"},   {abc.Left(99), "abc"},     {abc.Left(0), ""},
        {abc.Left(2), "ab"},     {abc.Left(3), "abc"},      {abc.Right(2), "bc"},
        {abc.Right(-1), "abc"},  {abc.Right(4), "abc"},     {abc.Right(0), ""},
        {abc.Mid(3, 5), ""},     {abc.Mid(1, -1), "bc"},    {abc.Mid(-1, 2), ""},
        {abc.Mid(4, 1), ""},     {abc.Mid(1, 0), ""},       {abc.Mid(0, 99), "abc"},
        {abc.Mid(1, 1), "b"},    {abc.Mid(0, 3), "abc"},
    };
    for (const Case& c : cases)
        ExpectText(c.result, c.expected);
}

// Find is case-sensitive. An empty pattern, or a start that is negative or at the end, gives -1.
// Otherwise the position is counted from the start of the text.
TEST(String, Find) {
    struct Case {
        const char* text;
        const char* pattern;
        int from;
        int position;
    } cases[] = {
        {"abc", "abc", 0, 0}, {"abc", "c", 0, 2},   {"abc", "c", 3, -1}, {"abc", "c", -1, -1},
        {"abc", "", 0, -1},   {"abc", "c", 2, 2},   {"abc", "bc", 1, 1}, {"abcabc", "bc", 2, 4},
        {"abc", "abcd", 0, -1}, {"abc", "C", 0, -1}, {"aab", "ab", 0, 1}, {"", "a", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).Find(String(c.pattern), c.from), c.position)
            << c.pattern << " in " << c.text << " from " << c.from;
}

// Bytes compare as signed values, so 0x80 is below 'A' and 0xFF is above 0x80. 'a' (97) is above
// 'B' (66), and when one text is a prefix of the other, the prefix comes first.
TEST(String, OrderIsSignedBytewiseWithPrefixFirst) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"AB", "ABC", true},  {"ABC", "AB", false}, {"AB", "AB", false}, {"", "A", true},
        {"", "", false},      {"A", "B", true},     {"B", "A", false},   {"\x80", "A", true},
        {"A", "\x80", false}, {"\xFF", "\x80", false}, {"\x80", "\xFF", true}, {"a", "B", false},
        {"AB", "B", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.a) < String(c.b), c.less) << '"' << c.a << "\" < \"" << c.b << '"';
}

}  // namespace
