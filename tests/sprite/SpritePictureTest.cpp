// Pictures, layers and animations over real cached images: sizes, bounds,
// hit-test modes, drawing and the sharing of images through the cache.
#include <gtest/gtest.h>

#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "sprite/SpriteTestSupport.h"

namespace {

using spritetest::TestDevice;
using spritetest::WorkFolder;

SpritePicture* Picture(ImageCache* cache, const char* image, int drawMode = 0, const Rect* rect = nullptr,
                       Color key = Color(255, 255, 255)) {
    SpritePicture* p = new SpritePicture;
    p->SetImageCache(cache);
    EXPECT_EQ(p->LoadImage(String(image)), 1);
    p->SetDrawMode(drawMode);
    p->SetKeyColor(key);
    p->SetRect(rect);
    return p;
}

SpriteLayer* StillLayer(SpritePicture* picture, Vec2 at) {
    SpriteLayer* layer = new SpriteLayer;
    layer->AddPicture(picture);
    layer->AddFrameTime(0.0f);
    layer->AddPositionKey(&at);
    layer->AddPositionTime(0.0f);
    return layer;
}

class SpritePictureTest : public ::testing::Test {
protected:
    WorkFolder folder;
    ImageCache cache;
};

TEST_F(SpritePictureTest, SourceRectangleSizeRoundingAndBounds) {
    Rect r;
    r.left = 4, r.top = 4, r.right = 13, r.bottom = 9;
    SpritePicture* p = Picture(&cache, "pics\\keyed.tga", 0, &r);
    int w = 0, h = 0;
    ASSERT_TRUE(p->GetSize(&w, &h));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(p->HitTestRect(Vec2(9.4f, 5.4f)), 1);
    EXPECT_EQ(p->HitTestRect(Vec2(9.5f, 0.0f)), 0);  // 9.5 rounds to 10
    EXPECT_EQ(p->HitTestRect(Vec2(-0.5f, 0.0f)), 0);  // -0.5 rounds to -1
    EXPECT_EQ(p->HitTestRect(Vec2(-0.49f, 0.0f)), 1);

    SpriteLayer* layer = StillLayer(p, Vec2(2.5f, -2.5f));
    Rect b;
    ASSERT_EQ(layer->GetBounds(&b, 0.0f), 1);
    EXPECT_EQ(b.left, 3);
    EXPECT_EQ(b.top, -3);
    EXPECT_EQ(b.right, 12);
    EXPECT_EQ(b.bottom, 2);
    Rect untouched(1, 1, 1, 1);
    EXPECT_EQ(layer->GetBounds(&untouched, -1.0f), 0);  // nothing before time 0
    EXPECT_EQ(untouched.left, 1);
    delete layer;
}

TEST_F(SpritePictureTest, HitModes) {
    // Keyed on black, no alpha plane: columns 0..9 are the key colour.
    SpritePicture* keyed = Picture(&cache, "pics\\keyed.tga", 1, nullptr, Color(0, 0, 0));
    // The same picture drawn opaque.
    SpritePicture* opaque = Picture(&cache, "pics\\keyed.tga", 0, nullptr, Color(0, 0, 0));
    // White with an alpha plane: transparent in columns 0..3.
    SpritePicture* plane = Picture(&cache, "pics\\plane.tga");
    struct Case {
        const SpritePicture* picture;
        Vec2 p;
        int mode;
        int hit;
    };
    const Case cases[] = {
        {keyed, Vec2(15, 5), 0, 0},   // plane-less keyed: never hit in mode 0
        {keyed, Vec2(2, 5), 1, 1},    // the rectangle alone
        {keyed, Vec2(25, 5), 1, 0},
        {keyed, Vec2(2, 5), 2, 0},    // key-coloured pixel
        {keyed, Vec2(15, 5), 2, 1},
        {keyed, Vec2(15, 5), 3, 0},   // unknown mode
        {opaque, Vec2(2, 5), 0, 1},   // opaque, no plane: the rectangle
        {plane, Vec2(1, 1), 0, 0},    // alpha 0
        {plane, Vec2(6, 1), 0, 1},
        {plane, Vec2(1, 1), 1, 1},
        {plane, Vec2(8, 1), 0, 0},    // outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.picture->HitTest(c.p, c.mode), c.hit) << c.p.x << "," << c.p.y << " mode " << c.mode;

    // A source rectangle reaching past its image finds no pixel there.
    Rect past;
    past.left = 15, past.top = 0, past.right = 40, past.bottom = 11;
    SpritePicture* wide = Picture(&cache, "pics\\keyed.tga", 1, &past, Color(0, 0, 0));
    EXPECT_EQ(wide->HitTest(Vec2(2, 2), 2), 1);
    EXPECT_EQ(wide->HitTest(Vec2(20, 2), 2), 0);
    EXPECT_EQ(wide->HitTest(Vec2(20, 2), 1), 1);

    // Through a layer and an animation: layer 0 is tested first.
    SpriteAnim anim;
    anim.AddLayer(StillLayer(plane, Vec2(10, 10)));
    anim.AddLayer(StillLayer(opaque, Vec2(0, 0)));
    EXPECT_EQ(anim.HitTest(Vec2(17, 11), Vec2(0, 0), 0.0f, 0), 0);
    EXPECT_EQ(anim.HitTest(Vec2(11, 11), Vec2(0, 0), 0.0f, 0), 1);  // transparent in front
    EXPECT_EQ(anim.HitTest(Vec2(31, 11), Vec2(0, 0), 0.0f, 0), -1);
    EXPECT_EQ(anim.HitTest(Vec2(117, 111), Vec2(100, 100), 0.0f, 0), 0);
    delete keyed;
    delete wide;
}

TEST_F(SpritePictureTest, AnimationBoundsAreTheUnion) {
    SpriteAnim anim;
    Rect r;
    EXPECT_EQ(anim.GetBounds(&r, 0.0f), 0);
    EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
    anim.AddLayer(StillLayer(Picture(&cache, "pics\\red4.tga"), Vec2(-2, 1)));
    anim.AddLayer(StillLayer(Picture(&cache, "pics\\blue8.tga"), Vec2(3, 3)));
    SpriteLayer* noPosition = new SpriteLayer;
    noPosition->AddPicture(Picture(&cache, "pics\\blue8.tga"));
    noPosition->AddFrameTime(0.0f);
    anim.AddLayer(noPosition);
    ASSERT_EQ(anim.GetBounds(&r, 0.0f), 1);
    EXPECT_EQ(r.left, -2);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 10);
    r = Rect(5, 5, 5, 5);
    EXPECT_EQ(anim.GetBounds(&r, -1.0f), 0);
    EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
}

TEST_F(SpritePictureTest, DrawsLayersBackToFrontAtRoundedPositionsWithAlpha) {
    TestDevice device;
    SpriteAnim anim;
    anim.AddLayer(StillLayer(Picture(&cache, "pics\\red4.tga"), Vec2(2.5f, 2.5f)));  // drawn at (3, 3)
    anim.AddLayer(StillLayer(Picture(&cache, "pics\\blue8.tga"), Vec2(0, 0)));
    SpriteLayer* faded = StillLayer(Picture(&cache, "pics\\red4.tga"), Vec2(20, 20));
    const float half = 0.5f;
    faded->AddAlphaKey(&half);
    faded->AddAlphaTime(0.0f);
    anim.AddLayer(faded);
    EXPECT_EQ(anim.Draw(device.Device(), Vec2(0, 0), 0.0f), 1);
    EXPECT_EQ(device.Pixel(3, 3), 0xF800);  // red in front of blue
    EXPECT_EQ(device.Pixel(6, 6), 0xF800);
    EXPECT_EQ(device.Pixel(2, 2), 0x001F);
    EXPECT_EQ(device.Pixel(7, 7), 0x001F);
    EXPECT_EQ(device.Pixel(8, 8), 0x0000);
    EXPECT_EQ(device.Pixel(21, 21), 16 << 11);  // half red over black: level 32
    // Sprite::DrawAnim-style offsets move everything.
    device.Device()->Clear(Color(0, 0, 0));
    anim.Draw(device.Device(), Vec2(10, 0), 0.0f);
    EXPECT_EQ(device.Pixel(13, 3), 0xF800);
    EXPECT_EQ(device.Pixel(3, 3), 0x0000);
}

// A layer passes over a picture that lands outside the clip or off the
// screen before working out its alpha. Swept across every edge, under a clip
// and a moved origin, it draws exactly what the picture's own blit gives.
TEST_F(SpritePictureTest, LayersPassedOverOffTheScreenDrawWhatTheirBlitGives) {
    const Rect part(8, 2, 13, 6);  // 6 x 5, black and white columns
    SpritePicture* pictures[] = {Picture(&cache, "pics\\red4.tga"),
                                 Picture(&cache, "pics\\keyed.tga", 1, &part, Color(0, 0, 0))};
    const Vec2 origins[] = {Vec2(0.0f, 0.0f), Vec2(-3.5f, 2.25f)};
    const float alpha = 0.5f;
    TestDevice layered(16, 12), direct(16, 12);
    for (SpritePicture* picture : pictures) {
        SpriteLayer layer;  // owns the picture from here
        layer.AddPicture(picture);
        layer.AddFrameTime(0.0f);
        layer.AddAlphaKey(&alpha);
        layer.AddAlphaTime(0.0f);
        const Vec2 zero(0.0f, 0.0f);
        layer.AddPositionKey(&zero);
        layer.AddPositionTime(0.0f);
        int w = 0, h = 0;
        ASSERT_TRUE(picture->GetSize(&w, &h));
        const int srcX = picture->HasRect() ? part.left : 0, srcY = picture->HasRect() ? part.top : 0;
        for (const Vec2& origin : origins) {
            for (TestDevice* d : {&layered, &direct}) {
                d->Device()->SetOrigin(origin, 0);
                d->Device()->SetClip(2, 3, 13, 10);
            }
            for (int y = -16; y <= 16; ++y) {
                for (int x = -16; x <= 18; ++x) {
                    SCOPED_TRACE(testing::Message() << "origin " << origin.x << ", at " << x << ", " << y);
                    layered.Device()->Clear(Color(0, 0, 200));
                    direct.Device()->Clear(Color(0, 0, 200));
                    layer.Draw(layered.Device(), Vec2(static_cast<float>(x), static_cast<float>(y)), 0.0f);
                    direct.Device()->DrawSurfaceRect(picture->GetSurface(), srcX, srcY, w, h, x, y,
                                                     picture->GetDrawMode(), picture->GetKeyColor(), 1, alpha);
                    for (int py = 0; py < 12; ++py)
                        for (int px = 0; px < 16; ++px)
                            ASSERT_EQ(layered.Pixel(px, py), direct.Pixel(px, py)) << px << ", " << py;
                }
            }
        }
    }
}

TEST_F(SpritePictureTest, MissingPictureStaysInItsLayerAndDrawsNothing) {
    TestDevice device;
    SpritePicture* missing = new SpritePicture;
    missing->SetImageCache(&cache);
    EXPECT_EQ(missing->LoadImage(String("pics\\nothere.tga")), 1);  // the cache keeps an empty picture
    SpriteLayer* layer = StillLayer(missing, Vec2(0, 0));
    layer->Draw(device.Device(), Vec2(0, 0), 0.0f);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(device.Pixel(x, y), 0);
    EXPECT_EQ(layer->GetPictureCount(), 1);
    EXPECT_EQ(missing->HitTest(Vec2(0, 0), 1), 0);

    // Without a cache there is no image at all.
    SpritePicture lone;
    EXPECT_EQ(lone.LoadImage(String("pics\\red4.tga")), 0);
    EXPECT_EQ(lone.GetSurface(), nullptr);
    EXPECT_TRUE(lone.GetImageName().IsEmpty());
    int w = 1, h = 1;
    EXPECT_FALSE(lone.GetSize(&w, &h));
    delete layer;
}

TEST_F(SpritePictureTest, ImagesAreSharedByUpperCasedName) {
    SpritePicture* a = Picture(&cache, "pics\\red4.tga");
    SpritePicture* b = Picture(&cache, "PICS\\Red4.TGA");
    EXPECT_EQ(cache.GetCount(), 1);
    ASSERT_NE(cache.Find(String("PICS\\RED4.TGA")), nullptr);
    EXPECT_EQ(cache.Find(String("PICS\\RED4.TGA"))->m_nRefCount, 2);
    EXPECT_EQ(a->GetSurface(), b->GetSurface());
    EXPECT_EQ(a->GetImageName(), String("pics\\red4.tga"));  // kept as given
    delete a;
    EXPECT_EQ(cache.Find(String("PICS\\RED4.TGA"))->m_nRefCount, 1);
    // Unload drops the image, key, mode and rectangle but keeps the cache.
    Rect r(0, 0, 1, 1);
    b->SetRect(&r);
    b->SetDrawMode(1);
    b->Unload();
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(b->GetDrawMode(), 0);
    EXPECT_EQ(b->HasRect(), 0);
    EXPECT_EQ(b->GetKeyColor().GetValue(), 0u);
    EXPECT_EQ(b->GetImageCache(), &cache);
    delete b;
}

TEST_F(SpritePictureTest, ACacheIsBoundOnceAndPassedDown) {
    ImageCache other;
    SpriteAnim anim;
    SpriteLayer* layer = new SpriteLayer;
    SpritePicture* picture = new SpritePicture;
    layer->AddPicture(picture);
    anim.AddLayer(layer);
    EXPECT_EQ(anim.SetImageCache(nullptr), 0);
    EXPECT_EQ(anim.SetImageCache(&cache), 1);
    EXPECT_EQ(anim.SetImageCache(&other), 1);  // not replaced
    EXPECT_EQ(layer->GetImageCache(), &cache);
    EXPECT_EQ(picture->GetImageCache(), &cache);
    anim.Clear();
    EXPECT_EQ(anim.GetImageCache(), &cache);
}

TEST_F(SpritePictureTest, ClearingTheCacheVoidsHeldPictures) {
    SpritePicture* p = Picture(&cache, "pics\\red4.tga");
    cache.Clear();
    EXPECT_EQ(p->GetSurface(), nullptr);
    // A new user of the same name keeps its reference when the old one goes.
    SpritePicture* q = Picture(&cache, "pics\\red4.tga");
    delete p;
    ASSERT_NE(cache.Find(String("PICS\\RED4.TGA")), nullptr);
    EXPECT_EQ(cache.Find(String("PICS\\RED4.TGA"))->m_nRefCount, 1);
    delete q;
    EXPECT_EQ(cache.GetCount(), 0);
}

}  // namespace
