#include "platform/MidiSynth.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fluidsynth.h>
#include <sys/stat.h>

#include "platform/Exceptions.h"
#include "platform/MidiFile.h"

namespace qw {

std::vector<std::string> SoundFontCandidates() {
  std::vector<std::string> candidates;
  if (const char* chosen = std::getenv("QW_SOUNDFONT"); chosen && *chosen) {
    candidates.emplace_back(chosen);
  }
  candidates.emplace_back("/usr/share/sounds/sf2/default-GM.sf2");
  return candidates;
}

std::string FindSoundFont(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      return path;
    }
  }
  return {};
}

struct TMidiSynth::TImpl {
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
};

namespace {

// The synth's own messages would flood standard error on odd files; the library reports for itself.
void SilenceSynthLog() {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
}

}  // namespace

TMidiSynth::TMidiSynth(int32_t sampleRate, const std::string& soundFont) : FImpl(std::make_unique<TImpl>()) {
  SilenceSynthLog();
  FImpl->Settings = new_fluid_settings();
  fluid_settings_setnum(FImpl->Settings, "synth.sample-rate", sampleRate);
  // The player's time is the rendered samples, never the wall clock.
  fluid_settings_setstr(FImpl->Settings, "player.timing-source", "sample");
  fluid_settings_setint(FImpl->Settings, "synth.lock-memory", 0);
  FImpl->Synth = new_fluid_synth(FImpl->Settings);
  if (!soundFont.empty() && FImpl->Synth) {
    const int id = fluid_synth_sfload(FImpl->Synth, soundFont.c_str(), 1);
    FSoundFont = id == FLUID_FAILED ? -1 : id;
  }
  if (FSoundFont < 0) {
    if (soundFont.empty()) {
      std::fprintf(stderr, "qwgame: no sound font found (set QW_SOUNDFONT); MIDI music is silent\n");
    } else {
      std::fprintf(stderr, "qwgame: cannot load sound font %s; MIDI music is silent\n", soundFont.c_str());
    }
  }
}

TMidiSynth::~TMidiSynth() {
  if (FImpl->Synth) {
    delete_fluid_synth(FImpl->Synth);
  }
  delete_fluid_settings(FImpl->Settings);
}

namespace {

// The music of the synth: a FluidSynth player made on the first render that plays the file once; once
// its tick reaches the file's last one the music starts over with a new player. (The player's own
// endless loop spins for ever on a file it cannot load, so the looping is ours.) A file that does not
// load plays nothing and never starts over.
class TMidiMusic : public TMusicSource {
 public:
  // An unplayable file (empty) is known to have ended after the first render.
  TMidiMusic(fluid_synth_t* synth, bool audible, std::vector<uint8_t> file)
      : FSynth(synth), FAudible(audible), FFile(std::move(file)), FUnplayable(FFile.empty()) {}
  ~TMidiMusic() override {
    StopPlayer();
    if (FSynth) {
      fluid_synth_all_sounds_off(FSynth, -1);
      fluid_synth_system_reset(FSynth);
    }
  }
  TMidiMusic(const TMidiMusic&) = delete;
  TMidiMusic& operator=(const TMidiMusic&) = delete;

  // Renders in blocks of the synth's own size so that the music starts over within a block of its end,
  // whatever the device's buffer: a looping piece keeps its rhythm across the loop.
  void Render(float* out, int32_t frames) override {
    constexpr int32_t kBlockFrames = 64;
    for (int32_t done = 0; done < frames; done += kBlockFrames) {
      RenderBlock(out + 2 * static_cast<int64_t>(done), std::min(kBlockFrames, frames - done));
    }
    if (!FAudible) {
      std::fill(out, out + 2 * static_cast<int64_t>(frames), 0.0f);
    }
  }

  void SetSpeed(int32_t percent) override {
    FSpeed = percent;
    if (FPlayer) {
      fluid_player_set_tempo(FPlayer, FLUID_PLAYER_TEMPO_INTERNAL, FSpeed / 100.0);
    }
  }

  bool Looped() const override { return FLooped; }
  int32_t Tick() const override { return FTick; }
  bool Ended() const override { return FFailed; }

 private:
  void RenderBlock(float* out, int32_t frames) {
    if (FUnplayable) {
      FFailed = true;
    }
    if (!FPlayer && !FFailed) {
      StartPlayer();
    }
    if (!FSynth || fluid_synth_write_float(FSynth, frames, out, 0, 2, out, 1, 2) != FLUID_OK) {
      std::fill(out, out + 2 * static_cast<int64_t>(frames), 0.0f);
    }
    if (!FPlayer) {
      return;
    }
    const int tick = fluid_player_get_current_tick(FPlayer);
    const int total = fluid_player_get_total_ticks(FPlayer);
    const bool ended = total > 0 && tick >= total;
    if (ended || fluid_player_get_status(FPlayer) == FLUID_PLAYER_DONE) {
      StopPlayer();
      if (ended || FTick > 0) {
        FLooped = true;
        FTick = 0;
        StartPlayer();
      } else {
        FFailed = true;  // the file did not load: nothing to play, and no endless restarts
      }
      return;
    }
    FTick = tick;
  }

  void StartPlayer() {
    FPlayer = FSynth ? new_fluid_player(FSynth) : nullptr;
    if (!FPlayer || fluid_player_add_mem(FPlayer, FFile.data(), FFile.size()) != FLUID_OK ||
        fluid_player_set_loop(FPlayer, 0) != FLUID_OK ||
        fluid_player_set_tempo(FPlayer, FLUID_PLAYER_TEMPO_INTERNAL, FSpeed / 100.0) != FLUID_OK ||
        fluid_player_play(FPlayer) != FLUID_OK) {
      StopPlayer();
      FFailed = true;
    }
  }

  void StopPlayer() {
    if (FPlayer) {
      delete_fluid_player(FPlayer);
      FPlayer = nullptr;
    }
  }

  fluid_synth_t* FSynth;
  bool FAudible;
  std::vector<uint8_t> FFile;
  bool FUnplayable;
  fluid_player_t* FPlayer = nullptr;
  bool FFailed = false;
  bool FLooped = false;
  int FTick = 0;
  int32_t FSpeed = 100;
};

}  // namespace

std::unique_ptr<TMusicSource> TMidiSynth::CreateMusic(std::vector<uint8_t> standardMidi) {
  // The synth only ever sees a tidied file: whole events and short delta times keep each of its renders
  // short whatever the bytes were.
  std::vector<uint8_t> clean;
  try {
    clean = TidyMidi(standardMidi);
  } catch (const EReadError&) {
  }
  return std::make_unique<TMidiMusic>(FImpl->Synth, HasSoundFont(), std::move(clean));
}

}  // namespace qw
