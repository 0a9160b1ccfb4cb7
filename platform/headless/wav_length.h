// The playing time of a WAV file, read from its header without decoding the samples.
#pragma once

#include <string>

namespace eng {

// Seconds of sound in a RIFF/WAVE file; -1 when the file is missing or not a WAV.
double wavLengthSeconds(const std::string& path);

}  // namespace eng
