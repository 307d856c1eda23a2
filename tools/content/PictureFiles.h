// Picture files the game reads: TGA (24- or 32-bit, run-length) and GIF
// (first image, LZW). Writers for the generator; readers for the checks.
#pragma once

#include "content/ByteWriter.h"
#include "content/Image.h"

#include <optional>

namespace content {

// A 32-bit TGA carries the alpha plane (8 alpha bits); a 24-bit one is opaque.
// Rows are stored bottom row first; fully transparent pixels are stored as 0.
Bytes EncodeTga(const Image& img, bool withAlpha, bool runLength = true);
std::optional<Image> DecodeTga(const Bytes& b);

// GIF89a with one global palette and one image. The encoder clears the code
// table before it fills, so decoders that stop at a full table read it whole.
Bytes EncodeGif(const IndexedImage& img);
// First image of a GIF through giflib, an independent decoder; the
// transparent index (if any) becomes black as the game reads it.
std::optional<Image> DecodeGif(const Bytes& b);

} // namespace content
