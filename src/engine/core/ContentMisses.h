// The one place where a lookup of the game's content that found nothing is
// reported: a sprite or an animation asked for by name or by index, or a
// picture, sprite, font or sound file that could not be read. The game goes on as before (the
// lookup answers null, the picture stays empty, the sound silent); the report
// exists so that the tests and the headless runner can fail a run in which the
// code asked for something the content does not hold.
// A lookup by index asks for what the code draws, so it reports too. The few
// whose absence is normal ask through SpriteCollection::ProbeSprite and
// Sprite::ProbeAnim instead, which report nothing:
// - the nine pieces of a frame sprite (DrawNineSlice, EditBox::GetTextRect):
//   a frame may leave any piece out, and the missing ones are not drawn;
// - an image dialog's hit test: a background without a picture answers on
//   the dialog's rectangle;
// - SpriteCollection::Find by name: IndexOf has already reported the name.
// Off by default: with no hook set, a miss costs one test of a pointer, and a
// lookup that finds what it asked for costs nothing.
#pragma once

#include "engine/core/String.h"

enum class ContentKind {
    kSprite,      // a sprite of a collection, by name
    kAnimation,   // an animation of a sprite, by name ("SPRITE#ANIM")
    kSpriteIndex,     // a sprite of a collection, by index ("FILE#3")
    kAnimationIndex,  // an animation of a sprite, by index ("SPRITE#3")
    kPicture,     // a picture file no reader accepted
    kSpriteFile,  // a ".spr" or ".kan" file that could not be read
    kFont,        // a ".kvf" font file that could not be read
    kSound,       // a wave or MIDI file that could not be loaded
};

// "sprite", "animation", "sprite by index", "animation by index", "picture",
// "sprite file", "font", "sound".
const char* ContentKindName(ContentKind kind);

// Called once for every miss, on the main loop's thread, with the name as
// the code asked for it.
using ContentMissHook = void (*)(ContentKind kind, const char* name, void* context);

// Sets the hook (null: off); the previous one is replaced.
void SetContentMissHook(ContentMissHook hook, void* context);

// What the lookups call when they find nothing.
void ReportContentMiss(ContentKind kind, const String& name);
