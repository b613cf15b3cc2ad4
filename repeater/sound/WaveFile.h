// Wave files decoded once, at load time, into the device's format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "repeater/sound/AudioDevice.h"

namespace vek {

// Interleaved float samples of `format`'s rate and channel count (its buffer size is not
// used). Any wave file SDL reads (8/16/32-bit PCM, float, ADPCM; mono, stereo or more; any
// rate) is converted and resampled here; nothing when the file is missing or damaged.
std::optional<std::vector<float>> DecodeWaveFile(const std::string& file,
                                                 const AudioFormat& format);

}  // namespace vek
