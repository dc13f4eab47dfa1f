/*
 * Puts one process-wide object, holding the output device, mixer, synth and reserved sounds,
 * behind the Sonvara entry pointers. An operation first pumps the device and logs its call, then
 * changes the library or its mixer; a query logs afterwards, because its line carries the result.
 * Music and sounds are read whole and decoded here before the mixer gets them. Create has to come
 * before the synth, the wave output and playback, since all of these depend on the mixer. Release
 * and Setup undo this in an order that keeps each object alive while another still uses it.
 */
#include "media/Sonvara.h"

#include <cstdio>
#include <map>

#include "data/RuntimeData.h"
#include "platform/AudioFile.h"
#include "platform/AudioMixer.h"
#include "platform/AudioSilentSink.h"
#include "platform/AudioVoice.h"
#include "platform/Exceptions.h"
#include "platform/MidiFile.h"
#include "platform/WavDecoder.h"

namespace qw {
namespace {

// A non-zero marker only; there is no module behind it.
constexpr intptr_t kBuiltInHandle = 1;
constexpr int32_t kVersion = 100;

// A file name in the audio log: in double quotes, control bytes escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes below.
    // As unsigned they are copied unchanged, while a line feed (0x0A) becomes \x0A, which keeps a
    // log entry on one line.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string NameOf(const char* fileName) {
  // Building a std::string from a null pointer is undefined, so null becomes the empty name.
  return fileName ? std::string(fileName) : std::string();
}

// The bytes of a music or sound file that the game names by its game path (as FindAsset gives it); the
// resolver keeps every name inside the game folder and the runtime package folder.
std::vector<uint8_t> ReadGameAudioFile(const std::string& fileName) {
  const std::string path = ResolveGameFile(fileName);
  // An empty path means that the resolver gave no file. Raising here lets a refused name take the
  // same route as a file that fails to open.
  if (path.empty()) {
    throw EFOpenError("Cannot open file \"" + fileName + "\".");
  }
  return ReadAudioFile(path);
}

void Complain(const std::string& fileName, const std::exception& error) {
  std::fprintf(stderr, "qwgame: cannot play %s: %s\n", fileName.c_str(), error.what());
}

// The library's state: the output, the mixer and the synth, the reserved sounds.
class TSonvaraLibrary {
 public:
  // Members are destroyed in reverse order of declaration, which would free the synth before the
  // mixer whose music may use it. Setup calls Release first, which takes them down in the right
  // order.
  ~TSonvaraLibrary() { Setup({}); }

  IAudioDevice* Device() const { return FDevice.get(); }

  void Setup(TSonvaraSetup setup) {
    // Must run before the device is replaced: an open device has to be closed, and it was opened
    // on the old mixer. The mixer stays null until the next Create.
    Release();
    FDevice = std::move(setup.Device);
    FSoundFonts = std::move(setup.SoundFonts);
  }

  // Every operation starts here: the output catches up with its clock, then the log line.
  void Begin(const std::string& line) {
    Pump();
    Record(line);
  }
  void Begin(const char* operation, int32_t value) {
    Begin(std::string(operation) + " " + std::to_string(value));
  }
  void Begin(const char* operation, const std::string& fileName) {
    Begin(std::string(operation) + " " + Quoted(fileName));
  }
  // A query: the output catches up before the answer is taken, and the log line holds the answer.
  template <typename TQuestion>
  int32_t Answer(const std::string& operation, TQuestion question) {
    Pump();
    const int32_t result = question();
    Record(operation + " = " + std::to_string(result));
    return result;
  }

  void Create() {
    // A repeated call keeps the mixer and whatever it is playing.
    if (FMixer) {
      return;
    }
    if (!FDevice) {
      // The fallback stays in FDevice through Release, so a later Create uses it again. It also
      // means that a mixer implies a device, which InitWave relies on.
      FDevice = std::make_unique<THeadlessAudioSink>();
    }
    FMixer = std::make_unique<TAudioMixer>(FDevice->SampleRate());
  }

