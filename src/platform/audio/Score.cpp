/*
 * Reads a text score into tracks, then renders a track into one mono loop. ReadScore cuts the text
 * into lines and words, and readLine applies each to the newest track, so order matters: a track
 * line first, beats before parts, an instrument before the parts that name it. A bad line is
 * reported and skipped while the rest is kept. RenderTrack renders each distinct note once through
 * renderNote and fill, adds the copies round the loop, runs the echo over the share sent to it and
 * scales the result to the track's peak.
 */
#include "platform/audio/Score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

#include "platform/StdCompat.h"

namespace engine::audio {
namespace {

constexpr double kTurn = 6.283185307179586;  // radians in a cycle

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

std::optional<float> number(std::string_view s) {
  float v = 0;
  auto [end, ec] = compat::FromChars(s.data(), s.data() + s.size(), v);
  // The whole word must be a number, so 0.5x is refused, and so is nan, which would slip through
  // later range checks.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "C4", "F#3", "Bb2": A4 is 440 Hz.
std::optional<float> pitch(std::string_view s) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return std::nullopt;
  int semitone = kSteps[s[0] - 'A'];
  size_t i = 1;
  if (s[i] == '#' || s[i] == 'b') semitone += s[i++] == '#' ? 1 : -1;
  if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return std::nullopt;
  // A4 is 12 * 5 + 9 = 69, the 440 Hz reference, and C4 is 60. Signs may cross an octave: Cb4
  // gives 59, the same as B3.
  int midi = 12 * (s[i] - '0' + 1) + semitone;
  return float(440.0 * std::pow(2.0, double(midi - 69) / 12.0));
}

std::optional<Wave> waveNamed(std::string_view s) {
  static const std::pair<std::string_view, Wave> kWaves[] = {{"sine", Wave::Sine},     {"triangle", Wave::Triangle},
                                                             {"square", Wave::Square}, {"saw", Wave::Saw},
                                                             {"fm", Wave::Fm},         {"noise", Wave::Noise}};
  for (auto& [name, w] : kWaves)
    if (s == name) return w;
  return std::nullopt;
}

// "" when the setting is taken, else why not.
std::string setInstrument(Instrument& in, std::string_view key, float v) {
  struct Field {
    std::string_view key;
    float Instrument::*field;
    float low, high;
  };
  // Both ends are allowed. decay and bendtime start above 0 because fill divides by them, and a
  // bend of at least 1 means the pitch glides down to its note, not up.
  static const Field kFields[] = {
      {"gain", &Instrument::gain, 0, 4},         {"attack", &Instrument::attack, 0.0005f, 10},
      {"decay", &Instrument::decay, 0.001f, 60}, {"sustain", &Instrument::sustain, 0, 1},
      {"release", &Instrument::release, 0, 10},  {"cutoff", &Instrument::cutoff, 0, 20000},
      {"ratio", &Instrument::ratio, 0.01f, 16},  {"index", &Instrument::index, 0, 20},
      {"bend", &Instrument::bend, 1, 16},        {"bendtime", &Instrument::bendTime, 0.001f, 2},
      {"send", &Instrument::send, 0, 1},
  };
  for (const Field& f : kFields)
    if (key == f.key) {
      if (v < f.low || v > f.high)
        return std::string(key) + " must be from " + std::to_string(f.low) + " to " + std::to_string(f.high);
      in.*f.field = v;
      return "";
    }
  return "unknown setting '" + std::string(key) + "'";
}

// A part's step: the notes it starts (pitch 0 for a noise hit), held for `steps` steps.
struct Step {
  std::vector<float> pitches;
  float level = 1;
  bool hold = false;
};

// The whole line is checked before a note is added, so a refused part leaves the track's notes as
// they were.
std::string readPart(Track& t, const std::vector<std::string_view>& w) {
  if (w.size() < 3) return "part needs an instrument, a step in beats and notes";
  auto in =
      std::find_if(t.instruments.begin(), t.instruments.end(), [&](const Instrument& i) { return i.name == w[1]; });
  if (in == t.instruments.end()) return "no instrument '" + std::string(w[1]) + "' in this track";
  const std::optional<float> step = number(w[2]);
  if (!step || *step <= 0 || *step > t.beats) return "the step must be a number of beats above 0";
  const bool noise = in->wave == Wave::Noise;
  std::vector<Step> steps;
  for (size_t i = 3; i < w.size(); ++i) {
    std::string_view tok = w[i];
    if (tok == "|") continue;
    if (tok == "-") {
      if (steps.empty()) return "a part cannot start with a hold";
      steps.push_back({{}, 1, true});
      continue;
    }
    if (tok == ".") {
      steps.push_back({});
      continue;
    }
    Step s;
    if (size_t colon = tok.find(':'); colon != std::string_view::npos) {
      std::optional<float> level = number(tok.substr(colon + 1));
      if (!level || *level <= 0 || *level > 2)
        return "'" + std::string(tok) + "': the level must be above 0, at most 2";
      s.level = *level;
      // The level covers the whole chord: C4+E4:0.5 starts both notes at 0.5.
      tok = tok.substr(0, colon);
    }
    while (!tok.empty()) {
      size_t plus = tok.find('+');
      std::string_view one = tok.substr(0, plus);
      if (noise && one == "x")
        s.pitches.push_back(0);
      else if (std::optional<float> f = pitch(one); f && !noise)
        s.pitches.push_back(*f);
      else
        return "'" + std::string(one) + "' is not " + (noise ? "x (a hit)" : "a note like C4, F#3 or Bb2");
      tok = plus == std::string_view::npos ? std::string_view() : tok.substr(plus + 1);
    }
    steps.push_back(std::move(s));
  }
  if (steps.empty()) return "part has no notes";
  // A part shorter than the loop repeats until the loop is full.
  const int instrument = int(in - t.instruments.begin());
  // Eight steps of 0.5 make 4 beats, so in a 16-beat loop the part enters at 0, 4, 8 and 12. The
  // small margin below absorbs float rounding, which could otherwise start one more copy right at
  // the end.
  const float partBeats = float(steps.size()) * *step;
  for (float from = 0; from < t.beats - 1e-4f; from += partBeats)
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].pitches.empty()) continue;
      // Each hold that follows adds a step: C4 - - at step 0.5 gives 3 * 0.5 = 1.5 beats. Counting
      // stops at the part's end and does not run into its repeat.
      size_t held = 1;
      while (i + held < steps.size() && steps[i + held].hold) ++held;
      const float beat = from + float(i) * *step;
      if (beat >= t.beats - 1e-4f) break;
      for (float f : steps[i].pitches) t.notes.push_back({instrument, f, beat, float(held) * *step, steps[i].level});
    }
  return "";
}

