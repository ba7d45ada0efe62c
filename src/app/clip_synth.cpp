/*
 * Computes the game's named sound clips from sines and filtered noise, as mono float samples at
 * the rate given. A recipe typically starts with a silent clip, layers tones and noise into it and
 * scales the sum to a chosen peak, so the gains inside a recipe matter only relative to each
 * other. The looping sounds close their own seam and skip the short edge fades that the other
 * clips get at the end.
 */
#include "app/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scenes/planet_scene.h"

namespace app {

namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source, so every run sounds the same.
struct Noise {
  // Must not be zero, since the shifts and xors would then give zero forever. Each recipe makes
  // its own source, so changing one does not alter the noise of another.
  std::uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Spreads the 32-bit range over -1 to 1: a state of 2^31 gives 0.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// One-pole low-pass: `cutoff` in Hz.
struct LowPass {
  float a, y = 0;
  // `a` is the share of the gap to the input closed per sample: a cutoff of 1800 Hz at a rate of
  // 48000 gives about 0.21. Lower cutoffs give a smaller share and a duller sound.
  LowPass(float cutoff, int rate) : a(1.0f - std::exp(-kTau * cutoff / static_cast<float>(rate))) {}
  float operator()(float x) { return y += a * (x - y); }
};

struct Clip {
  int rate;
  std::vector<float> s;
  Clip(int r, float seconds) : rate(r), s(static_cast<std::size_t>(seconds * static_cast<float>(r)), 0.0f) {}
  float T(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
  float Length() const { return T(s.size()); }
};

// Attack then exponential decay (time constant `decay`).
float Envelope(float t, float attack, float decay) {
  // With an attack of 0.004 and a decay of 0.25 the level is 1 at 0.004 s and about 0.37 at 0.254
  // s.
  return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Short fades at both ends, so no clip starts or stops with a click.
void FadeEdges(std::vector<float>& s, int rate) {
  // 2 ms, or 96 samples at 48000. Half the clip is the upper limit, so the two fades never
  // overlap.
  const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(rate / 500));
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void Normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float x : s) m = std::max(m, std::abs(x));
  // A silent clip has no peak to divide by and stays silent.
  if (m > 0)
    for (float& x : s) x *= peak / m;
}

// A tone whose frequency glides from f0 to f1 (exponentially) over the clip, with harmonics.
void Glide(Clip& c, float f0, float f1, float attack, float decay, float gain, std::initializer_list<float> harmonics = {1}) {
  float phase = 0;
  const float len = c.Length();
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const float t = c.T(i);
    // Equal times give equal ratios, as the ear hears pitch: halfway from 880 to 1320 Hz is about
    // 1078, not 1100.
    const float f = f0 * std::pow(f1 / f0, t / len);
    // The phase is summed step by step because the frequency changes; the sine of f * t would land
    // on wrong pitches during the glide.
    phase += kTau * f / static_cast<float>(c.rate);
    float v = 0;
    int k = 1;
    // The list gives the level of each multiple of the base frequency in turn: {1, 0.2f} adds the
    // octave at a fifth of the strength.
    for (float h : harmonics) v += h * std::sin(phase * static_cast<float>(k++));
    c.s[i] += gain * Envelope(t, attack, decay) * v;
  }
}

// A bell-like note starting at `start` seconds.
void Bell(Clip& c, float start, float freq, float decay, float gain) {
  for (std::size_t i = static_cast<std::size_t>(start * static_cast<float>(c.rate)); i < c.s.size(); ++i) {
    // Time counts from the strike, so every bell begins at phase zero. It then rings to the end of
    // the clip, with overtones slightly off whole multiples for a metallic colour.
    const float t = c.T(i) - start;
    const float env = Envelope(t, 0.004f, decay);
    c.s[i] += gain * env * (std::sin(kTau * freq * t) + 0.35f * std::sin(kTau * freq * 2.01f * t) +
                            0.12f * std::sin(kTau * freq * 3.98f * t));
  }
}

// A soft square-ish note (odd harmonics) from `start` for `length` seconds.
void Note(Clip& c, float start, float length, float freq, float gain, float vibrato = 0) {
  const std::size_t from = static_cast<std::size_t>(start * static_cast<float>(c.rate));
  // A note that would run past the clip is cut at its end.
  const std::size_t to = std::min(c.s.size(), static_cast<std::size_t>((start + length) * static_cast<float>(c.rate)));
  float phase = 0;
  for (std::size_t i = from; i < to; ++i) {
    const float t = c.T(i) - start;
    const float f = freq * (1 + vibrato * std::sin(kTau * 5.5f * t));
    phase += kTau * f / static_cast<float>(c.rate);
    // A 10 ms rise, a 60 ms fall that reaches zero at `length`, and a slow decay over both. A note
    // of 0.14 s starts its fall at 0.08 s.
    const float env = std::min(1.0f, t / 0.01f) * std::min(1.0f, (length - t) / 0.06f) * std::exp(-t * 1.2f);
    c.s[i] += gain * env * (std::sin(phase) + 0.25f * std::sin(3 * phase) + 0.1f * std::sin(5 * phase));
  }
}

std::vector<float> MiningCrunch(int rate) {
  Clip c(rate, 0.2f);
  Noise n;
  LowPass lp(1800, rate);
  float grit = 0;
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const float t = c.T(i);
    // A new loudness about 90 times a second, every 533 samples at 48000. The rate must be at
    // least 90, or the remainder would be taken by zero.
    if ((i % static_cast<std::size_t>(rate / 90)) == 0) grit = 0.5f + 0.5f * std::abs(n.Next());  // gravelly grains
    c.s[i] = lp(n.Next()) * grit * Envelope(t, 0.003f, 0.05f);
  }
  // Comes after the loop, which assigns its samples and would wipe out an earlier layer.
  Glide(c, 140, 70, 0.002f, 0.04f, 0.5f);
  Normalise(c.s, 0.8f);
  // A member is not moved by a plain return, so without std::move the samples would be copied.
  return std::move(c.s);
}