  void InitMidi() {
    // The synth takes its sample rate from the mixer, so this does nothing before Create. A second
    // call keeps the loaded font.
    if (FMixer && !FSynth) {
      FSynth = std::make_unique<TMidiSynth>(FMixer->SampleRate(), FindSoundFont(FSoundFonts));
    }
  }

  void TermMidi() {
    // WAV music does not touch the synth and plays on.
    if (FMixer && FMusicIsMidi) {
      FMixer->StopMusic();  // the music uses the synth
    }
    FSynth.reset();
  }

  void InitWave() {
    if (FMixer && !FWaveOpen) {
      // The device receives a reference to the mixer, so the mixer must not be freed until Close.
      FDevice->Open(*FMixer);
      FWaveOpen = true;
    }
  }

  void TermWave() {
    // The flag pairs each Close with one Open. The mixer is left alone, so its music and sounds
    // are still there when the output opens again.
    if (FWaveOpen) {
      FDevice->Close();
      FWaveOpen = false;
    }
  }

  void Release() {
    // The output closes first because it holds a reference to the mixer freed next. FDevice itself
    // is kept, so logging still works and Create can start again.
    TermWave();
    FMixer.reset();  // before the synth, which its music uses
    FSynth.reset();
    FReserved.clear();
    FMusicIsMidi = false;
  }

  void PlayMusic(const std::string& fileName) {
    if (!FMixer) {
      return;
    }
    // The old music stops before the new file is read, so a file that fails leaves silence, not
    // the previous tune. The flag is cleared here too, as the steps below may throw.
    FMixer->StopMusic();
    FMusicIsMidi = false;
    try {
      const std::vector<uint8_t> bytes = ReadGameAudioFile(fileName);
      // The content decides between MIDI and WAV, not the file name's extension.
      if (IsMidiFile(bytes)) {
        // The synth gets a clean file: what players' files often get wrong is mended first.
        std::vector<uint8_t> standard = TidyMidi(bytes);
        // Without a synth (before InitMidi or after TermMidi) a MIDI file starts no music, but it
        // has still been read and tidied, so a bad one is reported.
        if (FSynth) {
          FMixer->PlayMusic(FSynth->CreateMusic(std::move(standard)));
          FMusicIsMidi = true;
        }
      } else {
        auto sound = std::make_shared<const TWavSound>(DecodeWav(bytes));
        FMixer->PlayMusic(std::make_unique<TWavMusic>(std::move(sound), FMixer->SampleRate()));
      }
    } catch (const Exception& error) {
      Complain(fileName, error);
    }
  }

  void PlaySound(const std::string& fileName, int32_t volume, int32_t tempo, int32_t balance) {
    if (!FMixer) {
      return;
    }
    // A reserved sound that did not load was reported when it was reserved: it plays nothing, quietly.
    const auto reserved = FReserved.find(fileName);
    // The name must match the reserved one exactly, case included. A sound that is not reserved is
    // read and decoded again at each call.
    std::shared_ptr<const TWavSound> sound =
        reserved != FReserved.end() ? reserved->second.Sound : LoadSound(fileName);
    // The pointer is null when loading failed, so the mixer has to accept null. Passing shared
    // ownership means that CancelSound cannot free a sound the mixer still holds.
    FMixer->PlaySound(std::move(sound), volume, tempo, balance);
  }

  void ReserveSound(const std::string& fileName) {
    if (!FMixer) {
      return;
    }
    // The first use of a name creates an entry with no sound and a count of 0.
    TReserved& reserved = FReserved[fileName];
    // A loaded sound is not decoded twice, but one that failed is tried, and reported, again at
    // each reservation.
    if (!reserved.Sound) {
      reserved.Sound = LoadSound(fileName);
    }
    // Failed loads count as well, so each reservation is matched by one cancel.
    ++reserved.Count;
  }

  void CancelSound(const std::string& fileName) {
    const auto reserved = FReserved.find(fileName);
    // Reserved twice, a sound has a count of 2: the first cancel leaves 1 and keeps it, the second
    // reaches 0 and erases it. A name that is not reserved is ignored.
    if (reserved != FReserved.end() && --reserved->second.Count <= 0) {
      FReserved.erase(reserved);
    }
  }

