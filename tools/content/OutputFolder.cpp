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

std::string GamePathKey(std::string gamePath) {
    for (char& c : gamePath)
        if (c == '/') c = '\\';
    return UpperAscii(gamePath);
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
    const std::string key = GamePathKey(gamePath);
    if (!m_written.emplace(key, bytes.size()).second)
        throw std::runtime_error("written twice: " + gamePath);
    m_spelt[key] = gamePath;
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

void OutputFolder::StoreInAskedSpellings(const std::set<std::string>& upperCased) {
    // Votes for the spelling of each folder (keyed by its upper-cased path),
    // one per file below it; the name of each file as it is asked for.
    std::map<std::string, std::map<std::string, int>> folderVotes;
    std::map<std::string, std::string> fileNames;
    for (const auto& [key, spelt] : m_spelt) {
        const std::vector<std::string> parts = SplitGamePath(upperCased.count(key) ? key : spelt);
        std::string folder;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            folder += (i ? "\\" : "") + UpperAscii(parts[i]);
            ++folderVotes[folder][parts[i]];
        }
        fileNames[key] = parts.back();
    }
    // Shallow first (a folder's key sorts before the keys below it), each
    // found under its parent's final spelling.
    std::map<std::string, fs::path> stored;  // upper-cased folder path -> on disk
    auto respell = [](const fs::path& dir, const std::string& wanted) {
        const fs::path found = dir / MatchEntry(dir, wanted);
        const fs::path target = dir / wanted;
        if (found != target) fs::rename(found, target);
        return target;
    };
    for (const auto& [folder, votes] : folderVotes) {
        const std::string* best = nullptr;
        int most = 0;
        for (const auto& [spelling, count] : votes)
            if (count > most) best = &spelling, most = count;
        const size_t cut = folder.rfind('\\');
        const fs::path parent = cut == std::string::npos ? m_root : stored.at(folder.substr(0, cut));
        stored[folder] = respell(parent, *best);
    }
    for (const auto& [key, name] : fileNames) {
        const size_t cut = key.rfind('\\');
        respell(cut == std::string::npos ? m_root : stored.at(key.substr(0, cut)), name);
    }
}

void OutputFolder::WriteManifest() {
    std::vector<std::string> lines{ContentManifestName};
    for (const auto& [key, spelt] : m_spelt)
        lines.push_back(fs::relative(Resolve(spelt), m_root).generic_string());
    std::sort(lines.begin(), lines.end());
    const fs::path target = m_root / ContentManifestName;
    fs::path tmp = target;
    tmp += ".tmp-content";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << ContentManifestHeader << '\n';
        for (const std::string& line : lines) out << line << '\n';
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, target);
}

} // namespace content
