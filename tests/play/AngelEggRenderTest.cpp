// Where and what an angel egg draws: the flight point in the middle of the
// cell, the heading animation, and the sleep slide that ends in nothing.
#include <gtest/gtest.h>

#include "engine/core/Stream.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "play/AngelEgg.h"
#include "play/Board.h"
#include "play/BoardFixture.h"
#include "play/RecordIO.h"
#include "sprite/SpriteTestSupport.h"

namespace {

// Pixel values the test device reports for the two still images; a cleared device reads 0
// everywhere.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;

// Builds a one-layer animation with a single picture, one frame time and one position key at the
// origin, so the image never moves or changes over time.
SpriteAnim* StillAnim(ImageCache* pCache, const char* pImage)
{
    SpritePicture* pPicture = new SpritePicture;
    pPicture->SetImageCache(pCache);
    pPicture->LoadImage(String(pImage));
    SpriteLayer* pLayer = new SpriteLayer;
    pLayer->AddPicture(pPicture);
    pLayer->AddFrameTime(0.0f);
    const Vec2 vAt(0.0f, 0.0f);
    pLayer->AddPositionKey(&vAt);
    pLayer->AddPositionTime(0.0f);
    SpriteAnim* pAnim = new SpriteAnim;
    pAnim->AddLayer(pLayer);
    return pAnim;
}

// Loads an angel record with these fields.
void LoadAngel(AngelEgg& angel, Vec2 vPosition, Vec2 vTarget, float fMoveTimer, float fMoveDuration, int nState)
{
    // Twelve 4-byte fields (48 bytes) in the order Load reads them: mode 0, column 1, row 0, the
    // position, the target, a fixed 0.25, the move timer, the move duration, the state, and a scan
    // toggle of 0.
    MemoryWriter out;
    WriteInt32(&out, 0);
    WriteInt32(&out, 1);
    WriteInt32(&out, 0);
    WriteFloat(&out, vPosition.x);
    WriteFloat(&out, vPosition.y);
    WriteFloat(&out, vTarget.x);
    WriteFloat(&out, vTarget.y);
    WriteFloat(&out, 0.25f);
    WriteFloat(&out, fMoveTimer);
    WriteFloat(&out, fMoveDuration);
    WriteInt32(&out, nState);
    WriteInt32(&out, 0);
    MemoryReader in(out.GetBytes().data(), static_cast<unsigned>(out.GetBytes().size()));
    // ASSERT_EQ in a void helper returns only from the helper; the calling test goes on.
    ASSERT_EQ(angel.Load(&in), 1);
}

class AngelEggRender : public ::testing::Test {
protected:
    AngelEggRender() : device(128, 128)
    {
        // The left anim is drawn as kRed and the right one as kBlue, so the colour at a pixel
        // shows which heading Render picked.
        sprite.AddAnim(String("LEFT"), StillAnim(&cache, "pics\\red4.tga"));
        sprite.AddAnim(String("RIGHT"), StillAnim(&cache, "pics\\blue8.tga"));
        FillBoard(board, {"ab", "ba"});  // 46 x 46 cells: the middle is 23 in
        angel.SetBoard(&board);
        angel.SetSprite(&sprite);
    }

    // Clears the device, draws the angel and answers the pixel.
    uint16_t DrawnAt(int x, int y)
    {
        // Clearing to black first means any pixel Render does not touch reads 0.
        device.Device()->Clear(Color(0, 0, 0));
        EXPECT_EQ(angel.Render(device.Device()), 1);
        return device.Pixel(x, y);
    }
    // Returns false at the first nonzero pixel of the 128 x 128 device. Render's answer is not
    // checked here.
    bool NothingDrawn()
    {
        device.Device()->Clear(Color(0, 0, 0));
        angel.Render(device.Device());
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (device.Pixel(x, y) != 0)
                    return false;
        return true;
    }

    spritetest::WorkFolder folder;
    ImageCache cache;
    Sprite sprite;
    Board board;
    AngelEgg angel;
    spritetest::TestDevice device;
};

}  // namespace

