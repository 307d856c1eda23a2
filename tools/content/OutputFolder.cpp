#include "content/OutputFolder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace content {

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

namespace {

std::vector<std::string> SplitGamePath(const std::string& p) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : p) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    for (const std::string& s : parts)
        if (s == "." || s == "..") throw std::runtime_error("path component not allowed: " + p);
    return parts;
}

// The entry of dir named like `name`: exact first, else the first case-blind
// match (in byte order of the upper-cased names, then of the names, as the
// game resolves), else `name` itself (to be created).
std::string MatchEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return name;
    if (fs::exists(dir / name, ec)) return name;
    std::vector<std::string> matches;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        if (UpperAscii(n) == UpperAscii(name)) matches.push_back(n);
    }
    if (matches.empty()) return name;
    std::sort(matches.begin(), matches.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = UpperAscii(a), ub = UpperAscii(b);
        return ua != ub ? ua < ub : a < b;
    });
    return matches.front();
}

} // namespace

OutputFolder::OutputFolder(fs::path root) : m_root(std::move(root)) {
    fs::create_directories(m_root);
}

fs::path OutputFolder::Resolve(const std::string& gamePath) const {
    fs::path p = m_root;
    for (const std::string& part : SplitGamePath(gamePath)) p /= MatchEntry(p, part);
    return p;
}

void OutputFolder::MakeFolder(const std::string& gamePath) {
    fs::path target = m_root;
    for (const std::string& part : SplitGamePath(gamePath)) {
        target /= MatchEntry(target, part);
        fs::create_directories(target);
    }
}

void OutputFolder::Write(const std::string& gamePath, const Bytes& bytes) {
    std::string key = UpperAscii(gamePath);
    for (char& c : key)
        if (c == '/') c = '\\';
    if (!m_written.emplace(key, bytes.size()).second)
        throw std::runtime_error("written twice: " + gamePath);
    fs::path target = m_root;
    std::vector<std::string> parts = SplitGamePath(gamePath);
    for (size_t i = 0; i < parts.size(); ++i) {
        target /= MatchEntry(target, parts[i]);
        if (i + 1 < parts.size()) fs::create_directories(target);
    }
    // Write beside the target, then rename over it, so a broken run never
    // leaves a torn file behind.
    fs::path tmp = target;
    tmp += ".tmp-content";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, target);
}

} // namespace content
