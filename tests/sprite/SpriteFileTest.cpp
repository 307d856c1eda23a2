// Reading ".spr" and ".kan" files: header refusals and their log texts, the
// record layout, lookups, and damaged or truncated data.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Stream.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "sprite/SpriteTestSupport.h"

namespace {

using content::AnimDesc;
using content::Bytes;
using content::ByteWriter;
using content::CollectionDesc;
using content::LayerDesc;
using content::PictureDesc;
using content::SpriteDesc;
using content::Vec2f;
using spritetest::WorkFolder;

// Builds a sprite description with one named animation holding one still layer that shows the
// whole given image at (0, 0).
SpriteDesc OneAnimSprite(const std::string& name, const std::string& anim, const std::string& image) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("", PictureDesc::Whole(image), 0, 0));
    s.anims.emplace_back(anim, a);
    return s;
}

// Encodes a full collection file. A nullopt entry is written as an absent slot, which the reader
// keeps as a null sprite at that index.
Bytes CollectionFile(std::vector<std::optional<SpriteDesc>> sprites) {
    CollectionDesc c;
    c.sprites = std::move(sprites);
    return content::EncodeCollectionFile(c);
}

// A file header of any magic and version; the record follows.
ByteWriter Header(const std::string& magic, uint32_t version) {
    // Returned as a writer rather than bytes, so cases can append a record or raw counts after it.
    ByteWriter w;
    w.Text(magic).U32(version);
    return w;
}

// Each test gets a new work folder, whose log the tests search, and one image cache shared by
// every object the test loads.
class SpriteFileTest : public ::testing::Test {
protected:
    // Writes bytes as a file of the work folder; game path with '\'.
    String Put(const std::string& name, const Bytes& bytes) {
        folder.Write(name, bytes);
        return String(name.c_str());
    }

    WorkFolder folder;
    ImageCache cache;
};

TEST_F(SpriteFileTest, HeaderRefusalsAreLoggedAndChangeNothing) {
    // A collection file under the sprite magic must be refused, even though the rest of it, a zero
    // count, is well formed.
    const Bytes kanWithSpriteMagic = Header(content::kSpriteMagic, 1).U32(0).Take();
    // The magic in lower case is refused, so the comparison is case-sensitive.
    ByteWriter lowerMagic = Header("korvane_sprite", 1);
    content::WriteSpriteRecord(lowerMagic, OneAnimSprite("X", "A", "pics/red4.tga"));
    ByteWriter kanVersion2 = Header(content::kCollectionMagic, 2);
    content::WriteCollectionRecord(kanVersion2, CollectionDesc{});
    ByteWriter sprVersion2 = Header(content::kSpriteMagic, 2);
    content::WriteSpriteRecord(sprVersion2, OneAnimSprite("X", "A", "pics/red4.tga"));
    // Declares a 14-byte magic but supplies only 7 bytes, so the header itself runs out.
    const Bytes shortFile = ByteWriter().U32(14).Raw("KORVANE", 7).Take();

    struct Case {
        bool collection;
        std::string file;
        const Bytes* bytes;
        std::string log;
    };
    // Header refusals log under SpriteObj for both file kinds, while version and open failures
    // name SpriteCollection or Sprite.
    const Case cases[] = {
        {true, "magic14.kan", &kanWithSpriteMagic, "Error : Invalid file header in SpriteObj::LoadFromFile:magic14.kan"},
        {false, "lower.spr", &lowerMagic.Data(), "Error : Invalid file header in SpriteObj::LoadFromFile:lower.spr"},
        {false, "short.spr", &shortFile, "Error : Invalid file header in SpriteObj::LoadFromFile:short.spr"},
        {true, "v2.kan", &kanVersion2.Data(), "Error : Invalid version in SpriteCollection::LoadFromFile:v2.kan"},
        {false, "v2.spr", &sprVersion2.Data(), "Error : Invalid version in Sprite::LoadFromFile:v2.spr"},
        {true, "missing.kan", nullptr, "Can't open file in SpriteCollection::LoadFromFile:missing.kan"},
        {false, "missing.spr", nullptr, "Can't open file in Sprite::LoadFromFile:missing.spr"},
    };
    for (const Case& c : cases) {
        // Cases with no bytes write nothing, so the path names no file and the open fails.
        String path = c.bytes != nullptr ? Put(c.file, *c.bytes) : String(c.file.c_str());
        if (c.collection) {
            SpriteCollection collection;
            collection.SetImageCache(&cache);
            // A sprite added beforehand must still be there after the refused load, showing that a
            // refusal leaves the collection as it was.
            collection.AddSprite(new Sprite);
            EXPECT_EQ(collection.LoadFromFile(path), 0) << c.file;
            EXPECT_EQ(collection.GetSpriteCount(), 1) << c.file;
        } else {
            Sprite sprite;
            // Likewise, the name set here must survive a refused load.
            sprite.SetName(String("KEEP"));
            EXPECT_EQ(sprite.LoadFromFile(path), 0) << c.file;
            EXPECT_EQ(sprite.GetName(), String("KEEP")) << c.file;
        }
        // Every case, including those refused at the header, must leave its message in the
        // folder's log.
        EXPECT_NE(folder.LogText().find(c.log), std::string::npos) << c.log;
    }
}

