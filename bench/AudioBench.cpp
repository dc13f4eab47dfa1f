// Mixing sound effects and a music into the device's buffer: the audio thread's whole work per buffer.
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/AudioMixer.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kBufferFrames = 1024;

std::shared_ptr<const qw::TWavSound> Tone(int32_t rate, int32_t channels) {
  auto sound = std::make_shared<qw::TWavSound>();
  sound->SampleRate = rate;
  sound->Channels = channels;
  sound->Samples.resize(static_cast<size_t>(rate) * channels);
  for (size_t i = 0; i < sound->Samples.size(); ++i) {
    sound->Samples[i] = static_cast<int16_t>(8000 * std::sin(0.05 * static_cast<double>(i)));
  }
  return sound;
}

void BM_MixSounds(benchmark::State& state) {
  const auto sound = Tone(22050, 1);  // resampled, as most game sounds are
  qw::TAudioMixer mixer(kRate);
  std::vector<float> buffer(2 * kBufferFrames);
  for (auto _ : state) {
    state.PauseTiming();
    mixer.StopSounds();
    for (int64_t i = 0; i < state.range(0); ++i) {
      mixer.PlaySound(sound, 80, 90 + static_cast<int32_t>(i), 50);
    }
    state.ResumeTiming();
    mixer.Render(buffer.data(), kBufferFrames);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kBufferFrames * state.range(0));
}
BENCHMARK(BM_MixSounds)->Arg(1)->Arg(4)->Arg(16)->Arg(32);

void BM_MixWavMusicWithFade(benchmark::State& state) {
  qw::TAudioMixer mixer(kRate);
  mixer.PlayMusic(std::make_unique<qw::TWavMusic>(Tone(kRate, 2), kRate));
  mixer.SetMusicSpeed(110);
  std::vector<float> buffer(2 * kBufferFrames);
  for (auto _ : state) {
    mixer.FadeInMusic(1000);
    mixer.Render(buffer.data(), kBufferFrames);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kBufferFrames);
}
BENCHMARK(BM_MixWavMusicWithFade);

}  // namespace
