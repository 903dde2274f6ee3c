// The background music: how a score reads, the loops it renders, and the mixer's music channel.
// RINGFALL_MUSIC_WAV=DIR writes every track of data/music.txt there as a WAV file to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Effects.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Score.h"
#include "support/EngineFixture.h"

namespace {

using engine::audio::Clip;
using engine::audio::Mixer;
using engine::audio::ReadScore;
using engine::audio::RenderTrack;
using engine::audio::Track;

// About 0.891 as an amplitude, the highest peak a rendered loop may reach.
const float kMinus1dB = std::pow(10.0f, -1.0f / 20.0f);

// Clamps to 1e-9 first, so pure silence reads as -180 dB instead of minus infinity.
float dB(double v) { return float(20.0 * std::log10(std::max(v, 1e-9))); }

float peakOf(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// The range is half open and `to` is cut to the sample count, so the defaults cover the whole
// vector. An empty range gives 0 rather than a division by zero. The energy is summed in double
// because a loop holds hundreds of thousands of small squares.
double rmsOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double e = 0;
  for (size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
  return to > from ? std::sqrt(e / double(to - from)) : 0.0;
}

// The step from the last sample back to the first, and the 99th percentile of every other step.
struct Seam {
  float jump, typical;
};
// Needs at least two samples: with fewer there is no step to take a percentile of.
Seam seamOf(const std::vector<float>& s) {
  std::vector<float> steps;
  for (size_t i = 0; i + 1 < s.size(); ++i) steps.push_back(std::fabs(s[i + 1] - s[i]));
  // Puts just the element at this index where a full sort would, which is enough to read a
  // percentile. For the 16000-sample loop further down there are 15999 steps and the index is
  // 15839.
  std::nth_element(steps.begin(), steps.begin() + ptrdiff_t(steps.size() * 99 / 100), steps.end());
  return {std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]};
}

// A file that can't be opened yields an empty string and no error here; the track test then fails
// on the names it expects.
std::string readScoreFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// 16-bit mono PCM, two loops long so that the seam is heard.
void writeWav(const std::string& path, const Clip& c) {
  // A failed ASSERT in this helper returns from the helper alone, so the calling test goes on with
  // its own checks.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  // Two bytes a sample, and the samples are written twice: 16000 samples make 32000 frames and
  // 64000 bytes.
  const uint32_t frames = uint32_t(c.samples.size() * 2), bytes = frames * 2;
  // Writes the value in the machine's own byte order. WAV fields are little-endian, so the file
  // reads correctly when written on a little-endian machine.
  auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the format chunk
  // and 8 for the data chunk's header make the 36.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  // Format tag 1 is plain PCM; the 1 after it is the channel count.
  u16(1);
  u16(1);
  u32(uint32_t(c.sampleRate));
  // Bytes per second, then bytes per frame, then bits per sample. All three must agree with the
  // mono 16-bit samples written below.
  u32(uint32_t(c.sampleRate) * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (int loop = 0; loop < 2; ++loop)
    for (float v : c.samples) {
      // Clamping before scaling keeps the result within -32767 to 32767, so a sample beyond full
      // scale is clipped and does not wrap round in the cast.
      int16_t x = int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
      std::fwrite(&x, 2, 1, f);
    }
  std::fclose(f);
}

// Renders each track of the shipped score once, measures the loop by itself, then plays it through
// a fresh mixer to see how much room it leaves.
TEST(GameMusic, EveryTrackLoopsWithoutASeamUnderTheCeiling) {
  std::vector<std::string> problems;
  const std::vector<Track> tracks = ReadScore(readScoreFile(RINGFALL_DATA "/music.txt"), &problems);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Null when the variable is unset, and then no files are written.
  const char* wavDir = std::getenv("RINGFALL_MUSIC_WAV");
  std::vector<std::string> names;
  for (const Track& t : tracks) {
    SCOPED_TRACE(t.name);
    names.push_back(t.name);
    const Clip loop = RenderTrack(t);
    if (wavDir) writeWav(std::string(wavDir) + "/" + t.name + ".wav", loop);
    const float peak = peakOf(loop.samples);
    const double rms = rmsOf(loop.samples);
    const Seam seam = seamOf(loop.samples);
    // The measurements are printed on passing runs too, which helps when a track is retuned
    // against the limits below.
    std::printf("%s: %.1f s, peak %.1f dBFS, RMS %.1f dBFS, seam %.4f, 99th-percentile step %.4f\n", t.name.c_str(),
                loop.seconds(), dB(peak), dB(rms), seam.jump, seam.typical);
    EXPECT_LE(peak, kMinus1dB);
    // The jump from the last sample to the first may be no larger than the loop's own
    // 99th-percentile step, so the limit adapts to how bright the music is.
    EXPECT_LE(seam.jump, seam.typical);
    EXPECT_GT(dB(rms), -24.0f) << "a tune, not a whisper";
    EXPECT_LT(loop.seconds(), 30.0f) << "a short loop: memory is dear in a browser";
    // No stretch of a loop falls silent: a gap would sound like the track stopped.
    const size_t quarter = size_t(loop.sampleRate) / 4;
    for (size_t at = 0; at + quarter <= loop.samples.size(); at += quarter)
      ASSERT_GT(rmsOf(loop.samples, at, at + quarter), 0.003) << "silent at " << float(at) / float(loop.sampleRate);

    // Through the mixer the music leaves room for a clip at full volume above its loudest moment.
    Mixer mixer;
    mixer.RegisterTrack(loop);
    mixer.FollowMusic(t.name, true, false);
    // One full pass of the loop, so its loudest moment is in the output measured.
    const int frames = int(loop.seconds() * float(mixer.sampleRate()));
    // The output is interleaved: kChannels floats for each frame.
    std::vector<float> out(size_t(frames) * Mixer::kChannels);
    mixer.Mix(out.data(), frames);
    // Adds the two peaks as if they fell on the same sample, the worst case. The sum has to stay
    // at or below the limiter's ceiling.
    EXPECT_LE(peakOf(out) + 0.8f * engine::audio::Limiter::kHeadroom, engine::audio::Limiter::kCeiling);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"menu", "play"}));
  // An ASSERT, because the lines below index both tracks.
  ASSERT_EQ(tracks.size(), 2u);
  // Density is taken from the notes already laid out over the loop, so repeats of a part count
  // too.
  auto notesPerSecond = [](const Track& t) { return float(t.notes.size()) / t.seconds(); };
  EXPECT_LT(tracks[0].tempo, tracks[1].tempo) << "the menu is the calmer";
  EXPECT_LT(notesPerSecond(tracks[0]), notesPerSecond(tracks[1]));
}

