#include "platform/common/MessageLines.h"

#include <vector>

namespace platform {
namespace {

// The byte length of the UTF-8 character starting at s[i] (1 for a stray
// byte, so nothing is ever skipped).
size_t CharLength(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + n > s.size())
        n = 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 1;
    return n;
}

// Appends one paragraph (no line breaks in it), broken into lines.
void BreakParagraph(const std::string& text, int maxWidth, const TextWidth& width, std::string* out) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t space = text.find(' ', at);
        const size_t end = space == std::string::npos ? text.size() : space;
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::string line;
    auto endLine = [&] {
        if (!line.empty()) {
            if (!out->empty() && out->back() != '\n')
                out->push_back('\n');
            out->append(line);
            line.clear();
        }
    };
    for (const std::string& word : words) {
        const std::string joined = line.empty() ? word : line + " " + word;
        if (width(joined) <= maxWidth) {
            line = joined;
            continue;
        }
        endLine();
        if (width(word) <= maxWidth) {
            line = word;
            continue;
        }
        // Too wide alone: as many characters as fit on each line, at least one.
        for (size_t i = 0; i < word.size();) {
            const size_t n = CharLength(word, i);
            const std::string longer = line + word.substr(i, n);
            if (!line.empty() && width(longer) > maxWidth)
                endLine();
            line += word.substr(i, n);
            i += n;
        }
    }
    endLine();
}

}  // namespace

std::string BreakIntoLines(const std::string& utf8, int maxWidth, const TextWidth& width) {
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t nl = utf8.find('\n', at);
        std::string broken;
        BreakParagraph(utf8.substr(at, nl == std::string::npos ? std::string::npos : nl - at), maxWidth, width,
                       &broken);
        out += broken;
        if (nl == std::string::npos)
            break;
        out.push_back('\n');
        at = nl + 1;
    }
    return out;
}

}  // namespace platform
