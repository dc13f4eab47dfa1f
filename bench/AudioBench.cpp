// Mixing sound effects and a music into the device's buffer: the audio thread's whole work per buffer
// (budget: well under the buffer's 23 ms, also when the limiter works on a loud mix); and tidying a
// large MIDI file before the synth sees it, a loader (budget: a few milliseconds for a large piece).
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/AudioMixer.h"
#include "platform/MidiFile.h"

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

// 32 sounds at full volume: far past full scale, so the limiter turns every frame down.
void BM_MixLoudSoundsLimited(benchmark::State& state) {
  const auto sound = Tone(22050, 1);
  qw::TAudioMixer mixer(kRate);
  std::vector<float> buffer(2 * kBufferFrames);
  for (auto _ : state) {
    state.PauseTiming();
    mixer.StopSounds();
    for (int i = 0; i < 32; ++i) {
      mixer.PlaySound(sound, 100, 90 + i, 50);
    }
    state.ResumeTiming();
    mixer.Render(buffer.data(), kBufferFrames);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kBufferFrames * 32);
}
BENCHMARK(BM_MixLoudSoundsLimited);

// A format 1 file of 16 tracks of 4000 notes each in running status (about 400 KB, a long dense piece).
std::vector<uint8_t> DenseMidi() {
  auto be = [](std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
      out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
  };
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  be(file, 6, 4);
  be(file, 1, 2);
  be(file, 16, 2);
  be(file, 480, 2);
  for (uint8_t track = 0; track < 16; ++track) {
    std::vector<uint8_t> body = {0x00, static_cast<uint8_t>(0x90 | track), 0x3C, 0x40};
    for (int note = 0; note < 4000; ++note) {
      const auto key = static_cast<uint8_t>(36 + (note * 7 + track) % 48);
      body.insert(body.end(), {0x60, key, 0x50, 0x60, key, 0x00});
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    be(file, static_cast<uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
  }
  return file;
}

void BM_TidyMidi(benchmark::State& state) {
  const std::vector<uint8_t> file = DenseMidi();
  for (auto _ : state) {
    benchmark::DoNotOptimize(qw::TidyMidi(file));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_TidyMidi)->Unit(benchmark::kMillisecond);

}  // namespace