TEST_F(SpriteFileTest, RoundTripOfEveryField) {
    LayerDesc layer;
    layer.name = "body";
    // Read back with left 13 and right 4 as written, so the reader does not reorder the corners.
    PictureDesc keyed = PictureDesc::Part("pics\\keyed.tga", 13, 9, 4, 4);  // kept unordered
    keyed.key = 0x00F800F8;
    keyed.drawMode = 1;
    // The absent middle picture still takes a slot: three pictures, with the second null.
    layer.pictures = {keyed, std::nullopt, PictureDesc::Whole("pics\\red4.tga")};
    layer.frameTimes = {0.0f, 0.25f, 0.5f};
    // Two position keys against three times: the two counts are stored and read independently.
    layer.positionKeys = {Vec2f{1.5f, -2.0f}, std::nullopt};
    layer.positionTimes = {0.0f, 1.0f, 2.0f};
    layer.alphaKeys = {0.75f};
    layer.alphaTimes = {0.125f};
    // Loop positions and loop alpha stay 0, so the five flags can be told apart on reading.
    layer.loopFrames = 1, layer.interpolatePositions = 1, layer.interpolateAlpha = 1;
    AnimDesc idle;
    idle.layers = {layer, std::nullopt};
    SpriteDesc s;
    s.name = "CURSOR";
    s.anims = {{"Idle", idle}, {"WALK", AnimDesc{}}};

    Sprite sprite;
    sprite.SetImageCache(&cache);
    ASSERT_EQ(sprite.LoadFromFile(Put("cursor.spr", content::EncodeSpriteFile(s))), 1);
    EXPECT_EQ(sprite.GetName(), String("CURSOR"));
    ASSERT_EQ(sprite.GetAnimCount(), 2);
    // Animation lookup ignores case in both directions: "idle" finds "Idle" and "Walk" finds
    // "WALK".
    EXPECT_EQ(sprite.FindAnim(String("idle")), sprite.GetAnim(0));
    EXPECT_EQ(sprite.FindAnim(String("Walk")), sprite.GetAnim(1));
    const SpriteAnim* anim = sprite.GetAnim(0);
    ASSERT_EQ(anim->GetLayerCount(), 2);
    EXPECT_EQ(anim->GetLayer(1), nullptr);
    const SpriteLayer* l = anim->GetLayer(0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetName(), String("body"));
    ASSERT_EQ(l->GetPictureCount(), 3);
    EXPECT_EQ(l->GetPicture(1), nullptr);
    const SpritePicture* p = l->GetPicture(0);
    EXPECT_EQ(p->GetImageName(), String("pics\\keyed.tga"));
    EXPECT_NE(p->GetSurface(), nullptr);
    EXPECT_EQ(p->GetKeyColor().GetValue(), 0x00F800F8u);
    EXPECT_EQ(p->GetDrawMode(), 1);
    ASSERT_EQ(p->HasRect(), 1);
    EXPECT_EQ(p->GetRect()->left, 13);
    EXPECT_EQ(p->GetRect()->right, 4);
    EXPECT_EQ(l->GetPicture(2)->HasRect(), 0);
    EXPECT_EQ(l->GetFrameTimes().GetCount(), 3);
    EXPECT_EQ(l->GetFrameTimes()[1], 0.25f);
    ASSERT_EQ(l->GetPositionKeyCount(), 2);
    EXPECT_EQ(l->GetPositionKey(0)->x, 1.5f);
    EXPECT_EQ(l->GetPositionKey(0)->y, -2.0f);
    EXPECT_EQ(l->GetPositionKey(1), nullptr);
    EXPECT_EQ(l->GetPositionTimes().GetCount(), 3);
    ASSERT_EQ(l->GetAlphaKeyCount(), 1);
    EXPECT_EQ(*l->GetAlphaKey(0), 0.75f);
    EXPECT_EQ(l->GetAlphaTimes()[0], 0.125f);
    EXPECT_EQ(l->IsLoopFrames(), 1);
    EXPECT_EQ(l->IsLoopPositions(), 0);
    EXPECT_EQ(l->IsInterpolatePositions(), 1);
    EXPECT_EQ(l->IsLoopAlpha(), 0);
    EXPECT_EQ(l->IsInterpolateAlpha(), 1);
    // Two distinct images, keyed.tga and red4.tga, give two cache entries.
    EXPECT_EQ(cache.GetCount(), 2);

    // Reading again replaces everything and keeps the cache.
    ByteWriter record;
    content::WriteSpriteRecord(record, OneAnimSprite("B", "A", "pics\\red4.tga"));
    MemoryReader reader(record.Data().data(), static_cast<unsigned>(record.Data().size()));
    // ReadFromStream takes a bare record without a file header. The old keyed.tga picture is
    // released, leaving only red4.tga cached.
    EXPECT_EQ(sprite.ReadFromStream(&reader), 1);
    EXPECT_EQ(sprite.GetName(), String("B"));
    EXPECT_EQ(sprite.GetAnimCount(), 1);
    EXPECT_EQ(cache.GetCount(), 1);
}

