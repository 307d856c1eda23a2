// The widget kit demonstration: a dialog with a button, a label, a check
// box and an edit box, drawn from the kit data the content generator wrote into the game
// folder, run through a few frames of input and saved as a PNG shot of the
// back buffer (build/gwk_demo.png), which is read back and compared.
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/sprite/BitmapFont.h"
#include "gwk/Button.h"
#include "gwk/CheckBox.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/GwkTestSupport.h"

namespace {

using namespace gwktest;

enum DemoId { kDemoDialog = 1, kDemoButton = 2, kDemoLabel = 3, kDemoCheck = 4, kDemoCheckLabel = 5, kDemoEdit = 6 };

// ---------------------------------------------------------------- PNG

void Put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

uint32_t Get32(const std::vector<unsigned char>& in, size_t at) {
    return uint32_t(in[at]) << 24 | uint32_t(in[at + 1]) << 16 | uint32_t(in[at + 2]) << 8 | in[at + 3];
}

// RGB565 to 8-bit channels, widened by repeating the high bits.
void Widen(uint16_t p, unsigned char rgb[3]) {
    const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    rgb[0] = static_cast<unsigned char>(r << 3 | r >> 2);
    rgb[1] = static_cast<unsigned char>(g << 2 | g >> 4);
    rgb[2] = static_cast<unsigned char>(b << 3 | b >> 2);
}

std::vector<unsigned char> RgbRows(const Surface& s) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < s.GetHeight(); ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < s.GetWidth(); ++x) {
            unsigned char rgb[3];
            Widen(s.GetPixels()[y * s.GetPitch() + x], rgb);
            raw.insert(raw.end(), rgb, rgb + 3);
        }
    }
    return raw;
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

bool WritePng(const std::string& path, const Surface& s) {
    const std::vector<unsigned char> raw = RgbRows(s);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
    packed.resize(packedSize);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    Put32(ihdr, static_cast<uint32_t>(s.GetWidth()));
    Put32(ihdr, static_cast<uint32_t>(s.GetHeight()));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return bool(f);
}

// The unfiltered RGB rows of a PNG written as above (chunk CRCs checked);
// empty when the file is not one.
std::vector<unsigned char> ReadPngRows(const std::string& path, int* width, int* height) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (png.size() < 8 || png[1] != 'P') return {};
    std::vector<unsigned char> packed;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t len = Get32(png, at);
        if (at + 12 + len > png.size()) return {};
        const std::string type(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
        const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + at + 4, len + 4));
        if (crc != Get32(png, at + 8 + len)) return {};
        if (type == "IHDR") {
            *width = int(Get32(png, at + 8));
            *height = int(Get32(png, at + 12));
        } else if (type == "IDAT") {
            packed.insert(packed.end(), png.begin() + long(at) + 8, png.begin() + long(at) + 8 + len);
        }
        at += 12 + len;
    }
    std::vector<unsigned char> raw(size_t(*width) * size_t(*height) * 3 + size_t(*height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) return {};
    return raw;
}

// ---------------------------------------------------------------- the scene

// The game folder as the kit's base folder for one test.
class GameFolder {
public:
    GameFolder() : m_previous(platform::GetBaseFolder()) { platform::SetBaseFolder(PLOMVER_GAME_DIR); }
    ~GameFolder() { platform::SetBaseFolder(m_previous); }

private:
    std::string m_previous;
};

