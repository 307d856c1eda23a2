// plomver-headless: the real game on the headless backend, one fixed frame
// time a frame, with scripted input and PNG shots of the back buffer.
//   --frames N          frames to run (default 600)
//   --dt SECONDS        frame time (default 1/60)
//   --script FILE       one event a line: FRAME click|down|up|move X Y,
//                       FRAME key NAME, FRAME text STRING ('#' starts a comment);
//                       a key goes down and up again before that frame runs
//   --shot FRAME:FILE   the back buffer after that frame as a PNG (repeatable)
//   --start SCENE       start in this scene instead of the first one
//   --dir FOLDER        the data folder, where the game writes (default: a
//                       fresh empty folder, removed afterwards)
//   --content FOLDER    the content folder, only read (default: the build's
//                       game folder)
//   --trace-walks FILE  writes every path component the file layer found only
//                       through a folder listing, one a line:
//                       found|missing TAB game path TAB component
//   --caption-spills FILE  writes every text drawn with ink outside the box
//                       it belongs in, or cut by the clip (the text check,
//                       engine/sprite/TextWatch.h), once each:
//                       scene TAB box TAB text TAB ink TAB box TAB clip
//                       ("*" an unset edge) TAB first frame (empty: none
//                       spilt)
//   --content-misses FILE  writes every lookup of the content that found
//                       nothing (a sprite or animation by name, a picture,
//                       sprite, font or sound file), one a line:
//                       kind TAB name
// Prints the scene it ended in and exits 0; 2 for bad arguments.
#include <zlib.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/WinMain.h"
#include "engine/core/ContentMisses.h"
#include "engine/core/SaveFailures.h"
#include "engine/sprite/TextWatch.h"
#include "main/SavedPaths.h"
#include "platform/FileTestSeams.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessMessageBox.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    int frames = 600;
    double dt = 1.0 / 60.0;
    std::string script;
    std::map<int, std::vector<std::string>> shots;
    std::string start;
    std::string dir;
    std::string content;
    bool contentGiven = false;
    std::string walkTrace;
    std::string captionSpills;
    std::string contentMisses;
};

int Usage(const char* why) {
    std::fprintf(stderr, "plomver-headless: %s\n", why);
    std::fprintf(stderr,
                 "usage: plomver-headless [--frames N] [--dt SECONDS] [--script FILE] [--shot FRAME:FILE.png]... "
                 "[--start SCENE] [--dir FOLDER] [--content FOLDER] [--trace-walks FILE] [--caption-spills FILE]\n"
                 "       [--content-misses FILE]\n");
    return 2;
}

bool ParseInt(const std::string& s, int* out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < 0 || v > 100000000)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// Virtual-key codes of the names a script may use.
int KeyCodeOf(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::map<std::string, int> kNames = {
        {"BACKSPACE", 0x08}, {"TAB", 0x09},   {"ENTER", 0x0D}, {"RETURN", 0x0D}, {"SHIFT", 0x10},
        {"CTRL", 0x11},      {"PAUSE", 0x13}, {"ESCAPE", 0x1B}, {"ESC", 0x1B},   {"SPACE", 0x20},
        {"PAGEUP", 0x21},    {"PAGEDOWN", 0x22}, {"END", 0x23}, {"HOME", 0x24},  {"LEFT", 0x25},
        {"UP", 0x26},        {"RIGHT", 0x27}, {"DOWN", 0x28},  {"INSERT", 0x2D}, {"DELETE", 0x2E},
    };
    auto it = kNames.find(name);
    if (it != kNames.end())
        return it->second;
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        if (ParseInt(name.substr(1), &n) && n >= 1 && n <= 24)
            return 0x6F + n;
    }
    return 0;
}

platform::Event Make(platform::EventType type, int key = 0, int x = 0, int y = 0) {
    platform::Event e;
    e.type = type;
    e.key = key;
    e.x = x;
    e.y = y;
    return e;
}