// "" when the line is taken, else why not.
std::string readLine(std::vector<Track>& tracks, const std::vector<std::string_view>& w) {
  if (w[0] == "track") {
    if (w.size() != 2) return "track needs one name";
    tracks.push_back({});
    tracks.back().name = std::string(w[1]);
    return "";
  }
  if (tracks.empty()) return "'" + std::string(w[0]) + "' comes before any track";
  Track& t = tracks.back();
  auto one = [&](float low, float high, float& into) -> std::string {
    std::optional<float> v = w.size() == 2 ? number(w[1]) : std::nullopt;
    if (!v || *v < low || *v > high)
      return std::string(w[0]) + " needs a number from " + std::to_string(low) + " to " + std::to_string(high);
    into = *v;
    return "";
  };
  if (w[0] == "tempo") return one(30, 300, t.tempo);
  if (w[0] == "peak") return one(0.01f, 0.7f, t.peak);  // the mixer leaves room for this much
  if (w[0] == "beats") {
    // Parts are repeated to fill the loop when they are read, so a new length would no longer fit
    // them.
    if (!t.notes.empty()) return "beats must come before the first part line";
    return one(1, 512, t.beats);
  }
  if (w[0] == "echo") {
    // Each number is read only if the one before it was good, so testing mix covers all three.
    std::optional<float> b = w.size() == 4 ? number(w[1]) : std::nullopt, fb = b ? number(w[2]) : std::nullopt,
                         mix = fb ? number(w[3]) : std::nullopt;
    if (!mix || *b <= 0 || *b > t.beats || *fb < 0 || *fb >= 0.95f || *mix < 0 || *mix > 1)
      return "echo needs a delay in beats, a feedback below 0.95 and a mix from 0 to 1";
    t.echoBeats = *b;
    t.echoFeedback = *fb;
    t.echoMix = *mix;
    return "";
  }
  if (w[0] == "instrument") {
    if (w.size() < 3) return "instrument needs a name and a wave";
    std::optional<Wave> wave = waveNamed(w[2]);
    if (!wave) return "'" + std::string(w[2]) + "' is not sine, triangle, square, saw, fm or noise";
    // Filled in aside and added last, so a bad setting leaves no half-made instrument behind.
    // Notes refer to instruments by index, which holds because the list just grows.
    Instrument in;
    in.name = std::string(w[1]);
    in.wave = *wave;
    for (size_t i = 3; i < w.size(); ++i) {
      size_t eq = w[i].find('=');
      std::optional<float> v = eq == std::string_view::npos ? std::nullopt : number(w[i].substr(eq + 1));
      if (!v) return "'" + std::string(w[i]) + "' is not a setting like gain=0.3";
      if (std::string why = setInstrument(in, w[i].substr(0, eq), *v); !why.empty()) return why;
    }
    auto same = std::find_if(t.instruments.begin(), t.instruments.end(),
                             [&](const Instrument& i) { return i.name == in.name; });
    if (same != t.instruments.end()) return "instrument '" + in.name + "' is already in this track";
    t.instruments.push_back(std::move(in));
    return "";
  }
  if (w[0] == "part") return readPart(t, w);
  return "unknown line '" + std::string(w[0]) + "'";
}

