// Picture files from the content's drawings. The bytes come from the game's
// picture writers (writers/PictureWriters.h); GIFs are written with
// pictures::EncodeGif directly.
#pragma once

#include "content/ByteWriter.h"
#include "content/Image.h"
#include "content/writers/PictureWriters.h"

namespace content {

// A run-length TGA; 32 bits carry the alpha plane (8 alpha bits), 24 bits are
// opaque. Fully transparent pixels are stored as 0.
Bytes EncodeTga(const Image& img, bool withAlpha);

} // namespace content
