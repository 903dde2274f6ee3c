// Background music as a small text score (see data/README.md for the format), rendered by the
// synthesiser into loops at start-up: a few kilobytes of text instead of megabytes of audio.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"

namespace engine::audio {

enum class Wave { Sine, Triangle, Square, Saw, Fm, Noise };

struct Instrument {
  std::string name;
  Wave wave = Wave::Sine;
  float gain = 0.3f;
  float attack = 0.01f;  // seconds to full level
  float decay = 1.0f;    // seconds for the held level to fall most of the way to the sustain
  float sustain = 0.0f;  // the held level, a share of the peak
  float release = 0.1f;  // seconds to silence after the note ends
  float cutoff = 0.0f;   // one-pole low-pass in Hz; 0 leaves the wave bright
  float ratio = 2.0f;    // fm: the modulator's frequency over the note's
  float index = 1.0f;    // fm: the modulation's depth at full level
  float bend = 1.0f;     // the pitch starts this many times higher and falls to the note
  float bendTime = 0.05f;
  float send = 1.0f;  // the share that goes to the track's echo
};

struct Note {
  int instrument = 0;
  float frequency = 0;  // Hz; noise ignores it
  float beat = 0;       // start, from the loop's first beat
  float beats = 1;      // held for
  float level = 1;
};

struct Track {
  std::string name;
  float tempo = 100;  // beats per minute
  float beats = 16;   // the loop's length
  float peak = 0.7f;  // the rendered loop's peak
  float echoBeats = 0, echoFeedback = 0, echoMix = 0;
  std::vector<Instrument> instruments;
  std::vector<Note> notes;
  float seconds() const { return tempo > 0 ? beats * 60.0f / tempo : 0.0f; }
};

inline constexpr float kLongestLoopSeconds = 60.0f;

// The tracks a score holds. A line that cannot be read is left out and told in `problems` as
// "line N: why"; a track without notes, or longer than kLongestLoopSeconds, is left out too.
std::vector<Track> ReadScore(std::string_view text, std::vector<std::string>* problems = nullptr);

// Music needs no more: its highest notes and their overtones stay far below half of it, and a loop
// renders in half the time and memory that the device's rate would take. The mixer resamples it.
constexpr int kTrackRate = 22050;

// One loop of the track, mono: notes that ring past the end carry on from the start, and the echo
// runs round the loop, so the last sample leads into the first as any two neighbours do.
Clip RenderTrack(const Track& track, int sampleRate = kTrackRate);

}  // namespace engine::audio