std::vector<float> CollectBlip(int rate) {
  Clip c(rate, 0.13f);
  Glide(c, 880, 1320, 0.003f, 0.04f, 1, {1, 0.2f});
  Normalise(c.s, 0.7f);
  return std::move(c.s);
}

std::vector<float> PlaceClick(int rate) {
  Clip c(rate, 0.07f);
  Glide(c, 1400, 900, 0.001f, 0.012f, 1, {1, 0.3f});
  Noise n;
  LowPass lp(4000, rate);
  for (std::size_t i = 0; i < c.s.size(); ++i) c.s[i] += 0.4f * lp(n.Next()) * Envelope(c.T(i), 0.0005f, 0.006f);
  Normalise(c.s, 0.7f);
  return std::move(c.s);
}

std::vector<float> BonusChime(int rate) {
  Clip c(rate, 0.9f);
  // The notes start 70 ms apart and ring on over each other, so the run ends as a chord.
  Bell(c, 0.0f, 1046.5f, 0.25f, 0.6f);   // C6
  Bell(c, 0.07f, 1318.5f, 0.25f, 0.5f);  // E6
  Bell(c, 0.14f, 1568.0f, 0.35f, 0.5f);  // G6
  Normalise(c.s, 0.7f);
  return std::move(c.s);
}

std::vector<float> ConstructionThud(int rate) {
  Clip c(rate, 0.55f);
  Glide(c, 130, 45, 0.004f, 0.14f, 1, {1, 0.3f});
  Noise n;
  LowPass lp(500, rate);
  for (std::size_t i = 0; i < c.s.size(); ++i) c.s[i] += 0.8f * lp(n.Next()) * Envelope(c.T(i), 0.002f, 0.06f);
  Bell(c, 0.05f, 660, 0.12f, 0.12f);  // a bright knock on top of the boom
  Normalise(c.s, 0.85f);
  return std::move(c.s);
}

std::vector<float> SpawnPop(int rate) {
  Clip c(rate, 0.22f);
  Glide(c, 260, 980, 0.004f, 0.06f, 1, {1, 0.15f});
  Normalise(c.s, 0.7f);
  return std::move(c.s);
}

