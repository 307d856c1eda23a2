// The play scene's score and timer digits (one metrics file, red, white and
// shadow sheets), the smaller score digits and the menu font.
#include "content/Art.h"
#include "content/Fonts.h"
#include "content/Modules.h"
#include "content/PictureFiles.h"

namespace content {

void WriteGameFonts(OutputFolder& out) {
    {
        FontSpec spec;
        spec.name = "TOVA";
        spec.latinFace = kDejaVuSansBold;
        spec.latinPixels = 22;
        spec.sheetWidth = 512;
        spec.extraAdvance = 1;
        spec.outline = 1;
        GlyphSheet sheet = RasteriseFont(spec);
        out.Write("Data\\Font\\TOVA.kvf", EncodeFontFile(sheet.metrics));
        out.Write("Data\\Font\\TOVA_R.GIF", pictures::EncodeGif(ColourSheet(sheet, GradientShader(Rgb(0xFF8A6A), Rgb(0xD81E2A)))));
        out.Write("Data\\Font\\TOVA_W.GIF", pictures::EncodeGif(ColourSheet(sheet, GradientShader(Rgb(0xFFFFFF), Rgb(0xCFE4FF)))));
        // The shadow sheet: near-black, since pure black is the font key.
        out.Write("Data\\Font\\TOVA_B.GIF", pictures::EncodeGif(ColourSheet(sheet, GradientShader(Rgb(0x20202C), Rgb(0x18181F)))));
    }
    {
        // The same digits smaller and closer set, for a score too wide for
        // its plaque in the large ones: the widest a stage can hold
        // ("-2,147,483,648") fits.
        FontSpec spec;
        spec.name = "TOVA_S";
        spec.latinFace = kDejaVuSansBold;
        spec.latinPixels = 12;
        spec.sheetWidth = 256;
        spec.outline = 1;
        spec.narrowerBy = 1;
        GlyphSheet sheet = RasteriseFont(spec);
        out.Write("Data\\Font\\TOVA_S.kvf", EncodeFontFile(sheet.metrics));
        out.Write("Data\\Font\\TOVA_S_R.GIF", pictures::EncodeGif(ColourSheet(sheet, GradientShader(Rgb(0xFF8A6A), Rgb(0xD81E2A)))));
        out.Write("Data\\Font\\TOVA_S_B.GIF", pictures::EncodeGif(ColourSheet(sheet, GradientShader(Rgb(0x20202C), Rgb(0x18181F)))));
    }
    {
        FontSpec spec;
        spec.name = "FontCombo";
        spec.latinFace = kDejaVuSansBold;
        spec.latinPixels = 16;
        spec.thaiFace = kLomaBold;
        spec.thaiPixels = 17;
        spec.sheetWidth = 512;
        GlyphSheet sheet = RasteriseFont(spec);
        out.Write("data\\Font\\FontCombo.kvf", EncodeFontFile(sheet.metrics));
        out.Write("data\\Font\\FontCombo.gif", pictures::EncodeGif(ColourSheet(sheet, GradientShader(Rgb(0xFFF07A), Rgb(0xFF9A1E)))));
    }
}

} // namespace content