TEST_F(AngelEggRender, RestingAngelFacesLeftInTheMiddleOfItsCell)
{
    // The position (10, 20) plus the 23-pixel middle gives (33, 43). The image covers 33 to 36 and
    // 43 to 46, so (32, 42) and (37, 47) fall outside it.
    LoadAngel(angel, Vec2(10.0f, 20.0f), Vec2(10.0f, 20.0f), 0.0f, 3.0f, AngelEgg::kStateIdle);
    EXPECT_EQ(DrawnAt(33, 43), kRed);
    EXPECT_EQ(device.Pixel(36, 46), kRed);
    EXPECT_EQ(device.Pixel(32, 42), 0);
    EXPECT_EQ(device.Pixel(37, 47), 0);
}

TEST_F(AngelEggRender, FlightSlidesTowardTheTargetFacingRight)
{
    // A timer of 1 over a duration of 2 gives 0.5, so x = 0 + (46 - 0) * 0.5 = 23.
    LoadAngel(angel, Vec2(0.0f, 0.0f), Vec2(46.0f, 0.0f), 1.0f, 2.0f, AngelEgg::kStateMoving);
    EXPECT_EQ(DrawnAt(46, 23), kBlue);  // halfway: 23 + 23
    EXPECT_EQ(device.Pixel(53, 30), kBlue);
    EXPECT_EQ(device.Pixel(45, 23), 0);
    // Past the duration the point stays on the target.
    LoadAngel(angel, Vec2(0.0f, 0.0f), Vec2(46.0f, 0.0f), 5.0f, 2.0f, AngelEgg::kStateMoving);
    // A timer of 5 is past the duration of 2, so the fraction stops at 1: x = 46 + 23 = 69.
    EXPECT_EQ(DrawnAt(69, 23), kBlue);
    EXPECT_EQ(device.Pixel(68, 23), 0);
    // A target less than a pixel to the right still faces left.
    LoadAngel(angel, Vec2(10.0f, 0.0f), Vec2(10.5f, 0.0f), 0.0f, 2.0f, AngelEgg::kStateMoving);
    // The target is only 0.5 to the right, so the heading stays left and the red image is drawn at
    // 10 + 23 = 33.
    EXPECT_EQ(DrawnAt(33, 23), kRed);
}

TEST_F(AngelEggRender, SleepSlideLastsPointEightSecondsThenNothing)
{
    // The hidden slide uses 0.8 s, not the move duration of 3. At a timer of 0.4, x = 80 + (0 -
    // 80) * 0.5 = 40.
    LoadAngel(angel, Vec2(80.0f, 0.0f), Vec2(0.0f, 0.0f), 0.4f, 3.0f, AngelEgg::kStateHidden);
    EXPECT_EQ(DrawnAt(63, 23), kRed);  // half of 0.8 s: 80 -> 40, + 23
    EXPECT_EQ(device.Pixel(62, 23), 0);
    // At exactly 0.8 s and after it, nothing is drawn.
    LoadAngel(angel, Vec2(80.0f, 0.0f), Vec2(0.0f, 0.0f), 0.8f, 3.0f, AngelEgg::kStateHidden);
    EXPECT_TRUE(NothingDrawn());
    LoadAngel(angel, Vec2(80.0f, 0.0f), Vec2(0.0f, 0.0f), 2.0f, 3.0f, AngelEgg::kStateHidden);
    EXPECT_TRUE(NothingDrawn());
}

TEST_F(AngelEggRender, NothingWithoutDeviceBoardOrSprite)
{
    // With no device, Render still answers 1.
    EXPECT_EQ(angel.Render(nullptr), 1);
    angel.SetSprite(nullptr);
    EXPECT_TRUE(NothingDrawn());
    // A sprite without anims draws nothing.
    Sprite empty;
    angel.SetSprite(&empty);
    EXPECT_TRUE(NothingDrawn());
    angel.SetSprite(&sprite);
    // Without a board nothing is drawn, even though the sprite has its anims.
    angel.SetBoard(nullptr);
    EXPECT_TRUE(NothingDrawn());
}
