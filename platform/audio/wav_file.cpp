// 16-bit PCM WAV, little-endian, the canonical 44-byte header (and any chunks before "data"
// skipped when reading).
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/services/files.h"

namespace gs {
namespace {

// Put and Get convert integers to and from little-endian bytes whatever the machine's own order,
// and the encoder and decoder are built on them. EncodeWav writes a fixed header and then the
// samples; DecodeWav walks the chunks until it has read the first data chunk. Get does not check
// its range, so DecodeWav compares sizes before each read. WriteWav and ReadWav add only the file
// access.
void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t Get(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]))
         << (8 * i);
  return v;
}

}  // namespace

std::string EncodeWav(std::span<const float> samples, int channels, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // This size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, static_cast<std::uint32_t>(channels), 2);
  Put(out, static_cast<std::uint32_t>(rate), 4);
  // Bytes a second: 44100 Hz stereo gives 176400.
  Put(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
  Put(out, static_cast<std::uint32_t>(channels * 2), 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, dataBytes, 4);
  for (float s : samples) {
    // Scaling by 32767 keeps both signs even: -1 becomes -32767, and -32768 is never written.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

std::optional<WavData> DecodeWav(std::string_view b, std::string_view file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<WavData> {
    if (error) *error = std::string(file) + ": " + why;
    return std::nullopt;
  };
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return fail("not a WAV file (no RIFF/WAVE header)");
  WavData wav;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::size_t size = Get(b, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition ensures that body is within the data, so this subtraction cannot wrap
    // below zero.
    if (size > b.size() - body) return fail("chunk '" + std::string(id) + "' runs past the end");
    if (id == "fmt ") {
      // The fields read below reach to byte 16; a longer chunk is accepted and the rest ignored.
      if (size < 16) return fail("field 'fmt ' is too short");
      if (Get(b, body, 2) != 1) return fail("field 'format' is not PCM");
      wav.channels = static_cast<int>(Get(b, body + 2, 2));
      wav.rate = static_cast<int>(Get(b, body + 4, 4));
      if (Get(b, body + 14, 2) != 16) return fail("field 'bits' is not 16");
      if (wav.channels < 1 || wav.rate < 1) return fail("field 'channels' or 'rate' is 0");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("'data' comes before 'fmt '");
      wav.samples.reserve(size / 2);
      // An odd last byte is dropped.
      for (std::size_t i = 0; i + 1 < size; i += 2)
        wav.samples.push_back(static_cast<float>(static_cast<std::int16_t>(Get(b, body + i, 2))) /
                              32767.0f);
      return wav;
    }
    // Chunks are padded to an even length, so a size of 5 moves on by 6.
    at = body + size + (size & 1);
  }
  return fail("no 'data' chunk");
}

bool WriteWav(const std::string& path, std::span<const float> samples, int channels, int rate,
              std::string* error) {
  return Files::WriteAtomic(path, EncodeWav(samples, channels, rate), error);
}

std::optional<WavData> ReadWav(const std::string& path, std::string* error) {
  auto bytes = Files::ReadText(path, error);
  if (!bytes) return std::nullopt;
  return DecodeWav(*bytes, path, error);
}

}  // namespace gs
