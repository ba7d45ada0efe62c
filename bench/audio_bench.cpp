// Cost of mixing the game's sound: 8 voices of the synthesised clips at once (the size of the
// effects' source pool), some pitched, some looping, at the output rate. core_percent is the CPU
// time per second of sound in percent: the share of one core the mixing takes (goal: under 2).
#include <benchmark/benchmark.h>

#include <vector>

#include "app/clip_synth.h"
#include "app/mixer.h"

namespace {

void BM_Mix8Voices(benchmark::State& state) {
  app::Mixer mixer;
  std::vector<std::string> names;
  for (auto& [name, samples] : app::SynthesiseClips(app::Mixer::kSampleRate)) {
    names.push_back(name);
    mixer.AddClip(name, std::move(samples));
  }
  // Every voice loops, so all 8 play for the whole run; pitches like a rising collect run.
  for (int i = 0; i < 8; ++i)
    mixer.Play(mixer.NewVoice(), names[static_cast<std::size_t>(i) % names.size()], 0.6f, 0.9f + 0.07f * static_cast<float>(i), true);
  const int frames = static_cast<int>(state.range(0));
  std::vector<float> out(static_cast<std::size_t>(frames));
  for (auto _ : state) {
    mixer.Mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
  const double soundSeconds = static_cast<double>(state.iterations()) * frames / app::Mixer::kSampleRate;
  state.counters["core_percent"] =
      benchmark::Counter(soundSeconds / 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * frames);
}
// 800 samples: one frame at 60 frames per second; 2880: the device's 60 ms queue.
BENCHMARK(BM_Mix8Voices)->Arg(800)->Arg(2880);

}  // namespace