// Reads a small score whose notes can be worked out by hand. Eight beats at 120 a minute last 4
// seconds.
TEST(Score, PartsRepeatHoldAndStackOnTheirGrid) {
  // Part a has four steps of one beat: C4, a hold that stretches it to two beats, a rest, and a
  // chord at half level. The bars take no time. Four beats fit twice into eight, so the pattern
  // repeats from beat 4. Part n has one four-beat step and so sounds at beats 0 and 4.
  const std::vector<Track> tracks = ReadScore(
      "# a comment\n"
      "track t   # and another\n"
      "tempo 120\n"
      "beats 8\n"
      "instrument a sine\n"
      "instrument n noise\n"
      "part a 1 | C4 - . E4+G4:0.5 |\n"
      "part n 4 x\n");
  ASSERT_EQ(tracks.size(), 1u);
  const Track& t = tracks[0];
  EXPECT_EQ(t.seconds(), 4.0f);
  // Order matters: notes are compared by index, part by part as written, then by beat, with a
  // chord's notes in the order they were joined. The noise instrument's notes have frequency 0.
  struct Expected {
    int instrument;
    float hz, beat, beats, level;
  } expected[] = {
      {0, 261.63f, 0, 2, 1},    {0, 329.63f, 3, 1, 0.5f}, {0, 392.0f, 3, 1, 0.5f}, {0, 261.63f, 4, 2, 1},
      {0, 329.63f, 7, 1, 0.5f}, {0, 392.0f, 7, 1, 0.5f},  {1, 0, 0, 4, 1},         {1, 0, 4, 4, 1},
  };
  ASSERT_EQ(t.notes.size(), std::size(expected));
  for (size_t i = 0; i < t.notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.notes[i].instrument, expected[i].instrument);
    EXPECT_NEAR(t.notes[i].frequency, expected[i].hz, 0.01f);
    EXPECT_EQ(t.notes[i].beat, expected[i].beat);
    EXPECT_EQ(t.notes[i].beats, expected[i].beats);
    EXPECT_EQ(t.notes[i].level, expected[i].level);
  }
  // Sharps and flats, and the octave's turn between B and C.
  std::vector<std::string> problems;
  // Eight one-beat steps fill the eight beats exactly, so no note is repeated and the list matches
  // the names one to one.
  const std::vector<Track> pitches =
      ReadScore("track p\nbeats 8\ninstrument a sine\npart a 1 A4 F#3 Gb3 Bb2 B3 C4 C0 B8\n", &problems);
  ASSERT_EQ(pitches.size(), 1u) << problems.front();
  std::vector<float> hz;
  for (const auto& n : pitches[0].notes) hz.push_back(n.frequency);
  // F#3 and Gb3 are the same pitch. B3 to C4 is one semitone up, as the octave number changes at
  // C. The tolerance is relative because pitches are spaced by ratio: it allows 0.044 Hz at 440 Hz
  // but 0.0016 Hz at C0.
  const float want[] = {440.0f, 185.0f, 185.0f, 116.54f, 246.94f, 261.63f, 16.35f, 7902.13f};
  ASSERT_EQ(hz.size(), std::size(want));
  for (size_t i = 0; i < hz.size(); ++i) EXPECT_NEAR(hz[i], want[i], want[i] * 1e-4f) << i;
}

