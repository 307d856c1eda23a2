// Shared fixtures of the widget tests: a frame driver over InputState, a
// root container that records its events, and a temporary working folder
// with kit data (fonts and frame sprites) written by the content writers and
// loaded through the kit's own loader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/FontFile.h"
#include "content/Image.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"
#include "engine/app/InputState.h"
#include "engine/gfx/Gf2D.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "gwk/Window.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/TempFolder.h"

namespace gwktest {

// ---------------------------------------------------------------- input

enum MouseKind { kDown, kMove, kUp };

struct MouseAt {
    MouseKind kind;
    int x, y;
};

// Runs frames on a root: latches the given mouse events in their order,
// processes the tree with a fresh accept flag, then ends the input frame as
// the game does.
class FrameDriver {
public:
    int Step(Window* root, std::vector<MouseAt> events = {}, float dt = 0.1f, Vec2 origin = Vec2()) {
        for (const MouseAt& e : events) {
            const Point at(e.x, e.y);
            if (e.kind == kDown)
                input.LatchLeftDown(at);
            else if (e.kind == kMove)
                input.LatchMove(at);
            else
                input.LatchLeftUp(at);
        }
        int accepted = 0;
        root->Process(dt, input, &accepted, origin);
        input.EndFrame();
        return accepted;
    }
    // One frame with codes typed while Shift / Ctrl are held, and held
    // through the frame.
    int Keys(Window* root, const std::vector<int>& codes, bool shift = false, bool ctrl = false, float dt = 0.1f) {
        input.keyDown[kKeyShift] = shift ? 1 : 0;
        input.keyDown[kKeyCtrl] = ctrl ? 1 : 0;
        for (int c : codes)
            input.PushChar(c);
        const int accepted = Step(root, {}, dt);
        input.keyDown[kKeyShift] = input.keyDown[kKeyCtrl] = 0;
        return accepted;
    }
    // A press and a release at one point in two frames; the flags of both.
    std::pair<int, int> Click(Window* root, int x, int y) {
        const int a = Step(root, {{kDown, x, y}});
        const int b = Step(root, {{kUp, x, y}});
        return {a, b};
    }

    InputState input;
};

// ---------------------------------------------------------------- events

struct Event {
    int id, code;
    intptr_t x, y;
    bool operator==(const Event& o) const { return id == o.id && code == o.code && x == o.x && y == o.y; }
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    return os << "{id " << e.id << ", code 0x" << std::hex << e.code << std::dec << ", " << e.x << ", " << e.y
              << "}";
}

class RecordingRoot : public WindowContainer {
public:
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override {
        events.push_back({nId, nCode, x, y});
        return 1;
    }
    // The codes sent by one id, in order.
    std::vector<int> Codes(int id) const {
        std::vector<int> codes;
        for (const Event& e : events)
            if (e.id == id) codes.push_back(e.code);
        return codes;
    }
    int Count(int id, int code) const {
        int n = 0;
        for (const Event& e : events)
            n += e.id == id && e.code == code;
        return n;
    }
    std::vector<Event> events;
};

// Adds a window to a container, sized and placed, and hands it back.
template <typename T>
T* Add(WindowContainer* parent, int id, int x, int y, int w, int h) {
    T* window = new T();
    window->m_nId = id;
    window->SetPosition(Vec2(float(x), float(y)));
    window->SetSize(Vec2(float(w), float(h)));
    parent->AddChild(window);
    return window;
}

// ---------------------------------------------------------------- pictures

// Colours that survive the RGB565 reduction unchanged.
struct Rgb {
    uint8_t r, g, b;
    uint16_t To565() const { return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }
};

const Rgb kRed{248, 0, 0};
const Rgb kGreen{0, 252, 0};
const Rgb kBlue{0, 0, 248};
const Rgb kYellow{248, 252, 0};
const Rgb kCyan{0, 252, 248};
const Rgb kMagentaish{248, 0, 248};
const Rgb kGrey{128, 128, 128};
const Rgb kOrange{248, 128, 0};
const Rgb kWhite{248, 252, 248};
const Rgb kNavy{0, 0, 128};
const Rgb kOlive{128, 128, 0};
const Rgb kTeal{0, 128, 128};

inline content::Image Solid(int w, int h, Rgb c) {
    content::Image img(w, h);
    for (content::Rgba& p : img.pixels)
        p = content::Rgba{c.r, c.g, c.b, 255};
    return img;
}

// Opaque inside the circle inscribed in w x h, transparent outside.
inline content::Image Disc(int w, int h, Rgb c) {
    content::Image img(w, h);
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = w / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - cx, dy = y - cy;
            const uint8_t a = dx * dx + dy * dy <= r * r ? 255 : 0;
            img.At(x, y) = content::Rgba{c.r, c.g, c.b, a};
        }
    return img;
}