TEST_F(SpriteFileTest, CollectionEntriesLookupsAndDuplicates) {
    SpriteDesc twice = OneAnimSprite("DIALOG_SMALL_POS", "Dlg_Pos", "pics\\red4.tga");
    // DLG_POS repeats Dlg_Pos apart from case and carries an extra blue8.tga layer, so the layer
    // count shows which of the two was kept.
    AnimDesc dup = twice.anims[0].second;
    dup.layers.push_back(LayerDesc::Still("", PictureDesc::Whole("pics\\blue8.tga"), 0, 0));
    twice.anims.emplace_back("DLG_POS", dup);
    twice.anims.emplace_back("LATER", AnimDesc{});

    SpriteDesc empty;  // a zero-length name stays empty
    const Bytes bytes = CollectionFile({OneAnimSprite("POSITION", "A", "pics\\red4.tga"), std::nullopt, twice,
                                        OneAnimSprite("Mixed", "A", "pics\\red4.tga"), empty});
    SpriteCollection collection;
    collection.SetImageCache(&cache);
    ASSERT_EQ(collection.LoadFromFile(Put("layout.kan", bytes)), 1);
    ASSERT_EQ(collection.GetSpriteCount(), 5);
    EXPECT_EQ(collection.GetSprite(1), nullptr);
    // A name stored in upper case is found by a query in any case, but the stored name itself is
    // not case-folded, as the next two lines show.
    EXPECT_EQ(collection.IndexOf(String("position")), 0);
    EXPECT_EQ(collection.IndexOf(String("dialog_small_pos")), 2);  // the missing entry takes an index
    EXPECT_EQ(collection.IndexOf(String("Mixed")), -1);             // stored in mixed case: never found
    EXPECT_EQ(collection.IndexOf(String("MIXED")), -1);
    EXPECT_TRUE(collection.GetSprite(4)->GetName().IsEmpty());
    EXPECT_EQ(collection.Find(String("nothing")), nullptr);
    EXPECT_EQ(collection.GetSprite(5), nullptr);
    EXPECT_EQ(collection.GetSprite(-1), nullptr);

    Sprite* sprite = collection.Find(String("Dialog_Small_Pos"));
    ASSERT_NE(sprite, nullptr);
    // The second "DLG_POS" was read in full and dropped; the next one follows.
    ASSERT_EQ(sprite->GetAnimCount(), 2);
    EXPECT_EQ(sprite->FindAnim(String("dlg_pos")), sprite->GetAnim(0));
    // One layer means the first DLG_POS entry was kept, not the two-layer duplicate.
    EXPECT_EQ(sprite->GetAnim(0)->GetLayerCount(), 1);
    EXPECT_EQ(sprite->FindAnim(String("later")), sprite->GetAnim(1));
    EXPECT_EQ(sprite->FindAnim(String("DLG")), nullptr);
    EXPECT_EQ(sprite->GetAnim(2), nullptr);
    // The dropped animation gave its picture back.
    EXPECT_EQ(cache.Find(String("PICS\\BLUE8.TGA")), nullptr);

    Sprite none;
    EXPECT_EQ(none.FindAnim(String("A")), nullptr);  // empty map

    collection.Clear();
    EXPECT_EQ(collection.GetSpriteCount(), 0);
    // Clearing the collection releases every picture, which empties the cache.
    EXPECT_EQ(cache.GetCount(), 0);
}

