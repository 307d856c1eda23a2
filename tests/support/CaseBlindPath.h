// A path below a host folder found whatever the letter case of its
// components, as the game's resolver finds it: the content is stored in the
// spelling the game asks for most, and a data folder takes the content's
// spelling for the folders it shares with it.
#pragma once

#include <cctype>
#include <filesystem>
#include <string>

namespace testsupport {

inline bool SameNameCaseBlind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// `relative` is written with '/'; a component that is not there keeps the
// spelling given, so the result names a missing entry as asked.
inline std::filesystem::path FindCaseBlind(const std::filesystem::path& base, const std::string& relative) {
    std::filesystem::path at = base;
    for (const auto& part : std::filesystem::path(relative)) {
        std::filesystem::path next = at / part;
        std::error_code ec;
        if (!std::filesystem::exists(next, ec) && std::filesystem::is_directory(at, ec))
            for (const auto& e : std::filesystem::directory_iterator(at, ec))
                if (SameNameCaseBlind(e.path().filename().string(), part.string())) {
                    next = e.path();
                    break;
                }
        at = next;
    }
    return at;
}

}  // namespace testsupport
