#pragma once
// A buffer as the bytes of a WAV file (mono, 16-bit, kSampleRate), for listening to the
// synthesized effects outside the game (`holeway --dump-sounds DIR`).
#include <string>
#include <vector>

// The whole file: RIFF header, format chunk, data chunk. Samples beyond ±1 are clamped.
std::string EncodeWav(const std::vector<float>& samples, int sampleRate);
