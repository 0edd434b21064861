// WAV files of 16-bit PCM: written from float samples (a headless run's mix), read back for
// checking what was played. Reading is strict and names the file in every error.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct WavData {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved, -1..1
};

// The bytes of a WAV file holding SAMPLES (interleaved CHANNELS, clamped to -1..1).
std::string EncodeWav(std::span<const float> samples, int channels, int rate);
// Reads the bytes of a 16-bit PCM WAV file; FILE names it in the error.
std::optional<WavData> DecodeWav(std::string_view bytes, std::string_view file,
                                 std::string* error = nullptr);

bool WriteWav(const std::string& path, std::span<const float> samples, int channels, int rate,
              std::string* error = nullptr);
std::optional<WavData> ReadWav(const std::string& path, std::string* error = nullptr);

}  // namespace gs
