#include "engine/core/ContentMisses.h"

namespace {

// The game runs on one thread; the hook is set by a test or the runner
// before the game starts and cleared after it ends.
ContentMissHook g_hook = nullptr;
void* g_context = nullptr;

}  // namespace

const char* ContentKindName(ContentKind kind) {
    switch (kind) {
        case ContentKind::kSprite: return "sprite";
        case ContentKind::kAnimation: return "animation";
        case ContentKind::kSpriteIndex: return "sprite by index";
        case ContentKind::kAnimationIndex: return "animation by index";
        case ContentKind::kPicture: return "picture";
        case ContentKind::kSpriteFile: return "sprite file";
        case ContentKind::kFont: return "font";
        case ContentKind::kSound: return "sound";
    }
    return "?";
}

void SetContentMissHook(ContentMissHook hook, void* context) {
    g_hook = hook;
    g_context = context;
}

void ReportContentMiss(ContentKind kind, const String& name) {
    if (g_hook != nullptr)
        g_hook(kind, name.GetData(), g_context);
}
