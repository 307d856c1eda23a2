#include "engine/sprite/GwkResources.h"

#include "engine/core/String.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/SpriteCollection.h"

namespace {

const char* const kFontMetrics = "GWK\\Data\\NL.kvf";
const char* const kFontSheets[kGwkFontCount] = {
    "GWK\\Data\\Font_NL_B.gif",
    "GWK\\Data\\Font_NL_W.gif",
    "GWK\\Data\\Font_NL_Br.gif",
    "GWK\\Data\\Font_NL_Blue.gif",
};
const char* const kKitSprites = "GWK\\Data\\GWK.kan";

// One holder, so the order of teardown is fixed: the cache is declared
// first and so destroyed last, after the collection has given its pictures
// back, even when ReleaseGwkResources never ran. Constructing it touches
// neither the platform nor the log.
struct GwkResources {
    ImageCache cache;
    SpriteCollection sprites;
    BitmapFont fonts[kGwkFontCount];

    ~GwkResources() {
        sprites.Clear();
        cache.Clear();
    }
};

GwkResources& Resources() {
    static GwkResources resources;
    return resources;
}

}  // namespace

int LoadGwkResources() {
    GwkResources& r = Resources();
    for (int i = 0; i < kGwkFontCount; ++i) {
        r.fonts[i].LoadFromFile(String(kFontMetrics));
        r.fonts[i].LoadImage(String(kFontSheets[i]));
    }
    r.sprites.SetImageCache(&r.cache);
    r.sprites.LoadFromFile(String(kKitSprites));
    return 1;
}

int ReleaseGwkResources() {
    GwkResources& r = Resources();
    r.sprites.Clear();
    r.cache.Clear();
    return 1;
}

BitmapFont* GetGwkFont(int index) {
    if (index < 0 || index >= kGwkFontCount)
        return nullptr;
    return &Resources().fonts[index];
}

SpriteCollection* GetGwkSprites() { return &Resources().sprites; }

ImageCache* GetGwkImageCache() { return &Resources().cache; }
