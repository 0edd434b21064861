// The recipes of the show's sounds: each is a few notes and noise bursts shaped by envelopes,
// then brought to its own peak level so the mix stays balanced.
#include "platform/audio/sound_bank.h"

#include <cmath>
#include <cstddef>

#include "platform/audio/synth.h"

namespace gs {
namespace {

using synth::AddNote;
using synth::Envelope;
using synth::Note;
using synth::NoteFrequency;
using synth::Wave;

// Each recipe starts from a silent buffer of fixed length, adds notes and noise to it and returns
// raw samples, in which only the relative levels matter. The table pairs each recipe with a name,
// a peak and a loop flag; MakeSound picks the row by the Sound's number, runs the recipe and
// scales the result to the peak. Filters and noise generators are local and have fixed seeds, so
// recipes share no state and can run in any order. A note that outlasts its buffer is cut off
// unless it is added with wrapping, so lengths and note times must be changed together.
std::vector<float> Silence(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kAudioRate), 0.0f);
}

std::vector<float> Tap() {
  auto s = Silence(0.07f);
  AddNote(s, {Wave::Sine, 1400.0f, 700.0f, 0.0f, 0.0f, 0.6f, {0.002f, 0.0f, 1.0f, 0.05f}});
  synth::Noise noise(11);
  synth::HighPass hp(3000.0f);
  // The click covers the first eighth of the buffer, about 385 samples or 9 ms, and falls in a
  // straight line almost to zero so that it ends without a step.
  for (std::size_t i = 0; i < s.size() / 8; ++i)
    s[i] += 0.25f * hp.Process(noise.Next()) * (1.0f - static_cast<float>(i) / (s.size() / 8.0f));
  return s;
}

std::vector<float> Chime() {
  auto s = Silence(0.75f);
  // Sustain is 0 and the decay takes 0.7 s, so a note held that long has all but died away when
  // its release begins.
  const Envelope ring{0.003f, 0.7f, 0.0f, 0.02f};
  // Two bell partials a fifth apart, and a quick inharmonic shimmer on top.
  AddNote(s, {Wave::Sine, NoteFrequency(88), 0, 0.0f, 0.7f, 0.5f, ring});   // E6
  AddNote(s, {Wave::Sine, NoteFrequency(95), 0, 0.06f, 0.6f, 0.4f, ring});  // B6
  AddNote(
      s, {Wave::Sine, NoteFrequency(88) * 2.76f, 0, 0.0f, 0.0f, 0.2f, {0.002f, 0.0f, 1.0f, 0.15f}});
  return s;
}

std::vector<float> Buzz() {
  auto s = Silence(0.42f);
  const Envelope env{0.01f, 0.05f, 0.8f, 0.06f};
  // Each tone is two saws a few hertz apart, here 98 and 103, whose sum beats about five times a
  // second and sounds rough. This pair ends at 0.14 + 0.06 = 0.2 s, where the lower pair takes
  // over until 0.42 s, the length of the buffer.
  AddNote(s, {Wave::Saw, 98.0f, 92.0f, 0.0f, 0.14f, 0.5f, env});
  AddNote(s, {Wave::Saw, 103.0f, 96.0f, 0.0f, 0.14f, 0.5f, env});
  AddNote(s, {Wave::Saw, 92.0f, 82.0f, 0.2f, 0.16f, 0.5f, env});
  AddNote(s, {Wave::Saw, 97.0f, 86.0f, 0.2f, 0.16f, 0.5f, env});
  synth::LowPass lp(700.0f);
  for (float& x : s) x = lp.Process(x);
  return s;
}

std::vector<float> Swish() {
  auto s = Silence(0.2f);
  synth::Noise noise(23);
  synth::LowPass lp(2500.0f);
  synth::HighPass hp(500.0f);
  // Attack and decay together fill the 0.2 s buffer, so the swell peaks at 0.06 s and is back near
  // zero at the end. The hold passed below is also 0.2 s, so the release is never reached.
  const Envelope env{0.06f, 0.14f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] =
        env.Level(static_cast<float>(i) / kAudioRate, 0.2f) * hp.Process(lp.Process(noise.Next()));
  return s;
}