TEST_F(SpriteFileTest, PictureDetails) {
    // has-rect 2 means no rectangle and no rectangle bytes; a picture read
    // without a cache logs and keeps the rest of the file in step.
    LayerDesc layer;
    PictureDesc two = PictureDesc::Whole("pics\\red4.tga");
    two.hasRect = 2;
    two.drawMode = 1;
    two.key = 0x10203;
    layer.pictures = {two, PictureDesc::Whole("pics\\blue8.tga")};
    layer.frameTimes = {0.0f, 1.0f};
    layer.loopPositions = 1;
    ByteWriter bytes;
    content::WriteLayerRecord(bytes, layer);

    SpriteLayer read;
    MemoryReader reader(bytes.Data().data(), static_cast<unsigned>(bytes.Data().size()));
    EXPECT_EQ(read.ReadFromStream(&reader), 1);
    // Zero bytes left shows that nothing was read for hasRect 2, and that the failed picture loads
    // consumed exactly their own fields.
    EXPECT_EQ(reader.GetBytesLeft(), 0u);
    ASSERT_EQ(read.GetPictureCount(), 2);
    EXPECT_EQ(read.GetPicture(0)->HasRect(), 0);
    EXPECT_EQ(read.GetPicture(0)->GetDrawMode(), 1);
    // Key and draw mode are kept even though the image failed to load.
    EXPECT_EQ(read.GetPicture(0)->GetKeyColor().GetValue(), 0x10203u);
    EXPECT_EQ(read.GetPicture(0)->GetSurface(), nullptr);
    EXPECT_EQ(read.GetFrameTimes().GetCount(), 2);
    EXPECT_EQ(read.IsLoopPositions(), 1);
    const std::string log = folder.LogText();
    EXPECT_NE(log.find("Error : Can't load bmp in SpritePicture::ReadFromStream:pics\\red4.tga"), std::string::npos);
    EXPECT_NE(log.find("Error : Can't load bmp in SpritePicture::ReadFromStream:pics\\blue8.tga"), std::string::npos);
}

