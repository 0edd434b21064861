// A headless run asked for its sound writes the mix to a WAV file: as long as the run, stereo at
// 44.1 kHz, never clipped, the music under every second of it, and louder where the trace says a
// sound started. Without --headless the option is refused (a window plays on the sound card).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/wav_file.h"
#include "tests/app/run_program.h"
#include "tests/common/fresh_data_folder.h"

namespace {

TEST(AudioWav, AnAutoplayRunWritesItsMixUnclippedAndAsLongAsTheRun) {
  // Long enough for the bot to win the first level.
  constexpr int kSeconds = 16;
  const std::string dir = gs::testing::FreshTestFolder("app");
  const std::string wavPath = dir + "/mix.wav";
  const std::string tracePath = dir + "/trace.jsonl";
  auto run = apptest::RunProgram(
      GS_APP_BINARY, {"--headless", "--autoplay", "--seconds", std::to_string(kSeconds),
                      "--data-dir", dir + "/data", "--audio-wav", wavPath, "--trace", tracePath});
  ASSERT_EQ(run.code, 0) << run.output;
  std::string error;
  auto wav = gs::ReadWav(wavPath, &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->channels, 2);
  EXPECT_EQ(wav->rate, 44100);
  const double seconds = static_cast<double>(wav->samples.size()) / 2 / wav->rate;
  EXPECT_NEAR(seconds, kSeconds, 0.05);

  // No sample at full scale (the limiter bends before it), and music in every second.
  const auto full = std::count_if(wav->samples.begin(), wav->samples.end(),
                                  [](float s) { return std::fabs(s) >= 0.999f; });
  EXPECT_EQ(full, 0);
  auto rms = [&](double from, double to) {
    const auto a = static_cast<std::size_t>(from * wav->rate) * 2;
    const auto b = std::min(wav->samples.size(), static_cast<std::size_t>(to * wav->rate) * 2);
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += wav->samples[i] * wav->samples[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
  };
  for (int s = 0; s < kSeconds; ++s) EXPECT_GT(rms(s, s + 1), 0.02) << "silent second " << s;

  // The fanfare starts where the trace says, and is louder than the music alone before it.
  std::ifstream trace(tracePath);
  double win = -1;
  for (std::string line; std::getline(trace, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == "sound" && j.value("name", "") == "win")
      win = j["t"].get<double>();
  }
  ASSERT_GT(win, 1.0) << "no win in the first " << kSeconds << " seconds";
  EXPECT_GT(rms(win, win + 0.8), 1.5 * rms(win - 0.8, win));
}

TEST(AudioWav, IsRefusedForAWindowedRun) {
  auto run = apptest::RunProgram(GS_APP_BINARY, {"--audio-wav", "x.wav", "--seconds", "1"});
  EXPECT_EQ(run.code, 2) << run.output;
  EXPECT_NE(run.output.find("--audio-wav needs --headless"), std::string::npos) << run.output;
}

}  // namespace