// A sine from a table: the notes take most of the render, and std::sin would take most of that.
class SineTable {
 public:
  static constexpr int kSize = 2048;
  SineTable() {
    // One entry beyond the cycle, so the last interval has a right-hand neighbour to blend with.
    for (int i = 0; i <= kSize; ++i) table_[size_t(i)] = float(std::sin(kTurn * i / kSize));
  }
  // `p` in cycles, from -8 on: a cast wraps it, as floor would without its cost.
  float operator()(float p) const {
    // The cast cuts towards zero, so the value has to be positive: -0.25 becomes 7.75, leaves 0.75
    // and lands on entry 1536, which is -1. The fm depth is at most 20 / kTurn, about 3.2 cycles,
    // well within the 8.
    p += 8.0f;
    float x = (p - float(int(p))) * kSize;
    int i = int(x);
    float frac = x - float(i);
    return table_[size_t(i)] + (table_[size_t(i) + 1] - table_[size_t(i)]) * frac;
  }

 private:
  std::array<float, kSize + 1> table_{};
};

const SineTable& sineTable() {
  static const SineTable table;
  return table;
}

// Smooths the jump of a saw or square so that high notes do not alias into a hiss.
float polyBlep(float p, float dp) {
  // p is the phase and dp its step, so just the samples next to the jump are touched. At p = 0
  // this gives -1, which puts a saw at 0, midway between its two ends; at p = dp it has faded to
  // 0.
  if (p < dp) {
    p /= dp;
    return p + p - p * p - 1.0f;
  }
  if (p > 1.0f - dp) {
    p = (p - 1.0f) / dp;
    return p * p + p + p + 1.0f;
  }
  return 0.0f;
}

