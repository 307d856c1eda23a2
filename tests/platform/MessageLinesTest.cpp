#include "platform/common/MessageLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::BreakIntoLines;

// 10 pixels a character (a UTF-8 sequence counts once), 'W' 20: a font
// whose widths differ, as the box's may.
int Width(const std::string& s) {
    int w = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            w += c == 'W' ? 20 : 10;
    return w;
}

std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string p; std::getline(in, p, by);)
        parts.push_back(p);
    return parts;
}

TEST(MessageLines, BreaksAtSpacesIntoTheWidestLinesThatFit) {
    struct Case {
        const char* text;
        int width;
        const char* lines;
    };
    const Case cases[] = {
        {"short", 100, "short"},
        {"aaa bbb ccc", 70, "aaa bbb\nccc"},          // exactly 70 fits
        {"aaa bbb ccc", 69, "aaa\nbbb\nccc"},
        {"aaa  bbb ", 200, "aaa bbb"},                // spaces between words are one break
        {"WWW a", 60, "WWW\na"},                      // measured, not counted: 3 Ws are 60
        {"one\ntwo three", 70, "one\ntwo\nthree"},    // breaks already there stay
        {"a\n\nb", 100, "a\n\nb"},
        {"abcdefghij k", 40, "abcd\nefgh\nij k"},     // a word wider than a line alone
        {"x \xE0\xB8\x81\xE0\xB8\x82\xE0\xB8\x83", 20, "x\n\xE0\xB8\x81\xE0\xB8\x82\n\xE0\xB8\x83"},  // whole characters
        {"", 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BreakIntoLines(c.text, c.width, Width), c.lines);
    }
}

TEST(MessageLines, EveryWordWholeAndNoLineTooWideInARealMessage) {
    const std::string text =
        "the content folder /usr/local/share/plomver-ruzo (installed beside the program) is missing, and the game "
        "cannot start without its content: install the game again, or give the content folder with --content FOLDER";
    // The longest word fits at 290.
    for (int width : {560, 400, 290}) {
        SCOPED_TRACE(width);
        const std::vector<std::string> lines = Split(BreakIntoLines(text, width, Width), '\n');
        std::vector<std::string> words;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(Width(lines[i]), width) << lines[i];
            EXPECT_FALSE(lines[i].empty() || lines[i].front() == ' ' || lines[i].back() == ' ') << lines[i];
            // The widest that fits: the next line's first word did not fit.
            if (i + 1 < lines.size()) {
                EXPECT_GT(Width(lines[i] + " " + Split(lines[i + 1], ' ')[0]), width) << lines[i];
            }
            for (const std::string& w : Split(lines[i], ' '))
                words.push_back(w);
        }
        EXPECT_EQ(words, Split(text, ' '));
    }
}

}  // namespace
