// The game's sound cues and music loops, synthesised: 16-bit mono WAV files
// at 22,050 Hz. Same code, same bytes.
#pragma once

#include "content/ByteWriter.h"
#include "content/OutputFolder.h"

#include <vector>

namespace content {

constexpr int kSoundRate = 22050;

// A WAV file of 16-bit mono samples at kSoundRate.
Bytes EncodeWav(const std::vector<int16_t>& samples);

// "Data\Sound\M_01.Wav" ... "P_28.Wav" (the cues) and "MS_01.Wav" ..
// "MS_05.Wav" (the music loops).
void WriteSoundContent(OutputFolder& out);

} // namespace content
