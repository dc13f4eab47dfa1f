# The audio library's operations, the mixer and the decoders, the synth, the sound card and the silent sink.

target_sources(qw_platform PRIVATE
  src/platform/AudioDevice.h
  src/platform/AudioFile.h src/platform/AudioFile.cpp
  src/platform/AudioMusic.h
  src/platform/AudioVoice.h src/platform/AudioVoice.cpp
  src/platform/AudioMixer.h src/platform/AudioMixer.cpp
  src/platform/WavDecoder.h src/platform/WavDecoder.cpp
  src/platform/MidiFile.h src/platform/MidiFile.cpp
  src/platform/MidiSynth.h src/platform/MidiSynth.cpp
  src/platform/AudioSilentSink.h src/platform/AudioSilentSink.cpp
)
target_sources(qw_headless PRIVATE
  src/platform/headless/AudioSilentSink.h
)
target_sources(qw_sdl PRIVATE
  src/platform/sdl/AudioSdlDevice.h src/platform/sdl/AudioSdlDevice.cpp
)
target_sources(qw_media PRIVATE
  src/media/Sonvara.h src/media/Sonvara.cpp
)

# WAV files in each encoding and a one-bar MIDI file, for these tests and for fixture games.
if(TARGET qwfixture)
  target_sources(qwfixture PRIVATE tests/unit/platform/AudioTestFiles.h tests/unit/platform/AudioTestFiles.cpp)
endif()

if(QW_TESTS)
  qw_add_test(test_media_audio LIBS qwfixture SOURCES
    tests/unit/platform/WavDecoderTest.cpp
    tests/unit/platform/MidiFileTest.cpp
    tests/unit/platform/AudioMixerTest.cpp
    tests/unit/platform/MidiSynthTest.cpp
    tests/unit/platform/AudioSilentSinkTest.cpp
    tests/unit/platform/AudioSdlDeviceTest.cpp
    tests/unit/media/SonvaraTest.cpp
  )
endif()
qw_add_fuzz_target(fuzz_wav_decoder SOURCES tests/fuzz/WavDecoderFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/wav_decoder)
qw_add_fuzz_target(fuzz_midi_file SOURCES tests/fuzz/MidiFileFuzz.cpp
                   CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/midi_file)
if(QW_BENCH)
  qw_add_bench(bench_audio SOURCES bench/AudioBench.cpp)
endif()