// One still layer: the whole picture, or (rect) the part of it, at (x, y).
inline content::AnimDesc StillAnim(const std::string& file, float x, float y, const int* rect = nullptr) {
    content::AnimDesc a;
    const content::PictureDesc pic = rect != nullptr
                                         ? content::PictureDesc::Part(file, rect[0], rect[1], rect[2], rect[3])
                                         : content::PictureDesc::Whole(file);
    a.layers.push_back(content::LayerDesc::Still("L", pic, x, y));
    return a;
}

// ---------------------------------------------------------------- folder

// A temporary working folder; pictures and collections written into it are
// loaded through the game's own readers.
class GwkFolder : public testsupport::TempFolder {
public:
    GwkFolder() {
        MakeDir("Log");
        MakeDir("GWK");
        MakeDir("GWK/Data");
        MakeDir("pics");
    }
    void WriteBytes(const std::string& relative, const content::Bytes& bytes) const {
        Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    // name is a game path ("pics\\a.tga"); written as a 32-bit TGA.
    void Picture(const std::string& gamePath, const content::Image& img) const {
        WriteBytes(HostName(gamePath), content::EncodeTga(img, true));
    }
    static std::string HostName(std::string gamePath) {
        for (char& c : gamePath)
            if (c == '\\') c = '/';
        return gamePath;
    }
};

// A nine-slice frame of one colour for the borders and another for the
// centre, with pieces of `edge` pixels: corners and edges outside the inner
// rectangle (so with adjust the frame fills the given rectangle exactly).
// Checkbox frames add a check mark (animation 9, 6 x 6 centred) and a
// pressed mark (animation 10, 10 x 10 centred).
inline content::SpriteDesc FrameSprite(const GwkFolder& folder, const std::string& name, Rgb border, Rgb centre,
                                       bool marks = false, Rgb check = kGreen, Rgb pressed = kRed) {
    const int e = 4;
    const std::string base = "pics\\" + name;
    folder.Picture(base + "_b.tga", Solid(8, 8, border));
    folder.Picture(base + "_c.tga", Solid(8, 8, centre));
    const int corner[4] = {0, 0, e - 1, e - 1};
    const int vertical[4] = {0, 0, e - 1, 7};    // left and right edges: 4 x 8, step 7
    const int horizontal[4] = {0, 0, 7, e - 1};  // top and bottom edges: 8 x 4, step 7
    const int middle[4] = {0, 0, 7, 7};
    content::SpriteDesc s;
    s.name = name;
    const float fe = float(e);
    s.anims.push_back({"0", StillAnim(base + "_b.tga", -fe, -fe, corner)});
    s.anims.push_back({"1", StillAnim(base + "_b.tga", 0, -fe, corner)});
    s.anims.push_back({"2", StillAnim(base + "_b.tga", -fe, 0, corner)});
    s.anims.push_back({"3", StillAnim(base + "_b.tga", 0, 0, corner)});
    s.anims.push_back({"4", StillAnim(base + "_b.tga", -fe, 0, vertical)});
    s.anims.push_back({"5", StillAnim(base + "_b.tga", 0, -fe, horizontal)});
    s.anims.push_back({"6", StillAnim(base + "_b.tga", 0, 0, vertical)});
    s.anims.push_back({"7", StillAnim(base + "_b.tga", 0, 0, horizontal)});
    s.anims.push_back({"8", StillAnim(base + "_c.tga", 0, 0, middle)});
    if (marks) {
        folder.Picture(base + "_check.tga", Solid(6, 6, check));
        folder.Picture(base + "_press.tga", Solid(10, 10, pressed));
        s.anims.push_back({"9", StillAnim(base + "_check.tga", -3, -3)});
        s.anims.push_back({"10", StillAnim(base + "_press.tga", -5, -5)});
    }
    return s;
}

// ---------------------------------------------------------------- kit

// The four kit fonts in test colours (font 0 is dark red rather than black,
// so it shows on a black screen): every printable byte 6 x 10, 'i' 2 wide,
// 'W' 10 wide, space 4.
const Rgb kFontColour[4] = {{160, 0, 0}, {248, 252, 248}, {160, 96, 0}, {0, 0, 248}};

// Kit frames: each its own centre colour, so a pixel tells which was drawn.
const Rgb kButtonNormal = kGrey;
const Rgb kButtonHighlight = kYellow;
const Rgb kButtonPressed = kOrange;
const Rgb kDialogCentre = kTeal;
const Rgb kCheckNormal = kNavy;
const Rgb kCheckDisabled = kOlive;
const Rgb kCheckMark = kGreen;
const Rgb kPressedMark = kRed;
const Rgb kEditNormal = kGreen;
const Rgb kEditDisabled = kOlive;
const Rgb kListNormal = kNavy;
const Rgb kListDisabled = kOlive;
const Rgb kSlideNormal = kCyan;
const Rgb kSlideDisabled = kOlive;

inline void WriteKitData(const GwkFolder& folder) {
    content::FontDesc font;
    font.name = "NL";
    for (int b = 32; b < 127; ++b) {
        font.w[b] = 6;
        font.h[b] = 10;
    }
    font.w['i'] = 2;
    font.w['W'] = 10;
    font.w[' '] = 4;
    font.h[0] = 10;
    folder.WriteBytes("GWK/Data/NL.kvf", content::EncodeFontFile(font));
    const char* sheets[4] = {"Font_NL_B.gif", "Font_NL_W.gif", "Font_NL_Br.gif", "Font_NL_Blue.gif"};
    for (int i = 0; i < 4; ++i)  // TGA bytes under the GIF names: pictures are known by their content
        folder.WriteBytes(std::string("GWK/Data/") + sheets[i], content::EncodeTga(Solid(16, 16, kFontColour[i]), false));

    content::CollectionDesc kit;
    kit.sprites.push_back(FrameSprite(folder, "BUTTON_001_N", kMagentaish, kButtonNormal));
    kit.sprites.push_back(FrameSprite(folder, "BUTTON_001_H", kMagentaish, kButtonHighlight));
    kit.sprites.push_back(FrameSprite(folder, "BUTTON_001_P", kMagentaish, kButtonPressed));
    kit.sprites.push_back(FrameSprite(folder, "DIALOG_001", kCyan, kDialogCentre));
    kit.sprites.push_back(FrameSprite(folder, "CHECKBOX_001_N", kMagentaish, kCheckNormal, true, kCheckMark, kPressedMark));
    kit.sprites.push_back(FrameSprite(folder, "CHECKBOX_001_D", kMagentaish, kCheckDisabled, true, kCheckMark, kPressedMark));
    kit.sprites.push_back(FrameSprite(folder, "EDIT_001_N", kMagentaish, kEditNormal));
    kit.sprites.push_back(FrameSprite(folder, "EDIT_001_D", kMagentaish, kEditDisabled));
    kit.sprites.push_back(FrameSprite(folder, "LIST_001_N", kMagentaish, kListNormal));
    kit.sprites.push_back(FrameSprite(folder, "LIST_001_D", kMagentaish, kListDisabled));
    kit.sprites.push_back(FrameSprite(folder, "SLIDEBAR_001_N", kMagentaish, kSlideNormal));
    kit.sprites.push_back(FrameSprite(folder, "SLIDEBAR_001_D", kMagentaish, kSlideDisabled));
    folder.WriteBytes("GWK/Data/GWK.kan", content::EncodeCollectionFile(kit));
}

// A small headless drawing device.
class TestDevice {
public:
    explicit TestDevice(int width = 200, int height = 120)
        : m_window(platform::headless::CreateHeadlessWindow(width, height)) {
        m_gf2d.Create(m_window, 0);
        m_gf2d.Clear(Color(0, 0, 0));
    }
    ~TestDevice() {
        m_gf2d.Destroy();
        platform::headless::DestroyHeadlessWindow(m_window);
    }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    Gf2D* Device() { return &m_gf2d; }
    uint16_t Pixel(int x, int y) const {
        const Surface* s = m_gf2d.GetBackBuffer();
        return s->GetPixels()[y * s->GetPitch() + x];
    }
    void Clear() { m_gf2d.Clear(Color(0, 0, 0)); }
    // The bounding box of every pixel of colour c; false when none.
    bool BoundsOf(Rgb c, Rect* out) const {
        const Surface* s = m_gf2d.GetBackBuffer();
        bool any = false;
        int l = 0, t = 0, r = 0, b = 0;
        for (int y = 0; y < s->GetHeight(); ++y)
            for (int x = 0; x < s->GetWidth(); ++x) {
                if (Pixel(x, y) != c.To565()) continue;
                if (!any) { l = r = x; t = b = y; any = true; }
                l = std::min(l, x); r = std::max(r, x); t = std::min(t, y); b = std::max(b, y);
            }
        if (any) *out = Rect(l, t, r, b);
        return any;
    }
    // Every pixel that is not black lies inside r (inclusive).
    bool AllDrawnInside(const Rect& r) const {
        const Surface* s = m_gf2d.GetBackBuffer();
        for (int y = 0; y < s->GetHeight(); ++y)
            for (int x = 0; x < s->GetWidth(); ++x)
                if (Pixel(x, y) != 0 && !r.Contains(Point(x, y))) return false;
        return true;
    }

private:
    platform::Window* m_window;
    Gf2D m_gf2d;
};

// Base fixture: a working folder with the kit data, loaded as the game
// system loads it, released afterwards.
class KitTest : public ::testing::Test {
protected:
    KitTest() {
        WriteKitData(folder);
        LoadGwkResources();
    }
    ~KitTest() override { ReleaseGwkResources(); }

    // Loads a collection written into the folder; sprites are found by name.
    void LoadCollection(const content::CollectionDesc& c) {
        folder.WriteBytes("pics/test.kan", content::EncodeCollectionFile(c));
        sprites.SetImageCache(&cache);
        ASSERT_EQ(1, sprites.LoadFromFile("pics\\test.kan"));
    }
    Sprite* Find(const char* name) const { return sprites.Find(name); }

    GwkFolder folder;
    ImageCache cache;
    SpriteCollection sprites;
    FrameDriver frames;
    TestDevice screen;
};

}  // namespace gwktest