std::vector<float> RocketRoar(int rate) {
  Clip c(rate, 2.2f);
  Noise n;
  LowPass lp1(700, rate), lp2(700, rate);
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const float t = c.T(i);
    // Rises for 0.25 s, holds until 0.6 s, then decays to about 0.37 by 1.2 s.
    const float env = std::min(1.0f, t / 0.25f) * std::exp(-std::max(0.0f, t - 0.6f) / 0.6f);
    // Two filters in a row cut the highs more steeply than one. The factor 3 sets the noise
    // against the hum added below.
    c.s[i] = lp2(lp1(n.Next())) * env * 3;
  }
  Glide(c, 60, 40, 0.2f, 0.8f, 0.4f, {1, 0.5f});
  Normalise(c.s, 0.9f);
  return std::move(c.s);
}

// Loops without a seam: the last 0.15 s is faded into the start, and the hum has a whole number
// of cycles in the loop.
std::vector<float> ThrusterLoop(int rate) {
  const float loop = 1.0f, overlap = 0.15f;
  Clip c(rate, loop + overlap);
  Noise n;
  LowPass lp1(900, rate), lp2(900, rate);
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const float t = c.T(i);
    // 55 and 110 Hz complete whole cycles in the 1 s loop, so the tail's hum is in phase with the
    // start it is blended into.
    c.s[i] = 2.5f * lp2(lp1(n.Next())) + 0.25f * std::sin(kTau * 55 * t) + 0.1f * std::sin(kTau * 110 * t);
  }
  const std::size_t keep = static_cast<std::size_t>(loop * static_cast<float>(rate));
  const std::size_t tail = c.s.size() - keep;
  for (std::size_t i = 0; i < tail; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(tail);
    // The first sample becomes the one at `keep`, which originally followed the last sample kept,
    // so the jump back to the start is continuous. Over the overlap the clip's own beginning takes
    // over again.
    c.s[i] = c.s[i] * g + c.s[keep + i] * (1 - g);
  }
  c.s.resize(keep);
  Normalise(c.s, 0.6f);
  return std::move(c.s);
}

std::vector<float> ModuleDrop(int rate) {
  Clip c(rate, 0.5f);
  Glide(c, 900, 260, 0.005f, 0.25f, 0.6f, {1, 0.2f});
  Clip thud(rate, 0.2f);
  Glide(thud, 110, 55, 0.002f, 0.05f, 1);
  // Lines the thud up with the end of the clip: 0.2 s of it starts at 0.3 s, as the falling tone
  // runs out.
  const std::size_t at = c.s.size() - thud.s.size();
  for (std::size_t i = 0; i < thud.s.size(); ++i) c.s[at + i] += thud.s[i];
  Normalise(c.s, 0.75f);
  return std::move(c.s);
}

std::vector<float> WinFanfare(int rate) {
  Clip c(rate, 1.9f);
  const float notes[] = {523.25f, 659.25f, 783.99f};  // C5 E5 G5
  // Each note lasts 10 ms longer than the step to the next, so they join without a gap; the third
  // ends at 0.40 s, just before the chord.
  for (int i = 0; i < 3; ++i) Note(c, 0.13f * static_cast<float>(i), 0.14f, notes[i], 0.5f);
  for (float f : {523.25f, 659.25f, 783.99f, 1046.5f}) Note(c, 0.42f, 1.45f, f, 0.3f, 0.004f);  // the held chord
  Bell(c, 0.42f, 2093, 0.4f, 0.15f);
  Normalise(c.s, 0.85f);
  return std::move(c.s);
}

std::vector<float> FailSound(int rate) {
  Clip c(rate, 1.3f);
  const float notes[] = {392.0f, 369.99f, 349.23f};  // G4 F#4 F4, sliding down
  // The steps end at 0.74 s, leaving the last note to start at 0.75 s and fill the rest of the
  // clip.
  for (int i = 0; i < 3; ++i) Note(c, 0.25f * static_cast<float>(i), 0.24f, notes[i], 0.5f);
  Note(c, 0.75f, 0.55f, 329.63f, 0.5f, 0.02f);  // E4, held with a wobble
  Normalise(c.s, 0.75f);
  return std::move(c.s);
}