  static int32_t IsValidMidi(const std::string& fileName) {
    try {
      // Run only for its exceptions; the result is dropped. It needs no mixer, so the check works
      // before Create, and a failure prints nothing.
      TidyMidi(ReadGameAudioFile(fileName));
      return 1;
    } catch (const Exception&) {
      return 0;
    }
  }

  static int32_t IsValidWave(const std::string& fileName) {
    try {
      // Decodes the whole file, so the check costs as much as loading the sound.
      DecodeWav(ReadGameAudioFile(fileName));
      return 1;
    } catch (const Exception&) {
      return 0;
    }
  }

  // Null before Create and after Release; callers must test it.
  TAudioMixer* Mixer() const { return FMixer.get(); }

 private:
  // There may be no device until Setup or Create supplies one; pumping and logging then do
  // nothing.
  void Pump() {
    if (FDevice) {
      FDevice->Pump();
    }
  }
  void Record(const std::string& line) {
    if (FDevice) {
      FDevice->Record(line);
    }
  }

  struct TReserved {
    // Null when the file could not be loaded; the entry still counts reservations.
    std::shared_ptr<const TWavSound> Sound;
    int32_t Count = 0;
  };

  // Returns null instead of throwing, so that PlaySound and ReserveSound can carry on after a bad
  // file.
  static std::shared_ptr<const TWavSound> LoadSound(const std::string& fileName) {
    try {
      return std::make_shared<const TWavSound>(DecodeWav(ReadGameAudioFile(fileName)));
    } catch (const Exception& error) {
      Complain(fileName, error);
      return nullptr;
    }
  }

