// Bitmap fonts rasterised with FreeType: Latin from DejaVu Sans, Thai
// (TIS-620 bytes 161..251) from the TLWG Loma face. One coverage sheet gives
// the ".kvf" metrics and mask; each colour sheet (a GIF) is drawn from the
// same coverage, so all sheets of a font share one layout.
#pragma once

#include "content/FontFile.h"
#include "content/Image.h"
#include "content/writers/PictureWriters.h"

#include <functional>
#include <string>

namespace content {

struct FontSpec {
    std::string name;
    std::string latinFace;  // file path
    int latinPixels = 13;
    std::string thaiFace;   // empty: no Thai glyphs
    int thaiPixels = 14;
    int sheetWidth = 256;
    int extraAdvance = 0;   // added to every Latin advance (letter spacing)
    int outline = 0;        // grows every glyph by this many pixels (chunky display fonts)
    int narrowerBy = 0;     // every Latin glyph and the space give up this many blank columns
};

struct GlyphSheet {
    FontDesc metrics;
    int width = 0, height = 0;
    int pitch = 0;                    // sheet rows of glyphs are this far apart
    int lineHeight = 0;               // H[0]; Thai cells are a row taller
    std::vector<uint8_t> coverage;    // width * height, 0..255
};

GlyphSheet RasteriseFont(const FontSpec& spec);

// The same sheet with every glyph made bolder inside its own cell: each ink
// pixel also inks the pixels up to `right` to its right and `down` below it,
// but for a pixel that would touch another part of the glyph (no two parts,
// such as the dot of an i and its stem, join) and the cell's last column (no
// two letters run together). Thai glyphs (TIS-620 bytes 161 and up) grow
// only to the right: their marks stand right above or below the letter.
// The metrics stay those of the plain sheet, so a bold colour sheet and a
// plain one share one ".kvf"; a glyph grows only where its cell has room.
GlyphSheet Emboldened(const GlyphSheet& sheet, int right, int down);

// The colour of a glyph pixel from its height inside its line (0 at the top,
// 1 at the bottom) and its coverage (0..1).
using GlyphShader = std::function<Rgba(double v, double coverage)>;

// Black background (the font key); every glyph pixel in a colour that is not
// black in RGB565, so no glyph pixel turns transparent.
pictures::IndexedPicture ColourSheet(const GlyphSheet& sheet, const GlyphShader& shader);

// A shader for a plain colour or a top-to-bottom gradient, with the soft
// darker rim that anti-aliased edges get against the black key.
GlyphShader GradientShader(const Rgba& top, const Rgba& bottom);

// The kit fonts' colours (black is kept a hair above the black key).
const uint32_t kKitBlack = 0x000000, kKitWhite = 0xFFFFFF, kKitBrown = 0xA8561C, kKitBlue = 0x0000FF;

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kLoma = "/usr/share/fonts/opentype/tlwg/Loma.otf";
const char* const kLomaBold = "/usr/share/fonts/opentype/tlwg/Loma-Bold.otf";

} // namespace content