// The wave is a template argument so that each loop is compiled for its own: notes take most of a
// render, and a switch on every sample would cost a good part of it.
template <Wave W>
void fill(const Instrument& in, float frequency, size_t held, int rate, std::vector<float>& out) {
  const float fr = float(rate);
  const size_t attack = std::max<size_t>(1, size_t(in.attack * fr));
  const SineTable& sin = sineTable();
  const float fall = std::exp(-1.0f / (in.decay * fr));
  const float bendFall = std::exp(-1.0f / (in.bendTime * fr));
  // Share of the gap to the input closed per sample: a 1000 Hz cutoff at 44100 Hz gives about
  // 0.13. With cutoff 0 the share is 1, which passes the wave unfiltered.
  const float lowpass = in.cutoff > 0 ? 1.0f - std::exp(-float(kTurn) * in.cutoff / fr) : 1.0f;
  const float depth = in.index / float(kTurn);
  const float perAttack = 1.0f / float(attack), perRelease = 1.0f / std::max(1.0f, in.release * fr);
  const float step = frequency / fr;
  // Every call starts from the same value, so a hit renders the same each time. It must not be 0,
  // as 0 stays 0 under the shifts below.
  uint32_t noise = 0x9e3779b9u;
  float phase = 0, modPhase = 0, decayed = 1, bent = in.bend - 1.0f, env = 0, atRelease = 0, lp = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i >= held) {
      // The release starts from the level reached, so a note let go during its attack does not
      // jump. Squaring u makes the fall quick at first: halfway through, a quarter of the level is
      // left.
      if (i == held) atRelease = env;
      float u = 1.0f - float(i - held) * perRelease;
      env = atRelease * u * u;
    } else if (i < attack) {
      env = float(i) * perAttack;
    } else {
      env = in.sustain + (1.0f - in.sustain) * decayed;
      decayed *= fall;
    }
    const float dp = step * (1.0f + bent);
    bent *= bendFall;
    float x = 0;
    if constexpr (W == Wave::Sine) {
      x = sin(phase);
    } else if constexpr (W == Wave::Triangle) {
      x = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    } else if constexpr (W == Wave::Saw) {
      x = 2.0f * phase - 1.0f - polyBlep(phase, dp);
    } else if constexpr (W == Wave::Square) {
      // A square jumps twice a cycle, so the falling edge at 0.5 gets its own correction, with the
      // phase moved by half a cycle and the sign turned.
      float half = phase < 0.5f ? phase + 0.5f : phase - 0.5f;
      x = (phase < 0.5f ? 1.0f : -1.0f) + polyBlep(phase, dp) - polyBlep(half, dp);
    } else if constexpr (W == Wave::Fm) {
      // The brightness follows the level, as a struck bar's does.
      x = sin(phase + depth * env * sin(modPhase));
      modPhase += dp * in.ratio;
      modPhase -= float(int(modPhase));
    } else {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      x = float(noise) / 2147483648.0f - 1.0f;
    }
    phase += dp;
    if (phase >= 1.0f) phase -= 1.0f;
    // Filtering comes before the envelope, so a low cutoff cannot smear the start or the release.
    lp += (x - lp) * lowpass;
    out[i] = lp * env * in.gain;
  }
}

std::vector<float> renderNote(const Instrument& in, float frequency, size_t held, int rate) {
  const float fr = float(rate);
  const size_t attack = std::max<size_t>(1, size_t(in.attack * fr));
  // With no sustain, the limit below is 9.3 decay times after the attack, where e^-9.3 leaves
  // about 0.0001 of the level.
  size_t total = held + size_t(in.release * fr);
  // With no sustain a note is silent long before a long hold ends.
  if (in.sustain <= 0) total = std::min(total, attack + size_t(9.3f * in.decay * fr));
  std::vector<float> out(std::max<size_t>(total, 1), 0.0f);
  switch (in.wave) {
    case Wave::Sine:
      fill<Wave::Sine>(in, frequency, held, rate, out);
      break;
    case Wave::Triangle:
      fill<Wave::Triangle>(in, frequency, held, rate, out);
      break;
    case Wave::Square:
      fill<Wave::Square>(in, frequency, held, rate, out);
      break;
    case Wave::Saw:
      fill<Wave::Saw>(in, frequency, held, rate, out);
      break;
    case Wave::Fm:
      fill<Wave::Fm>(in, frequency, held, rate, out);
      break;
    case Wave::Noise:
      fill<Wave::Noise>(in, frequency, held, rate, out);
      break;
  }
  return out;
}

}  // namespace

std::vector<Track> ReadScore(std::string_view text, std::vector<std::string>* problems) {
  std::vector<Track> tracks;
  int lineNo = 0;
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    // A comment begins with a word that starts with '#': F#3 is a note.
    for (size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1))
      if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
        line = line.substr(0, hash);
        break;
      }
    std::vector<std::string_view> w = words(line);
    if (w.empty()) continue;
    if (std::string why = readLine(tracks, w); !why.empty() && problems)
      problems->push_back("line " + std::to_string(lineNo) + ": " + why);
  }
  // Judged after the last line, since a tempo line may follow the parts and change the length.
  std::erase_if(tracks, [&](const Track& t) {
    std::string why = t.notes.empty() ? "has no notes" : "";
    // Rendered whole, a loop takes memory by its length: a minute is far more than music needs.
    if (t.seconds() > kLongestLoopSeconds)
      why = "lasts " + std::to_string(int(t.seconds())) + " s, more than the " +
            std::to_string(int(kLongestLoopSeconds)) + " a loop may";
    if (!why.empty() && problems) problems->push_back("track '" + t.name + "' " + why);
    return !why.empty();
  });
  return tracks;
}