  std::unique_ptr<IAudioDevice> FDevice;
  // The default places serve when Setup is not called before InitMidi.
  std::vector<std::string> FSoundFonts = SoundFontCandidates();
  std::unique_ptr<TAudioMixer> FMixer;
  std::unique_ptr<TMidiSynth> FSynth;
  std::map<std::string, TReserved> FReserved;
  bool FWaveOpen = false;
  // Set when synth music starts and cleared by PlayMusic and Release, but not when music merely
  // stops. It can thus be true in silence, which costs TermMidi only a spare StopMusic.
  bool FMusicIsMidi = false;
};

TSonvaraLibrary& Library() {
  // Built at the first call, so entries work even from another file's static initialisers.
  static TSonvaraLibrary library;
  return library;
}

// The entries.

void Create() {
  Library().Begin("SonvaraCreate");
  Library().Create();
}

void InitMidi() {
  Library().Begin("SonvaraInitMidi");
  Library().InitMidi();
}

void TermMidi() {
  Library().Begin("SonvaraTermMidi");
  Library().TermMidi();
}

void InitWave() {
  Library().Begin("SonvaraInitWave");
  Library().InitWave();
}

void TermWave() {
  Library().Begin("SonvaraTermWave");
  Library().TermWave();
}

void Release() {
  Library().Begin("SonvaraRelease");
  Library().Release();
}

void PlayMusic(const char* fileName) {
  Library().Begin("SonvaraPlayMusic", NameOf(fileName));
  Library().PlayMusic(NameOf(fileName));
}

void StopMusic() {
  Library().Begin("SonvaraStopMusic");
  if (TAudioMixer* mixer = Library().Mixer()) {
    mixer->StopMusic();
  }
}

void FadeInMusic(int32_t milliseconds) {
  Library().Begin("SonvaraFadeInMusic", milliseconds);
  if (TAudioMixer* mixer = Library().Mixer()) {
    mixer->FadeInMusic(milliseconds);
  }
}

void FadeOutMusic(int32_t milliseconds) {
  Library().Begin("SonvaraFadeOutMusic", milliseconds);
  if (TAudioMixer* mixer = Library().Mixer()) {
    mixer->FadeOutMusic(milliseconds);
  }
}

void SetMusicVolume(int32_t volume) {
  Library().Begin("SonvaraSetMusicVolume", volume);
  if (TAudioMixer* mixer = Library().Mixer()) {
    mixer->SetMusicVolume(volume);
  }
}

void SetMusicSpeed(int32_t tempo) {
  Library().Begin("SonvaraSetMusicSpeed", tempo);
  if (TAudioMixer* mixer = Library().Mixer()) {
    mixer->SetMusicSpeed(tempo);
  }
}

void SetMusicPanpot(int32_t balance) {
  Library().Begin("SonvaraSetMusicPanpot", balance);
  if (TAudioMixer* mixer = Library().Mixer()) {
    mixer->SetMusicBalance(balance);
  }
}

int32_t GetMusicPlaying() {
  return Library().Answer("SonvaraGetMusicPlaying", [] {
    const TAudioMixer* mixer = Library().Mixer();
    // The && binds tighter than ?:, so a missing mixer and stopped music both give 0.
    return mixer && mixer->MusicPlaying() ? 1 : 0;
  });
}

int32_t GetMusicLooping() {
  return Library().Answer("SonvaraGetMusicLooping", [] {
    const TAudioMixer* mixer = Library().Mixer();
    return mixer && mixer->MusicLooped() ? 1 : 0;
  });
}

int32_t GetMidiTick() {
  return Library().Answer("SonvaraGetMidiTick", [] {
    const TAudioMixer* mixer = Library().Mixer();
    return mixer ? mixer->MusicTick() : 0;
  });
}

void PlaySoundEx(const char* fileName, int32_t volume, int32_t tempo, int32_t balance) {
  // Logs all four arguments, as in SonvaraPlaySoundEx "a.wav" 100 100 50.
  Library().Begin("SonvaraPlaySoundEx " + Quoted(NameOf(fileName)) + " " + std::to_string(volume) + " " +
                  std::to_string(tempo) + " " + std::to_string(balance));
  Library().PlaySound(NameOf(fileName), volume, tempo, balance);
}

void StopSound() {
  Library().Begin("SonvaraStopSound");
  if (TAudioMixer* mixer = Library().Mixer()) {
    mixer->StopSounds();
  }
}

void ReserveSound(const char* fileName) {
  Library().Begin("SonvaraReserveSound", NameOf(fileName));
  Library().ReserveSound(NameOf(fileName));
}

void CancelSound(const char* fileName) {
  Library().Begin("SonvaraCancelSound", NameOf(fileName));
  Library().CancelSound(NameOf(fileName));
}

int32_t GetVersion() {
  // Does not look at the mixer, so it answers 100 in any state.
  return Library().Answer("SonvaraGetVersion", [] { return kVersion; });
}

int32_t CheckValidMidi(const char* fileName) {
  const std::string name = NameOf(fileName);
  // Answer runs the lambda before it returns, so capturing the local name by reference is sound.
  return Library().Answer("SonvaraCheckValidMidi " + Quoted(name),
                          [&] { return TSonvaraLibrary::IsValidMidi(name); });
}

int32_t CheckValidWave(const char* fileName) {
  const std::string name = NameOf(fileName);
  return Library().Answer("SonvaraCheckValidWave " + Quoted(name),
                          [&] { return TSonvaraLibrary::IsValidWave(name); });
}

void PlaySound(const char* fileName) {
  Library().Begin("SonvaraPlaySound", NameOf(fileName));
  // Full volume, unchanged tempo, centre balance.
  Library().PlaySound(NameOf(fileName), 100, 100, 50);
}

void CacheSound(const char* fileName) {
  Library().Begin("SonvaraCacheSound", NameOf(fileName));
  // Shares its count with ReserveSound, so each call here also needs one CancelSound.
  Library().ReserveSound(NameOf(fileName));
}

}  // namespace

// Starts non-zero, so LoadSonvara returns at once until FreeSonvara has cleared it.
intptr_t SonvaraHandle = kBuiltInHandle;