TEST(Score, ABadLineIsToldByNumberAndLeftOut) {
  // The line to insert and a piece of the message it must produce; the exact wording around that
  // piece is left free.
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"tempo fast", "tempo needs a number"},
      {"tempo 900", "tempo needs a number"},
      {"peak 1.5", "peak needs a number"},
      {"echo 1 1.2 0.3", "echo needs"},
      {"instrument b wobble", "'wobble' is not sine"},
      {"instrument b sine gain=9", "gain must be from"},
      {"instrument b sine colour=2", "unknown setting 'colour'"},
      {"instrument b sine gain", "'gain' is not a setting"},
      {"instrument a sine", "'a' is already"},
      {"part nobody 1 C4", "no instrument 'nobody'"},
      {"part a 0 C4", "the step must be"},
      {"part a 1 H4", "'H4' is not a note"},
      {"part a 1 C9", "'C9' is not a note"},
      {"part a 1 x", "'x' is not a note"},
      {"part n 1 C4", "'C4' is not x"},
      {"part a 1 - C4", "cannot start with a hold"},
      {"part a 1 C4:0", "the level must be"},
      {"part a 1 |", "part has no notes"},
      {"beats 4", "beats must come before the first part line"},
      {"colour blue", "unknown line 'colour'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> problems;
    const std::string text = std::string("track t\nbeats 2\ninstrument a sine\ninstrument n noise\npart a 1 C4 E4\n") +
                             c.line + "\npart a 1 G4\n";
    const std::vector<Track> tracks = ReadScore(text, &problems);
    ASSERT_EQ(problems.size(), 1u);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(problems[0].rfind("line 6: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    ASSERT_EQ(tracks.size(), 1u);
    // `C4 E4` gives two notes and the one-step `G4` repeats to fill two beats, which gives two
    // more.
    EXPECT_EQ(tracks[0].notes.size(), 4u) << "the lines around it still count";
    EXPECT_EQ(tracks[0].tempo, 100.0f) << "a refused setting keeps its default";
  }
  // Faults of a whole track are told by its name, without a line number. 31 beats at 30 a minute
  // last 62 seconds. Neither track is returned.
  std::vector<std::string> problems;
  EXPECT_TRUE(ReadScore("tempo 90\ntrack quiet\ninstrument a sine\n"
                        "track long\ntempo 30\nbeats 31\ninstrument a sine\npart a 1 C4\n",
                        &problems)
                  .empty());
  EXPECT_EQ(problems, (std::vector<std::string>{"line 1: 'tempo' comes before any track", "track 'quiet' has no notes",
                                                "track 'long' lasts 62 s, more than the 60 a loop may"}));
}

// The last note rings on and its echo sounds after the end: both carry on from the loop's start,
// and the loop plays on through its seam as through any other sample.
TEST(Score, WhatRingsPastTheEndSoundsAtTheStart) {
  // Four beats at 120 a minute are 2 seconds. The eight half-beat steps last 0.25 s each, so E5
  // starts at 1.75 s. The echo's one beat is 0.5 s.
  const std::vector<Track> tracks = ReadScore(
      "track t\ntempo 120\nbeats 4\npeak 0.5\necho 1 0 0.5\n"
      "instrument ring sine attack=0.002 decay=9 sustain=1 release=0.3\n"
      "part ring 0.5 . . . . . . . E5\n");
  ASSERT_EQ(tracks.size(), 1u);
  // A low rate keeps the sample numbers easy: 2 seconds are 16000 samples and the note starts at
  // sample 14000.
  const Clip loop = RenderTrack(tracks[0], 8000);
  ASSERT_EQ(loop.samples.size(), 16000u);
  // The loop is scaled so that its highest sample meets the track's `peak` setting.
  EXPECT_NEAR(peakOf(loop.samples), 0.5f, 1e-4f);
  // The only note is held for the loop's last quarter second and released over 0.3 s; its echo
  // comes half a second later, from 0.25 s to 0.8 s into the loop.
  EXPECT_GT(rmsOf(loop.samples, 0, 400), 0.1) << "the release at the start";
  // The release ends at sample 2400 and the echo runs from 2000 to 6400, so this window holds the
  // echo alone.
  EXPECT_GT(rmsOf(loop.samples, 2600, 4000), 0.05) << "the echo at the start";
  // Starts 400 samples after the echo's end and stops where the note begins. The value has to be
  // exactly zero.
  EXPECT_EQ(rmsOf(loop.samples, 6800, 14000), 0.0) << "and nothing but the note and its echo";
  const Seam seam = seamOf(loop.samples);
  EXPECT_LE(seam.jump, seam.typical);
}

// A plain tone to follow: its level shows what the channel lets through, its phase where it is.
Clip tone(const std::string& name, float seconds, float hz = 441) {
  Clip c{name, 44100, std::vector<float>(size_t(seconds * 44100), 0.0f)};
  // At 441 Hz a cycle is exactly 100 samples, so a tone of whole seconds ends on a whole cycle and
  // loops smoothly. The 661.5 Hz tone also fits, with 1323 cycles in 2 seconds.
  for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = 0.8f * std::sin(6.2831853f * hz * float(i) / 44100.0f);
  return c;
}

// Feeds tones to a mixer and pulls its output by hand, so playback time advances by just as much
// as a test asks for.
class MusicChannel : public EngineFixture {
 protected:
  // The peak of the next `seconds` of output.
  float play(float seconds) {
    // Counts frames at 44100 a second, so the mixer has to run at that rate for `seconds` to be
    // true.
    std::vector<float> out(size_t(seconds * 44100) * Mixer::kChannels);
    mixer.Mix(out.data(), int(out.size() / Mixer::kChannels));
    return peakOf(out);
  }
  Mixer mixer;
  // The peak to expect from one tone with no fade in progress: its 0.8 amplitude through the music
  // gain and the limiter's headroom.
  const float full = 0.8f * Mixer::kMusicGain * engine::audio::Limiter::kHeadroom;
};

TEST_F(MusicChannel, AHeldOrSilencedTrackStandsStillAndGoesOnFromThere) {
  mixer.RegisterTrack(tone("loop", 4.0f));
  mixer.FollowMusic("loop", true, false);
  EXPECT_NEAR(play(0.3f), full, 0.01f);
  EXPECT_NEAR(play(4.0f), full, 0.01f) << "round the loop without a gap";
  // 4.3 seconds have been played of a 4-second loop, so the position has wrapped to 0.3.
  EXPECT_NEAR(mixer.music().seconds, 0.3, 0.001);
  struct Case {
    const char* what;
    bool on, held;
  } cases[] = {{"held under a cover", true, true}, {"switched off", false, false}, {"both", false, true}};
  // The cases run on one mixer, each from where the last one left the loop, so positions are
  // compared relatively.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double at = mixer.music().seconds;
    mixer.FollowMusic("loop", c.on, c.held);
    // Just past the fade, so that the channel is silent before its position is read as stopped.
    play(Mixer::kMusicFadeSeconds + 0.01f);
    const double stopped = mixer.music().seconds;
    EXPECT_LT(stopped - at, Mixer::kMusicFadeSeconds + 0.01f) << "it went only as far as its fade";
    // Exactly zero and not merely quiet. The position must not move during this half second
    // either.
    EXPECT_EQ(play(0.5f), 0.0f);
    EXPECT_EQ(mixer.music().seconds, stopped);
    EXPECT_EQ(mixer.music().track, "loop");
    EXPECT_EQ(mixer.music().held, c.held);
    EXPECT_EQ(mixer.music().on, c.on);
    mixer.FollowMusic("loop", true, false);
    EXPECT_NEAR(play(0.2f), full, 0.01f);
    // The position advances by the full 0.2 s, so the loop moves on while it fades back in.
    EXPECT_NEAR(mixer.music().seconds, stopped + 0.2, 0.001) << "from where it stood";
  }
}