Clip RenderTrack(const Track& t, int rate) {
  // Samples per beat: 60 / 120 * 44100 = 22050 at tempo 120, so a 16-beat loop has 352800 samples.
  const double perBeat = 60.0 / double(t.tempo) * double(rate);
  const size_t n = std::max<size_t>(1, size_t(std::llround(double(t.beats) * perBeat)));
  const bool echo = t.echoMix > 0 && t.echoBeats > 0;
  // What goes to the echo and what does not, each note added once where it can be.
  std::vector<float> out(n, 0.0f), send(echo ? n : 0, 0.0f);
  // From `at` on, round the loop's end as often as the note is long; in runs the compiler can widen.
  auto add = [n](std::vector<float>& into, const std::vector<float>& note, size_t at, float level) {
    // With n = 10, a note of 25 samples at 7 goes in as runs of 3, 10, 10 and 2. at must start
    // below n.
    for (size_t done = 0; done < note.size(); at = 0) {
      const size_t run = std::min(note.size() - done, n - at);
      float* to = into.data() + at;
      const float* from = note.data() + done;
      for (size_t i = 0; i < run; ++i) to[i] += from[i] * level;
      done += run;
    }
  };
  // A loop plays the same few notes again and again: each is rendered once.
  std::map<std::tuple<int, float, size_t>, std::vector<float>> made;
  for (const Note& note : t.notes) {
    const size_t held = std::max<size_t>(1, size_t(std::llround(double(note.beats) * perBeat)));
    const Instrument& in = t.instruments[size_t(note.instrument)];
    const float f = in.wave == Wave::Noise ? 0.0f : note.frequency;
    // The level is left out of the key and applied when adding, so loud and soft notes share one
    // rendering.
    auto key = std::make_tuple(note.instrument, f, held);
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, renderNote(in, f, held, rate)).first;
    const size_t at = size_t(std::llround(double(note.beat) * perBeat)) % n;
    const float sent = echo ? in.send : 0.0f;
    // A note at level 0.8 with send 0.25 puts 0.2 into send and 0.6 into out. The dry part of send
    // is added back after the echo, so the note keeps its full 0.8.
    if (sent > 0) add(send, it->second, at, note.level * sent);
    if (sent < 1) add(out, it->second, at, note.level * (1.0f - sent));
  }
  if (echo) {
    // Round the loop until the repeats have died away, so that the echo of the end sounds at the start.
    const size_t delay = std::max<size_t>(1, size_t(std::llround(double(t.echoBeats) * perBeat))) % n;
    // The number of repeats until the feedback has worn the echo down to 1/10000: at 0.5, 9.21 /
    // 0.693 = 13.3, so 14.
    const double repeats = t.echoFeedback > 0 ? std::ceil(std::log(1e-4) / std::log(double(t.echoFeedback))) : 1.0;
    const size_t steps = n + size_t(repeats) * delay;
    std::vector<float> wet(n, 0.0f);
    for (size_t j = 0, i = 0, from = n - delay; j < steps; ++j) {
      // wet[from] holds the echo from one delay earlier. A later lap writes over the first with
      // the tail carried round, rather than adding to it, so nothing is counted twice.
      wet[i] = send[from] + t.echoFeedback * wet[from];
      if (++i == n) i = 0;
      if (++from == n) from = 0;
    }
    for (size_t i = 0; i < n; ++i) out[i] += send[i] + t.echoMix * wet[i];
  }
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  // A silent loop is left alone, as there is no peak to divide by. Otherwise a peak of 1.4 with
  // t.peak at 0.7 halves every sample, so instrument gains count just against each other.
  if (peak > 0)
    for (float& v : out) v *= t.peak / peak;
  return {t.name, rate, std::move(out)};
}

}  // namespace engine::audio
