// The audio library: music (MIDI and WAV files) and sound effects (WAV files), built into the player.
//
// The game calls it through one entry pointer per operation, bound by LoadSonvara. The library is part
// of the executable, so loading always succeeds and nothing is ever loaded by name from a folder; the
// entries are bound from the start (as if loaded at start-up) and are never nil.
//
// The output is chosen once, by SetupSonvara, before SonvaraCreate: the sound card or the silent sink
// of a headless run (platform/AudioSilentSink.h, whose owner drives its clock and which keeps
// the audio log). All entries are called from the main thread. Every entry is harmless in any state:
// before SonvaraCreate or after SonvaraRelease the operations do nothing and the queries return 0.
// File names are game paths as FindAsset gives them (data/RuntimeData.h), opened through the game's
// file resolver, so nothing outside the game folder and the runtime package folder is ever read; a file
// that cannot be found or read, or is not a MIDI or WAV file we can play, plays nothing (one line on
// standard error).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/MidiSynth.h"

namespace qw {

using TSonvaraProc = void (*)();
using TSonvaraFileProc = void (*)(const char* fileName);
using TSonvaraIntegerProc = void (*)(int32_t value);
using TSonvaraQuery = int32_t (*)();
using TSonvaraFileQuery = int32_t (*)(const char* fileName);
using TSonvaraSoundProc = void (*)(const char* fileName, int32_t volume, int32_t tempo, int32_t balance);

// The library's module handle: non-zero while it is loaded.
extern intptr_t SonvaraHandle;

// Start-up: nothing else runs before it; makes the mixer at the output's sample rate.
extern TSonvaraProc SonvaraCreate;
// Loads the sound font for MIDI music (none found: MIDI music is silent but keeps its time).
extern TSonvaraProc SonvaraInitMidi;
// Opens the output (again after a movie); with no sound card, one line on standard error and silence.
extern TSonvaraProc SonvaraInitWave;
// Closes the output so that a movie can use it; music and sounds wait where they are.
extern TSonvaraProc SonvaraTermWave;
// Closes everything; a second call does nothing.
extern TSonvaraProc SonvaraRelease;
// Starts a MIDI or WAV file from its beginning at full level, over and over; the looped flag clears.
extern TSonvaraFileProc SonvaraPlayMusic;
extern TSonvaraProc SonvaraStopMusic;
// From silence to full level in the milliseconds given.
extern TSonvaraIntegerProc SonvaraFadeInMusic;
// To silence in the milliseconds given, then the music stops (no longer playing).
extern TSonvaraIntegerProc SonvaraFadeOutMusic;
// Percent, 0 to 100; it stays for the music played later.
extern TSonvaraIntegerProc SonvaraSetMusicVolume;
// Tempo percent (10 to 400, 100 unchanged): MIDI plays faster, WAV faster and higher.
extern TSonvaraIntegerProc SonvaraSetMusicSpeed;
// Balance 0 to 100, 50 centre: 0 is the left side only, 100 the right side only.
extern TSonvaraIntegerProc SonvaraSetMusicPanpot;
// Non-zero while music plays (until stopped or faded out).
extern TSonvaraQuery SonvaraGetMusicPlaying;
// Non-zero once the music has started over from its beginning.
extern TSonvaraQuery SonvaraGetMusicLooping;
// The MIDI music's position in ticks of its file; 0 for WAV music or none.
extern TSonvaraQuery SonvaraGetMidiTick;
// One more sound effect with volume (percent), tempo (percent) and balance (0 to 100).
extern TSonvaraSoundProc SonvaraPlaySoundEx;
// Stops every sound effect now playing.
extern TSonvaraProc SonvaraStopSound;
// Keeps a sound decoded for instant playing; reserving a file n times takes n cancels to release it.
extern TSonvaraFileProc SonvaraReserveSound;
extern TSonvaraFileProc SonvaraCancelSound;
// Bound for completeness; the game never calls them.
extern TSonvaraQuery SonvaraGetVersion;
extern TSonvaraProc SonvaraTermMidi;
extern TSonvaraFileQuery SonvaraCheckValidMidi;
extern TSonvaraFileQuery SonvaraCheckValidWave;
extern TSonvaraFileProc SonvaraPlaySound;
extern TSonvaraFileProc SonvaraCacheSound;

// Loads the library when it is not loaded; the folder (nil or empty: the search path) is not used,
// since the library is built in.
void LoadSonvara(const std::string& folder);
void LoadSonvara(const char* folder = nullptr);
// Releases the library and its output (the end of the process, or of a test); LoadSonvara loads it
// again. Call it before the platform's video and input are shut down.
void FreeSonvara();

struct TSonvaraSetup {
  // The output SonvaraInitWave opens, owned by the library until the next setup or FreeSonvara.
  // Nil: a silent sink whose clock nobody moves.
  std::unique_ptr<IAudioDevice> Device;
  // Where SonvaraInitMidi looks for the sound font, in order.
  std::vector<std::string> SoundFonts = SoundFontCandidates();
};

// Chooses the output and the sound font places; releases what the library held (as SonvaraRelease).
// Main thread, before SonvaraCreate.
void SetupSonvara(TSonvaraSetup setup);

// The output chosen by the last SetupSonvara (nullptr before any), for the movie player, which borrows
// it while the library's wave output is released (SonvaraTermWave ... SonvaraInitWave). Main thread.
IAudioDevice* SonvaraDevice();

}  // namespace qw