struct DemoRoot : RecordingRoot {
    DemoRoot() {
        SetSize(Vec2(640, 480));
        dialog = Add<Dialog>(this, kDemoDialog, 170, 120, 300, 200);
        Label* title = Add<Label>(dialog, kDemoLabel, 20, 18, 260, 30);
        title->SetText("Plomver Ruzo widget kit");
        title->SetTextColours(kGwkFontBlue, kGwkFontBrown, kGwkFontWhite);
        check = Add<CheckBox>(dialog, kDemoCheck, 40, 75, 24, 24);
        Label* checkLabel = Add<Label>(dialog, kDemoCheckLabel, 74, 75, 80, 24);
        checkLabel->SetText("Sound on");
        checkLabel->SetAlignment(AlignTop | AlignBottom | AlignLeft);
        checkLabel->SetTextColours(kGwkFontBrown, kGwkFontWhite, kGwkFontBlue);
        button = Add<Button>(dialog, kDemoButton, 90, 130, 120, 36);
        button->SetText("OK");
        edit = Add<EditBox>(dialog, kDemoEdit, 160, 72, 120, 30);
        edit->SetText("Player");
        edit->SelectAll();
        edit->SetFocus(1);
    }
    Dialog* dialog;
    CheckBox* check;
    Button* button;
    EditBox* edit;
};

TEST(GwkDemo, DialogWithButtonLabelAndCheckBox) {
    GameFolder gameFolder;
    ASSERT_EQ(1, LoadGwkResources());
    ASSERT_NE(nullptr, GetGwkSprites()->Find("DIALOG_001")) << "no kit data in " << PLOMVER_GAME_DIR;
    ASSERT_GT(GetGwkFont(kGwkFontBlack)->GetTextWidth("OK"), 0);

    DemoRoot root;
    FrameDriver frames;
    TestDevice screen(640, 480);
    Gf2D* g = screen.Device();
    auto render = [&]() {
        g->Clear(Color(0x30, 0x60, 0xA0));
        root.Draw(g);
        EXPECT_TRUE(g->AreStacksEmpty());
    };

    render();
    const Surface* back = g->GetBackBuffer();
    const std::vector<uint16_t> idle(back->GetPixels(), back->GetPixels() + back->GetPitch() * back->GetHeight());

    // Type over the preset name, tick the box, then rest the pointer on the button.
    EXPECT_EQ(0, frames.Keys(&root, {'R', 'u', 'z', 'o'}));
    EXPECT_STREQ("Ruzo", root.edit->GetText().GetData());
    EXPECT_EQ(4, root.Count(kDemoEdit, EditChanged));
    const int cx = 170 + 40 + 12, cy = 120 + 75 + 12;
    EXPECT_EQ(std::make_pair(1, 1), frames.Click(&root, cx, cy));
    EXPECT_EQ(1, root.check->m_bChecked);
    EXPECT_EQ(1, root.Count(kDemoCheck, CheckBoxToggle));
    frames.Step(&root, {{kMove, 170 + 150, 120 + 148}});
    EXPECT_TRUE(root.button->IsMouseOver());
    render();

    // The check mark and the highlighted button changed their areas, and
    // nothing outside the dialog's frame was touched.
    auto changedIn = [&](int x0, int y0, int x1, int y1) {
        int changed = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) changed += back->GetPixels()[y * back->GetPitch() + x] != idle[y * 640 + x];
        return changed;
    };
    EXPECT_GT(changedIn(210, 195, 233, 218), 10);
    EXPECT_GT(changedIn(260, 250, 379, 285), 100);
    EXPECT_GT(changedIn(330, 192, 449, 221), 50);  // the typed name
    EXPECT_EQ(0, changedIn(0, 0, 639, 100));
    EXPECT_EQ(1, g->Present());

    const std::string shot = std::string(PLOMVER_BINARY_DIR) + "/gwk_demo.png";
    ASSERT_TRUE(WritePng(shot, *back));
    int w = 0, h = 0;
    const std::vector<unsigned char> rows = ReadPngRows(shot, &w, &h);
    ASSERT_EQ(640, w);
    ASSERT_EQ(480, h);
    EXPECT_TRUE(rows == RgbRows(*back));  // the shot is exactly the back buffer

    std::set<uint16_t> colours(back->GetPixels(), back->GetPixels() + back->GetPitch() * back->GetHeight());
    EXPECT_GT(colours.size(), 20u);  // frames, glyphs and the mark, not one flat colour
    ReleaseGwkResources();
}

}  // namespace
