// Picture files the game reads, TGA and GIF. The bytes come from the game's
// picture writers (writers/PictureWriters.h); the strict readers here serve
// the contact sheet and the writers' own tests.
#pragma once

#include "content/ByteWriter.h"
#include "content/Image.h"
#include "content/writers/PictureWriters.h"

#include <optional>

namespace content {

// A run-length TGA; 32 bits carry the alpha plane (8 alpha bits), 24 bits are
// opaque. Fully transparent pixels are stored as 0.
Bytes EncodeTga(const Image& img, bool withAlpha);
std::optional<Image> DecodeTga(const Bytes& b);

// First image of a GIF through giflib, an independent decoder; the
// transparent index (if any) becomes black as the game reads it. GIFs are
// written with pictures::EncodeGif.
std::optional<Image> DecodeGif(const Bytes& b);

} // namespace content
