// Reading the sprite files: ".spr" (one Sprite) and ".kan" (a
// SpriteCollection). Both are a header (u32 magic length, the magic, u32
// version 1) and the nested records of the model; the ReadFromStream and
// LoadFromFile operations of the model classes live in SpriteFile.cpp.
//
// The readers trust nothing: every count is cut to what the remaining bytes
// could hold before anything is reserved, and every entry loop stops at the
// end of the data, keeping what was read so far.
#pragma once

class ImageCache;
class InputStream;
class Sprite;
class SpriteAnim;
class SpriteCollection;
class String;

// A whole ".spr" or ".kan" file from a stream: the header is checked (a
// refusal is logged with `path` and leaves the object as it was), then the
// record is read. LoadFromFile opens the file and calls these.
int ReadSpriteFile(InputStream* stream, Sprite* sprite, const String& path);
int ReadCollectionFile(InputStream* stream, SpriteCollection* collection, const String& path);

// The entry loops of a collection record and an animation record: a u32
// count, then per entry a u32 present flag and, when it is not 0, the
// record. A missing entry is kept as null. Each new child gets the cache
// before its record is read.
void ReadSpriteList(InputStream* stream, SpriteCollection* collection, ImageCache* cache);
void ReadLayerList(InputStream* stream, SpriteAnim* anim, ImageCache* cache);