TSonvaraProc SonvaraCreate = &Create;
TSonvaraProc SonvaraInitMidi = &InitMidi;
TSonvaraProc SonvaraInitWave = &InitWave;
TSonvaraProc SonvaraTermWave = &TermWave;
TSonvaraProc SonvaraRelease = &Release;
TSonvaraFileProc SonvaraPlayMusic = &PlayMusic;
TSonvaraProc SonvaraStopMusic = &StopMusic;
TSonvaraIntegerProc SonvaraFadeInMusic = &FadeInMusic;
TSonvaraIntegerProc SonvaraFadeOutMusic = &FadeOutMusic;
TSonvaraIntegerProc SonvaraSetMusicVolume = &SetMusicVolume;
TSonvaraIntegerProc SonvaraSetMusicSpeed = &SetMusicSpeed;
TSonvaraIntegerProc SonvaraSetMusicPanpot = &SetMusicPanpot;
TSonvaraQuery SonvaraGetMusicPlaying = &GetMusicPlaying;
TSonvaraQuery SonvaraGetMusicLooping = &GetMusicLooping;
TSonvaraQuery SonvaraGetMidiTick = &GetMidiTick;
TSonvaraSoundProc SonvaraPlaySoundEx = &PlaySoundEx;
TSonvaraProc SonvaraStopSound = &StopSound;
TSonvaraFileProc SonvaraReserveSound = &ReserveSound;
TSonvaraFileProc SonvaraCancelSound = &CancelSound;
TSonvaraQuery SonvaraGetVersion = &GetVersion;
TSonvaraProc SonvaraTermMidi = &TermMidi;
TSonvaraFileQuery SonvaraCheckValidMidi = &CheckValidMidi;
TSonvaraFileQuery SonvaraCheckValidWave = &CheckValidWave;
TSonvaraFileProc SonvaraPlaySound = &PlaySound;
TSonvaraFileProc SonvaraCacheSound = &CacheSound;

void LoadSonvara(const char*) {
  if (SonvaraHandle != 0) {
    return;
  }
  // The entries of the built-in library, where a loaded module would be searched for them by name.
  SonvaraCreate = &Create;
  SonvaraInitMidi = &InitMidi;
  SonvaraInitWave = &InitWave;
  SonvaraTermWave = &TermWave;
  SonvaraRelease = &Release;
  SonvaraPlayMusic = &PlayMusic;
  SonvaraStopMusic = &StopMusic;
  SonvaraFadeInMusic = &FadeInMusic;
  SonvaraFadeOutMusic = &FadeOutMusic;
  SonvaraSetMusicVolume = &SetMusicVolume;
  SonvaraSetMusicSpeed = &SetMusicSpeed;
  SonvaraSetMusicPanpot = &SetMusicPanpot;
  SonvaraGetMusicPlaying = &GetMusicPlaying;
  SonvaraGetMusicLooping = &GetMusicLooping;
  SonvaraGetMidiTick = &GetMidiTick;
  SonvaraPlaySoundEx = &PlaySoundEx;
  SonvaraStopSound = &StopSound;
  SonvaraReserveSound = &ReserveSound;
  SonvaraCancelSound = &CancelSound;
  SonvaraGetVersion = &GetVersion;
  SonvaraTermMidi = &TermMidi;
  SonvaraCheckValidMidi = &CheckValidMidi;
  SonvaraCheckValidWave = &CheckValidWave;
  SonvaraPlaySound = &PlaySound;
  SonvaraCacheSound = &CacheSound;
  SonvaraHandle = kBuiltInHandle;
}

void LoadSonvara(const std::string&) {
  // With no argument the const char* overload is chosen, through its default; the folder is
  // dropped.
  LoadSonvara();
}

void FreeSonvara() {
  // An empty setup also drops the device. Unless SetupSonvara runs again, the next Create falls
  // back to the silent sink.
  Library().Setup({});
  // The entry pointers stay bound, so a late call still reaches the library and finds no mixer.
  SonvaraHandle = 0;
}

void SetupSonvara(TSonvaraSetup setup) {
  Library().Setup(std::move(setup));
}

IAudioDevice* SonvaraDevice() {
  // Borrowed: the pointer dangles after the next SetupSonvara or FreeSonvara, so it should be
  // fetched anew rather than stored.
  return Library().Device();
}

}  // namespace qw