bool LoadScript(const std::string& path, std::map<int, std::vector<platform::Event>>* out) {
    using platform::EventType;
    std::ifstream f(path);
    if (!f) {
        std::fprintf(stderr, "plomver-headless: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(f, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        int frame;
        std::string op;
        if (!(in >> frame))
            continue;  // blank or comment
        std::vector<platform::Event>& evs = (*out)[frame];
        bool ok = static_cast<bool>(in >> op);
        if (ok && (op == "click" || op == "down" || op == "up" || op == "move")) {
            int x, y;
            ok = static_cast<bool>(in >> x >> y);
            if (ok) {
                if (op == "click" || op == "move")
                    evs.push_back(Make(EventType::MouseMove, 0, x, y));
                if (op == "click" || op == "down")
                    evs.push_back(Make(EventType::LeftDown, 0, x, y));
                if (op == "click" || op == "up")
                    evs.push_back(Make(EventType::LeftUp, 0, x, y));
            }
        } else if (ok && op == "key") {
            std::string name;
            const int vk = (in >> name) ? KeyCodeOf(name) : 0;
            ok = vk != 0;
            if (ok) {
                evs.push_back(Make(EventType::KeyDown, vk));
                if (vk == ' ' || (vk >= '0' && vk <= '9'))
                    evs.push_back(Make(EventType::Char, vk));
                else if (vk >= 'A' && vk <= 'Z')
                    evs.push_back(Make(EventType::Char, vk + ('a' - 'A')));
                evs.push_back(Make(EventType::KeyUp, vk));
            }
        } else if (ok && op == "text") {
            std::string rest;
            std::getline(in, rest);
            if (!rest.empty() && rest[0] == ' ')
                rest.erase(0, 1);
            for (char c : platform::Utf8ToGameText(rest.c_str()))
                evs.push_back(Make(EventType::Char, static_cast<unsigned char>(c)));
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "plomver-headless: %s:%d: cannot read \"%s\"\n", path.c_str(), lineNo, line.c_str());
            return false;
        }
    }
    return true;
}

void Put32(std::vector<unsigned char>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(static_cast<unsigned char>(x >> s));
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uint32_t crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
    Put32(png, crc);
}

// The back buffer as an 8-bit RGB PNG; each 5- or 6-bit channel widened by
// repeating its top bits.
bool WritePng(const std::string& path, const Surface& s) {
    const int w = s.GetWidth(), h = s.GetHeight();
    if (w <= 0 || h <= 0 || !s.GetPixels())
        return false;
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        const uint16_t* row = s.GetPixels() + static_cast<size_t>(y) * s.GetPitch();
        for (int x = 0; x < w; ++x) {
            const unsigned p = row[x], r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            raw.push_back(static_cast<unsigned char>((r << 3) | (r >> 2)));
            raw.push_back(static_cast<unsigned char>((g << 2) | (g >> 4)));
            raw.push_back(static_cast<unsigned char>((b << 3) | (b >> 2)));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    Put32(ihdr, static_cast<uint32_t>(w));
    Put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

void RecordContentMiss(ContentKind kind, const char* name, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(ContentKindName(kind)) + '\t' + name);
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream f(path);
    for (const std::string& line : lines)
        f << line << '\n';
    return static_cast<bool>(f);
}

bool WriteWalks(const std::string& path, const std::vector<platform::ResolverWalk>& walks) {
    std::ofstream f(path);
    for (const platform::ResolverWalk& w : walks)
        f << (w.found ? "found" : "missing") << '\t' << w.gamePath << '\t' << w.component << '\n';
    return static_cast<bool>(f);
}

// An edge the clip leaves unset (INT_MIN or INT_MAX) is written "*".
std::string EdgeText(int v) { return v == INT_MIN || v == INT_MAX ? std::string("*") : std::to_string(v); }

std::string RectText(const Rect& r) {
    return "(" + EdgeText(r.left) + "," + EdgeText(r.top) + ")-(" + EdgeText(r.right) + "," + EdgeText(r.bottom) +
           ")";
}

// One line a box and text, with the place and frame it first spilt at: a
// text spills in every frame it is drawn (and moves with a slide).
void CollectSpills(std::vector<TextSpill>* spills, const std::string& scene, int frame,
                   std::map<std::string, std::string>* lines) {
    for (const TextSpill& s : *spills) {
        std::string box = s.sBox.GetData();
        if (s.nId >= 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(s.nId));
            box += std::string(" #0x") + hex;
        }
        const std::string key = scene + '\t' + box + "\t\"" + s.sText.GetData() + '"';
        lines->emplace(key, "\tink " + RectText(s.ink) + "\tbox " + RectText(s.box) + "\tclip " + RectText(s.clip) +
                                "\tframe " + std::to_string(frame));
    }
    spills->clear();
}

