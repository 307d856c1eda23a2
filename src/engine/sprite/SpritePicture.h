// One picture of a sprite layer: an image of the cache, or an inclusive
// rectangle of it, with its colour key and draw mode.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/String.h"

class Gf2D;
class ImageCache;
class ImageRef;
class InputStream;
class Surface;

class SpritePicture {
public:
    SpritePicture() = default;
    ~SpritePicture();
    SpritePicture(const SpritePicture&) = delete;
    SpritePicture& operator=(const SpritePicture&) = delete;

    // Binds the cache once (later calls change nothing and answer 1); null
    // answers 0.
    int SetImageCache(ImageCache* cache);
    ImageCache* GetImageCache() const { return m_pImageCache; }

    // Unloads, then takes the named image from the cache: 1 and the name
    // kept, or 0 and no image.
    int LoadImage(const String& fileName);
    // Drops the image, the key colour, the draw mode, the name and the source
    // rectangle; the cache stays bound.
    int Unload();

    // One picture record of a sprite file.
    int ReadFromStream(InputStream* stream);

    Surface* GetSurface() const;
    const String& GetImageName() const { return m_sImageName; }
    const Color& GetKeyColor() const { return m_clrKey; }
    void SetKeyColor(const Color& key) { m_clrKey = key; }
    int GetDrawMode() const { return m_nDrawMode; }
    void SetDrawMode(int mode) { m_nDrawMode = mode; }
    const Rect* GetRect() const { return m_pSourceRect; }
    int HasRect() const { return m_pSourceRect != nullptr; }
    // Stored as given (inclusive edges, not reordered); null removes it.
    void SetRect(const Rect* rect);

    // Size shown: the source rectangle's, else the surface's. False (0 x 0)
    // while no image is loaded.
    bool GetSize(int* width, int* height) const;

    // p is relative to the picture's top-left corner. Modes: 0 the widgets'
    // test (rectangle, alpha and key), 1 the rectangle alone, 2 the
    // rectangle and the key.
    int HitTestRect(const Vec2& p) const;
    int HitTest(const Vec2& p, int mode) const;

    // Draws at pos rounded half away from zero.
    int Draw(Gf2D* gf2d, const Vec2& pos, int alphaEnable, float alpha) const;

    // Where Draw puts the picture: the surface, the part of it shown and the
    // top-left pixel. Lets a caller see that a picture misses the screen
    // before it works out anything else.
    struct Placement {
        Surface* surface;
        int srcX, srcY, width, height;
        int x, y;
    };
    // False (nothing to draw) while no image is loaded.
    bool Place(const Vec2& pos, Placement* out) const;
    int DrawPlaced(Gf2D* gf2d, const Placement& placed, int alphaEnable, float alpha) const;

private:
    // The surface pixel under picture pixel (x, y); false outside the surface.
    bool SurfacePixel(const Surface* surface, int x, int y, int* sx, int* sy) const;

    String m_sImageName;
    ImageRef* m_pImage = nullptr;
    Color m_clrKey;
    int m_nDrawMode = 0;
    Rect* m_pSourceRect = nullptr;
    ImageCache* m_pImageCache = nullptr;
};