std::vector<float> Arpeggio() {
  auto s = Silence(0.9f);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  // Notes start 0.08 s apart but last 0.12 + 0.25 s, so they overlap. The last one is held longer
  // and ends at 0.24 + 0.35 + 0.25 = 0.84 s, inside the buffer.
  for (int i = 0; i < 4; ++i) {
    const float at = 0.08f * static_cast<float>(i);
    const float hold = i == 3 ? 0.35f : 0.12f;
    AddNote(
        s,
        {Wave::Triangle, NoteFrequency(notes[i]), 0, at, hold, 0.45f, {0.004f, 0.1f, 0.5f, 0.25f}});
    // A quieter sine an octave up falls to a lower sustain than the triangle, which brightens
    // mainly the start of each note.
    AddNote(s, {Wave::Sine,
                NoteFrequency(notes[i] + 12),
                0,
                at,
                hold,
                0.15f,
                {0.002f, 0.08f, 0.2f, 0.2f}});
  }
  return s;
}

std::vector<float> Fanfare() {
  auto s = Silence(1.9f);
  const Envelope brass{0.02f, 0.1f, 0.7f, 0.12f};
  // Three pick-ups, then the held major chord.
  const int lead[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  const float at[] = {0.0f, 0.14f, 0.28f, 0.42f};
  for (int i = 0; i < 4; ++i)
    AddNote(s,
            {Wave::Square, NoteFrequency(lead[i]), 0, at[i], i == 3 ? 0.9f : 0.1f, 0.25f, brass});
  // The chord enters with the last lead note at 0.42 s and outlasts it: the lead ends at 1.44 s,
  // the chord at 1.82 s.
  for (int n : {60, 64, 67, 72})
    AddNote(s,
            {Wave::Triangle, NoteFrequency(n), 0, 0.42f, 1.0f, 0.25f, {0.03f, 0.2f, 0.6f, 0.4f}});
  synth::LowPass lp(3500.0f);
  for (float& x : s) x = lp.Process(x);
  return s;
}

std::vector<float> Sting() {
  auto s = Silence(1.5f);
  const Envelope env{0.02f, 0.05f, 0.8f, 0.1f};
  const int notes[] = {67, 66, 65};  // G4 F#4 F4, then a long sagging E4
  // These numbers are played an octave lower, so the line steps down 55, 54, 53. The final note is
  // given at its sounding pitch, 52, and sags a semitone to 51.
  for (int i = 0; i < 3; ++i)
    AddNote(s, {Wave::Saw, NoteFrequency(notes[i] - 12), 0, 0.25f * static_cast<float>(i), 0.18f,
                0.4f, env});
  AddNote(s, {Wave::Saw,
              NoteFrequency(52),
              NoteFrequency(51),
              0.75f,
              0.55f,
              0.4f,
              {0.02f, 0.1f, 0.7f, 0.2f}});
  synth::LowPass lp(1200.0f);
  for (float& x : s) x = lp.Process(x);
  return s;
}

std::vector<float> Coin() {
  auto s = Silence(0.22f);
  // This note ends at 0.05 + 0.01 = 0.06 s, 5 ms after the second begins, so no gap opens between
  // the two pitches.
  AddNote(s, {Wave::Square, NoteFrequency(83), 0, 0.0f, 0.05f, 0.3f, {0.001f, 0.0f, 1.0f, 0.01f}});
  AddNote(s,
          {Wave::Square, NoteFrequency(88), 0, 0.055f, 0.04f, 0.3f, {0.001f, 0.12f, 0.0f, 0.01f}});
  synth::LowPass lp(6000.0f);
  for (float& x : s) x = lp.Process(x);
  return s;
}

std::vector<float> Pop() {
  auto s = Silence(0.14f);
  AddNote(s, {Wave::Sine, 900.0f, 180.0f, 0.0f, 0.0f, 0.8f, {0.001f, 0.0f, 1.0f, 0.1f}});
  synth::Noise noise(31);
  for (std::size_t i = 0; i < 300 && i < s.size(); ++i)
    s[i] += 0.3f * noise.Next() * (1.0f - static_cast<float>(i) / 300.0f);
  return s;
}

std::vector<float> Hiss() {
  // A second of filtered noise; the filters run over it twice so the loop point has no step.
  auto s = Silence(1.0f);
  synth::Noise noise(47);
  for (float& x : s) x = noise.Next();
  synth::HighPass hp(4000.0f);
  synth::LowPass lp(9000.0f);
  std::vector<float> out(s.size());
  // Pass 0 only settles the filters. Pass 1 overwrites its output, starting from the state the end
  // of the same noise left behind, so the first sample follows on from the last. The raw noise has
  // to stay unchanged for this, hence the separate output buffer.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = lp.Process(hp.Process(s[i]));
  return out;
}

std::vector<float> Music() {
  // Four bars at 120 beats a minute: I - V - vi - IV in C, bass on the beats, chord plucks on the
  // off-beats, a little hat on the eighths. Tails wrap round so the loop is seamless.
  constexpr float kBeat = 0.5f;
  auto s = Silence(16 * kBeat);
  const int roots[] = {48, 43, 45, 41};  // C3 G2 A2 F2
  const int chords[][3] = {{64, 67, 72}, {62, 67, 71}, {64, 69, 72}, {65, 69, 72}};
  // One note a beat, read at bar * 4 + beat and played an octave higher: 76 sounds as 88.
  const int melody[] = {76, 79, 81, 79, 74, 76, 79, 74, 72, 76, 81, 79, 77, 76, 74, 72};
  for (int bar = 0; bar < 4; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      const float t = (static_cast<float>(bar * 4 + beat)) * kBeat;
      AddNote(s,
              {Wave::Triangle,
               NoteFrequency(roots[bar]),
               0,
               t,
               0.3f,
               0.55f,
               {0.005f, 0.2f, 0.4f, 0.1f}},
              true);
      // Plucks start a quarter of a second after the beat. The last one ends at 7.75 + 0.05 + 0.15
      // = 7.95 s, so wrapping matters only if notes are made longer or moved later.
      for (int n : chords[bar])
        AddNote(s,
                {Wave::Sine,
                 NoteFrequency(n),
                 0,
                 t + kBeat / 2,
                 0.05f,
                 0.12f,
                 {0.003f, 0.1f, 0.0f, 0.15f}},
                true);
      AddNote(s,
              {Wave::Triangle,
               NoteFrequency(melody[bar * 4 + beat] + 12),
               0,
               t,
               0.2f,
               0.16f,
               {0.005f, 0.15f, 0.3f, 0.15f}},
              true);
    }
  }
  synth::Noise noise(59);
  synth::HighPass hp(6000.0f);
  const auto eighth = static_cast<std::size_t>(kBeat / 2 * kAudioRate);
  const std::size_t tick = 1200;
  // An eighth is 11025 samples, which gives 32 ticks in the 352800-sample loop. The bound keeps
  // each tick whole inside the buffer.
  for (std::size_t start = 0; start + tick <= s.size(); start += eighth)
    for (std::size_t i = 0; i < tick; ++i)
      s[start + i] += 0.12f * hp.Process(noise.Next()) * (1.0f - static_cast<float>(i) / tick);
  return s;
}