// A calm loop of four pad chords with a soft plucked melody; notes that ring past the end wrap to
// the start, so the loop has no seam.
std::vector<float> Music(int rate) {
  const float chordSeconds = 4;
  const std::vector<std::vector<float>> chords = {
      {130.81f, 196.00f, 246.94f, 329.63f},  // Cmaj7
      {110.00f, 164.81f, 196.00f, 261.63f},  // Am7
      {87.31f, 174.61f, 220.00f, 329.63f},   // Fmaj7
      {98.00f, 146.83f, 246.94f, 293.66f},   // G6
  };
  // Four chords of 4 s make a loop of 16 s.
  const std::size_t total = static_cast<std::size_t>(chordSeconds * static_cast<float>(chords.size()) * static_cast<float>(rate));
  std::vector<float> out(total, 0.0f);
  const float fr = static_cast<float>(rate);
  // `attack` shapes only the pads; plucked notes have a fixed envelope, and for them `release`
  // just lengthens the ring.
  auto add = [&](float start, float length, float freq, float gain, float attack, float release, bool pluck) {
    const std::size_t from = static_cast<std::size_t>(start * fr);
    const std::size_t n = static_cast<std::size_t>((length + release) * fr);
    for (std::size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / fr;
      float env = pluck ? Envelope(t, 0.005f, 0.35f) : std::min(1.0f, t / attack);
      // After `length` a pad falls in a straight line to zero: a 4 s chord with a release of 1.5 s
      // sounds for 5.5 s, fading under the next chord's rise.
      if (!pluck && t > length) env *= std::max(0.0f, 1 - (t - length) / release);
      const float v = std::sin(kTau * freq * t) + (pluck ? 0.2f : 0.3f) * std::sin(kTau * freq * 2 * t);
      // The last chord starts at 12 s and sounds until 17.5 s, so its final 1.5 s are added to the
      // start of the loop.
      out[(from + i) % total] += gain * env * v;
    }
  };
  for (std::size_t k = 0; k < chords.size(); ++k)
    for (float f : chords[k]) add(chordSeconds * static_cast<float>(k), chordSeconds, f, 0.12f, 1.2f, 1.5f, false);
  // The melody: a pentatonic line, one note every half second, with rests.
  const float scale[] = {523.25f, 587.33f, 659.25f, 783.99f, 880.0f};
  // Indexes into `scale`, with -1 for a rest. The 32 half-second steps span the same 16 s as the
  // chords; a change to one length has to be matched in the other.
  const int line[] = {0, -1, 2, 3, 2, -1, 1, -1, 4, -1, 3, 2, 0, -1, -1, -1, 2, -1, 3, 4, 3, -1, 1, -1,
                      0, -1, 1, 2, 1, -1, -1, -1};
  for (int i = 0; i < 32; ++i)
    if (line[i] >= 0) add(0.5f * static_cast<float>(i), 0.5f, scale[line[i]], 0.09f, 0, 1.0f, true);
  Normalise(out, 0.5f);
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<float>>> SynthesiseClips(int rate) {
  namespace c = game::clips;
  std::vector<std::pair<std::string, std::vector<float>>> clips;
  clips.emplace_back(c::kMining, MiningCrunch(rate));
  clips.emplace_back(c::kCollect, CollectBlip(rate));
  clips.emplace_back(c::kPlace, PlaceClick(rate));
  clips.emplace_back(c::kBonus, BonusChime(rate));
  clips.emplace_back(c::kConstructed, ConstructionThud(rate));
  clips.emplace_back(c::kSpawn, SpawnPop(rate));
  clips.emplace_back(c::kRocketLaunch, RocketRoar(rate));
  clips.emplace_back(c::kThruster, ThrusterLoop(rate));
  clips.emplace_back(c::kModuleDropped, ModuleDrop(rate));
  clips.emplace_back(c::kWin, WinFanfare(rate));
  clips.emplace_back(c::kFail, FailSound(rate));
  clips.emplace_back(c::kMusic, Music(rate));
  // Fading the ends of a loop would be heard as a dip at every repeat.
  for (auto& [name, samples] : clips)
    if (name != c::kMusic && name != c::kThruster) FadeEdges(samples, rate);
  return clips;
}

}  // namespace app