TEST_F(SpriteFileTest, TruncatedFilesKeepWhatWasRead) {
    const Bytes whole =
        CollectionFile({OneAnimSprite("A", "X", "pics\\red4.tga"), OneAnimSprite("B", "X", "pics\\red4.tga")});
    // Every cut of the file loads without failing and holds at most the two sprites.
    for (size_t cut = 32; cut <= whole.size(); cut += 3) {
        SpriteCollection collection;
        collection.SetImageCache(&cache);
        // Each prefix, growing in steps of three bytes, must load with success.
        ASSERT_EQ(collection.LoadFromFile(Put("cut.kan", Bytes(whole.begin(), whole.begin() + long(cut)))), 1) << cut;
        EXPECT_LE(collection.GetSpriteCount(), 2);
    }
    // Dropping the last ten bytes cuts inside the final sprite's record, yet both sprites remain
    // and the second keeps its name.
    const Bytes firstOnly(whole.begin(), whole.end() - 10);
    SpriteCollection collection;
    collection.SetImageCache(&cache);
    ASSERT_EQ(collection.LoadFromFile(Put("cut.kan", firstOnly)), 1);
    ASSERT_EQ(collection.GetSpriteCount(), 2);
    // The first sprite arrived whole, with its one position key.
    EXPECT_EQ(collection.GetSprite(0)->FindAnim(String("X"))->GetLayer(0)->GetPositionKeyCount(), 1);
    EXPECT_TRUE(collection.GetSprite(1)->HasName(String("B")));
}

TEST_F(SpriteFileTest, HugeCountsCostNothing) {
    // Counts of 0xFFFFFFFF at every level, then the end of the data.
    const uint32_t huge = 0xFFFFFFFFu;
    // A sprite count of 0xFFFFFFFF with no entries following: the load answers 1 and adds nothing.
    const Bytes kan = Header(content::kCollectionMagic, 1).U32(huge).Take();
    // One present entry "S" whose animation count is huge, so exactly one sprite is kept.
    const Bytes sprites = Header(content::kCollectionMagic, 1).U32(huge).U32(1).Text("S").U32(huge).Take();
    const Bytes layers = Header(content::kSpriteMagic, 1).Text("S").U32(1).Text("A").U32(huge).Take();
    ByteWriter keys = Header(content::kSpriteMagic, 1);
    // Sprite S with one animation A, holding one present layer L with zero pictures and zero frame
    // times, then a huge position-key count.
    keys.Text("S").U32(1).Text("A").U32(1).U32(1).Text("L").U32(0).U32(0).U32(huge);
    for (int i = 0; i < 100; ++i)
        keys.U32(0);  // a hundred missing keys, then nothing
    // A name length of 0x7FFFFFFF with only three bytes behind it: the name comes back empty and
    // no animations are read.
    const Bytes name = Header(content::kSpriteMagic, 1).U32(0x7FFFFFFF).Raw("abc", 3).Take();

    SpriteCollection collection;
    collection.SetImageCache(&cache);
    EXPECT_EQ(collection.LoadFromFile(Put("huge1.kan", kan)), 1);
    EXPECT_EQ(collection.GetSpriteCount(), 0);
    EXPECT_EQ(collection.LoadFromFile(Put("huge2.kan", sprites)), 1);
    EXPECT_EQ(collection.GetSpriteCount(), 1);
    Sprite sprite;
    // Each reload of the same Sprite replaces its contents.
    EXPECT_EQ(sprite.LoadFromFile(Put("huge3.spr", layers)), 1);
    EXPECT_EQ(sprite.GetAnim(0)->GetLayerCount(), 0);
    EXPECT_EQ(sprite.LoadFromFile(Put("huge4.spr", keys.Data())), 1);
    // Each zero is an absent key, so the hundred slots are kept as null keys before the data ends.
    EXPECT_EQ(sprite.GetAnim(0)->GetLayer(0)->GetPositionKeyCount(), 100);
    EXPECT_EQ(sprite.LoadFromFile(Put("huge5.spr", name)), 1);
    EXPECT_TRUE(sprite.GetName().IsEmpty());
    EXPECT_EQ(sprite.GetAnimCount(), 0);
}

}  // namespace