struct Recipe {
  std::string_view name;
  std::vector<float> (*make)();
  float peak;
  bool loops;
};

// Rows must follow the order of Sound, whose value is the index. Too few rows would still compile
// and leave a null make at the end.
constexpr Recipe kRecipes[kSoundCount] = {
    {"tap", Tap, 0.35f, false},
    {"right_pick", Chime, 0.5f, false},
    {"wrong_pick", Buzz, 0.45f, false},
    {"brush", Swish, 0.16f, false},
    {"stage_done", Arpeggio, 0.5f, false},
    {"win", Fanfare, 0.6f, false},
    {"lose", Sting, 0.55f, false},
    {"coin", Coin, 0.3f, false},
    {"lens_pop", Pop, 0.45f, false},
    {"spray", Hiss, 0.14f, true},
    {"music", Music, 0.22f, true},
};

}  // namespace

std::string_view SoundName(Sound sound) {
  const int i = static_cast<int>(sound);
  // A number outside the enum gets a name here, while MakeSound indexes the table directly and
  // needs a valid Sound.
  return i >= 0 && i < kSoundCount ? kRecipes[i].name : std::string_view("unknown");
}

SoundClip MakeSound(Sound sound) {
  const Recipe& r = kRecipes[static_cast<int>(sound)];
  SoundClip clip{std::string(r.name), r.make(), r.loops};
  synth::Normalize(clip.samples, r.peak);
  return clip;
}

SoundBank MakeSoundBank() {
  SoundBank bank;
  for (int i = 0; i < kSoundCount; ++i) bank[static_cast<std::size_t>(i)] = MakeSound(Sound(i));
  return bank;
}

}  // namespace gs
