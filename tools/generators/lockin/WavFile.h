// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace lockindemo
{

// Writes equally long channels as a 16-bit PCM WAV file (values clipped to -1 ... 1). The plug-in's
// shared code carries no audio-file codecs, and a plot needs nothing finer. False when it fails.
bool writeWav16(const std::string& path, const std::vector<const std::vector<float>*>& channels,
                int sampleRate);

} // namespace lockindemo
