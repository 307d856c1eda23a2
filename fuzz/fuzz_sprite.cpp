// Sprite files (".spr" and ".kan") through the game's readers, then every
// query and a draw of what was read. Pictures named in the data resolve in
// a folder that does not exist, so each becomes an empty cached picture.
#include <cstddef>
#include <cstdint>

#include "engine/core/Stream.h"
#include "engine/gfx/Gf2D.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteFile.h"
#include "engine/sprite/SpriteLayer.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// Built once per process. The base folder is set before the device exists, so every picture name
// read from the data resolves in that nonexistent folder.
Gf2D* Device() {
    static Gf2D* device = [] {
        platform::SetBaseFolder("/nonexistent/plomver-fuzz");
        Gf2D* g = new Gf2D;
        g->Create(platform::headless::CreateHeadlessWindow(64, 48), 0);
        return g;
    }();
    return device;
}

// A negative time, zero, small and larger fractions and one very large value, so each time-based
// query runs before, at and far past the start.
const float kTimes[] = {-1.0f, 0.0f, 0.05f, 0.5f, 1.0f, 2.5f, 1e9f};

// Every animation is queried at each of the seven times: bounds, three hit-test modes, a draw,
// then each layer's position, alpha and picture. The results are discarded.
void Exercise(const Sprite& sprite) {
    Gf2D* g = Device();
    sprite.FindAnim(sprite.GetName());
    for (int a = 0; a < sprite.GetAnimCount(); ++a) {
        const SpriteAnim* anim = sprite.GetAnim(a);
        anim->GetDuration();
        for (float t : kTimes) {
            Rect r;
            anim->GetBounds(&r, t);
            for (int mode = 0; mode < 3; ++mode)
                anim->HitTest(Vec2(3.0f, 4.0f), Vec2(1.5f, -2.5f), t, mode);
            sprite.DrawAnim(g, a, Vec2(10.0f, 10.0f), t);
            for (int l = 0; l < anim->GetLayerCount(); ++l) {
                const SpriteLayer* layer = anim->GetLayer(l);
                // A null layer is skipped rather than dereferenced.
                if (layer == nullptr)
                    continue;
                Vec2 p;
                float alpha = 0.0f;
                layer->GetPositionAt(&p, t);
                layer->GetAlphaAt(&alpha, t);
                layer->PictureAt(t);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Called first so the base folder is set before either reader resolves a picture name.
    Device();
    // Declared before both blocks, so it outlives the collection and the sprite that are given its
    // address.
    ImageCache cache;
    {
        SpriteCollection collection;
        collection.SetImageCache(&cache);
        MemoryReader reader(data, static_cast<unsigned>(size));
        // The same bytes are read twice: first as a collection here, then as a single sprite
        // below. Each read gets a fresh reader starting at offset 0.
        ReadCollectionFile(&reader, &collection, String("fuzz.kan"));
        for (int i = 0; i < collection.GetSpriteCount(); ++i) {
            const Sprite* sprite = collection.GetSprite(i);
            if (sprite != nullptr) {
                // Looking each sprite up by its own read name also runs the collection's name
                // search on input-derived strings.
                collection.Find(sprite->GetName());
                Exercise(*sprite);
            }
        }
    }
    {
        Sprite sprite;
        sprite.SetImageCache(&cache);
        MemoryReader reader(data, static_cast<unsigned>(size));
        ReadSpriteFile(&reader, &sprite, String("fuzz.spr"));
        Exercise(sprite);
    }
    // Message boxes gathered during this input are cleared, so they do not pile up between inputs.
    platform::headless::ClearMessageBoxes();
    return 0;
}