TEST_F(MusicChannel, AnotherTrackStartsFromItsBeginningAsTheOldOneFades) {
  // Two different pitches, so the tones drift in and out of phase and their sum rises above either
  // one.
  mixer.RegisterTrack(tone("menu", 2.0f, 441));
  mixer.RegisterTrack(tone("play", 2.0f, 661.5f));
  mixer.FollowMusic("menu", true, false);
  play(0.5f);
  mixer.FollowMusic("play", true, false);
  // The new track is reported at once, at position 0, before any output has been mixed.
  EXPECT_EQ(mixer.music().track, "play");
  EXPECT_EQ(mixer.music().seconds, 0.0);
  EXPECT_GT(play(0.1f), full * 1.2f) << "both sound for a moment";
  play(Mixer::kTrackFadeSeconds);
  EXPECT_NEAR(play(0.2f), full, 0.01f) << "then the new one alone";
  // A name that was not registered leaves the channel without a track; the old one still fades out
  // instead of being cut.
  mixer.FollowMusic("none such", true, false);
  EXPECT_EQ(mixer.music().track, "");
  play(Mixer::kTrackFadeSeconds + 0.01f);
  EXPECT_EQ(play(0.2f), 0.0f);
}

// The frame step hands the request over every frame, and the cover with it.
TEST_F(MusicChannel, TheMixerFollowsTheRequestAndTheCoverFrameByFrame) {
  ASSERT_TRUE(mixer.Init(false));
  mixer.RegisterTrack(tone("menu", 1.0f));
  // The request is shared state that the frame step reads, so the test sets it and then runs one
  // frame for the mixer to see it.
  engine::MusicRequest::Current().track = "menu";
  Frames(1);
  EXPECT_EQ(mixer.music().track, "menu");
  EXPECT_FALSE(mixer.music().held);
  engine::Engine::SetCovered(true);
  Frames(1);
  EXPECT_TRUE(mixer.music().held);
  // Off and held are separate flags: the track is still covered here, and the switch must get
  // through all the same.
  engine::MusicRequest::Current().on = false;
  Frames(1);
  EXPECT_FALSE(mixer.music().on) << "the switch is heard under a cover too";
  engine::Engine::SetCovered(false);
  engine::MusicRequest::Current().on = true;
  Frames(1);
  EXPECT_FALSE(mixer.music().held);
  EXPECT_TRUE(mixer.music().on);
  // The mixer object itself lives on as a member of the fixture; it is the shutdown that ends its
  // following of requests.
  mixer.Shutdown();
  Frames(1);  // nothing follows a mixer that is gone
}

}  // namespace