bool WriteSpills(const std::string& path, const std::map<std::string, std::string>& lines) {
    std::ofstream f(path);
    for (const auto& [key, where] : lines)
        f << key << where << '\n';
    return static_cast<bool>(f);
}

fs::path DefaultGameFolder(const char* argv0) {
    std::error_code ec;
#ifdef PLOMVER_GAME_DIR
    if (PLOMVER_GAME_DIR[0] && fs::is_directory(PLOMVER_GAME_DIR, ec))
        return PLOMVER_GAME_DIR;
#endif
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = fs::absolute(argv0, ec);
    return exe.parent_path() / "game";
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string* out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--frames") {
            if (!next(&v) || !ParseInt(v, &opt.frames))
                return Usage("--frames needs a count");
        } else if (a == "--dt") {
            char* end = nullptr;
            if (!next(&v))
                return Usage("--dt needs seconds");
            opt.dt = std::strtod(v.c_str(), &end);
            if (*end || !(opt.dt >= 0.0) || opt.dt > 10.0)
                return Usage("--dt needs seconds");
        } else if (a == "--script") {
            if (!next(&opt.script))
                return Usage("--script needs a file");
        } else if (a == "--shot") {
            int frame = 0;
            const size_t colon = next(&v) ? v.find(':') : std::string::npos;
            if (colon == std::string::npos || !ParseInt(v.substr(0, colon), &frame) || colon + 1 >= v.size())
                return Usage("--shot needs FRAME:FILE.png");
            opt.shots[frame].push_back(fs::absolute(v.substr(colon + 1)).string());
        } else if (a == "--start") {
            if (!next(&opt.start))
                return Usage("--start needs a scene name");
        } else if (a == "--dir") {
            if (!next(&opt.dir))
                return Usage("--dir needs a folder");
        } else if (a == "--content") {
            if (!next(&opt.content))
                return Usage("--content needs a folder");
            opt.contentGiven = true;
        } else if (a == "--trace-walks") {
            if (!next(&opt.walkTrace))
                return Usage("--trace-walks needs a file");
        } else if (a == "--caption-spills") {
            if (!next(&opt.captionSpills))
                return Usage("--caption-spills needs a file");
        } else if (a == "--content-misses") {
            if (!next(&opt.contentMisses))
                return Usage("--content-misses needs a file");
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }

    std::map<int, std::vector<platform::Event>> script;
    if (!opt.script.empty() && !LoadScript(opt.script, &script))
        return 2;

    // The content folder is only read; the data folder is the one given, or a
    // fresh empty one, so every run starts as a new player.
    const std::string content = opt.contentGiven ? opt.content : DefaultGameFolder(argv[0]).string();
    std::error_code ec;
    if (!fs::is_directory(content, ec)) {
        if (opt.contentGiven) {
            std::fprintf(stderr, "plomver-headless: no folder %s\n", content.c_str());
            return 2;
        }
        std::fprintf(stderr, "plomver-headless: no game folder at %s; running without content\n", content.c_str());
    }
    std::string temp;
    std::string dataDir = opt.dir;
    if (dataDir.empty()) {
        char tmpl[] = "/tmp/plomver-headless-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::fprintf(stderr, "plomver-headless: no temporary folder\n");
            return 1;
        }
        temp = tmpl;
        dataDir = temp;
    }
    if (!fs::is_directory(dataDir)) {
        std::fprintf(stderr, "plomver-headless: no folder %s\n", dataDir.c_str());
        return 2;
    }
    platform::SetBaseFolder(dataDir);
    platform::SetContentFolder(content);
    platform::SetSavedPaths(GameSavedPaths());
    TellIfNothingCanBeSaved();  // and plays on, as the game does
    std::vector<platform::ResolverWalk> walks;
    if (!opt.walkTrace.empty())
        platform::TraceWalksForTests(&walks);
    std::vector<TextSpill> spills;
    std::map<std::string, std::string> spillLines;
    if (!opt.captionSpills.empty())
        WatchTextSpills(&spills);
    std::vector<std::string> misses;
    if (!opt.contentMisses.empty())
        SetContentMissHook(&RecordContentMiss, &misses);
    platform::headless::UseVirtualClocks();
    platform::headless::SetTickCount(0);

    GameHost host;
    if (!opt.start.empty())
        host.SetStartScene(opt.start.c_str());
    int code = 0;
    std::string lastScene = "(none)";
    if (!host.Start()) {
        std::fprintf(stderr, "plomver-headless: the game did not start\n");
        code = 1;
    } else {
        GameSystem* gs = host.GetApplication()->GetGameSystem();
        if (!opt.start.empty() && !gs->FindScene(opt.start.c_str()))
            std::fprintf(stderr, "plomver-headless: no scene %s; started in the first scene\n", opt.start.c_str());
        const float dt = static_cast<float>(opt.dt);
        double clock = 0.0;
        uint32_t ticks = 0;
        for (int frame = 0; frame < opt.frames; ++frame) {
            if (gs->GetCurrent())
                lastScene = gs->GetCurrent()->m_sName.GetData();
            auto it = script.find(frame);
            if (it != script.end())
                for (const platform::Event& e : it->second)
                    host.Dispatch(e);
            clock += opt.dt;
            const uint32_t now = static_cast<uint32_t>(std::llround(clock * 1000.0));
            platform::headless::AdvanceTickCount(now - ticks);
            ticks = now;
            platform::headless::EndOneShotSounds();
            const bool goOn = host.Frame(dt);
            if (gs->GetCurrent())
                lastScene = gs->GetCurrent()->m_sName.GetData();
            CollectSpills(&spills, lastScene, frame, &spillLines);
            auto shot = opt.shots.find(frame);
            if (shot != opt.shots.end())
                for (const std::string& file : shot->second)
                    if (!WritePng(file, *gs->m_gf2d.GetBackBuffer())) {
                        std::fprintf(stderr, "plomver-headless: cannot write %s\n", file.c_str());
                        code = 1;
                    }
            if (!goOn)
                break;
        }
        host.Shutdown();
    }
    WatchTextSpills(nullptr);
    if (!opt.captionSpills.empty() && !WriteSpills(opt.captionSpills, spillLines)) {
        std::fprintf(stderr, "plomver-headless: cannot write %s\n", opt.captionSpills.c_str());
        code = 1;
    }
    platform::TraceWalksForTests(nullptr);
    SetContentMissHook(nullptr, nullptr);
    if (!opt.contentMisses.empty() && !WriteLines(opt.contentMisses, misses)) {
        std::fprintf(stderr, "plomver-headless: cannot write %s\n", opt.contentMisses.c_str());
        code = 1;
    }
    if (!opt.walkTrace.empty() && !WriteWalks(opt.walkTrace, walks)) {
        std::fprintf(stderr, "plomver-headless: cannot write %s\n", opt.walkTrace.c_str());
        code = 1;
    }
    // The boxes the player would have seen, so that a run shows them.
    for (const auto& box : platform::headless::GetMessageBoxes())
        std::fprintf(stderr, "plomver-headless: message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
    std::printf("%s\n", lastScene.c_str());
    platform::SetBaseFolder("");
    platform::ClearContentFolder();
    if (!temp.empty()) {
        fs::remove_all(temp, ec);
    }
    return code;
}
