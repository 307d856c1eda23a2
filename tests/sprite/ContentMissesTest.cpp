// Every lookup of the content that finds nothing reports itself once to the
// content-miss hook, named as the code asked; a lookup that finds what it
// asked for reports nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "support/ContentMissLog.h"

namespace {

TEST(ContentMisses, EachLookupThatFindsNothingReportsItselfOnce) {
    spritetest::WorkFolder folder;
    SpriteCollection collection;
    Sprite* egg = new Sprite;
    egg->SetName("EGG");
    ASSERT_EQ(egg->AddAnim("Roll", new SpriteAnim), 1);
    collection.AddSprite(egg);

    const struct {
        const char* what;
        std::function<void()> lookup;
        const char* miss;  // "" when the lookup finds what it asks for
    } cases[] = {
        {"a sprite, in any case", [&] { collection.Find("egg"); }, ""},
        {"a sprite it lacks", [&] { collection.Find("Eggs"); }, "sprite\tEggs"},
        {"an animation, in any case", [&] { egg->FindAnim("ROLL"); }, ""},
        {"an animation it lacks", [&] { egg->FindAnim("Rol"); }, "animation\tEGG#Rol"},
        {"a picture", [] { Surface().Load("pics\\red4.tga"); }, ""},
        {"a picture that is not there", [] { Surface().Load("pics\\none.tga"); }, "picture\tpics\\none.tga"},
        {"a collection file that is not there", [] { SpriteCollection().LoadFromFile("none.kan"); },
         "sprite file\tnone.kan"},
        {"a picture read as a sprite file", [] { Sprite().LoadFromFile("pics\\red4.tga"); },
         "sprite file\tpics\\red4.tga"},
        {"a font file that is not there", [] { BitmapFont().LoadFromFile("none.kvf"); }, "font\tnone.kvf"},
        {"a sprite by index", [&] { collection.GetSprite(0); }, ""},
        {"a sprite by an index past the last", [&] { collection.GetSprite(2); }, "sprite by index\t#2"},
        {"a probe for a sprite by index", [&] { collection.ProbeSprite(2); }, ""},
        {"an animation by index", [&] { egg->GetAnim(0); }, ""},
        {"an animation by an index past the last", [&] { egg->GetAnim(1); }, "animation by index\tEGG#1"},
        {"an animation drawn by an index past the last", [&] { egg->DrawAnim(nullptr, 3, Vec2(), 0.0f); },
         "animation by index\tEGG#3"},
        {"a probe for an animation by index", [&] { egg->ProbeAnim(1); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> misses;
        {
            testsupport::ContentMissLog log;
            c.lookup();
            misses = log.Misses();
        }
        EXPECT_EQ(misses, *c.miss ? std::vector<std::string>{c.miss} : std::vector<std::string>{});
    }
    platform::headless::ClearMessageBoxes();
}

}  // namespace
