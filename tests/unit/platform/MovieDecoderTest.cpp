/*
 * Encodes short clips into a temporary folder, decodes them again and compares pictures, sound and
 * times with what the clip was made from. The parameterised tests run once for each container.
 * PlayToEnd drives a decoder as a player would: pictures and sound are advanced to the same clock
 * value before Finished is asked. The other tests cover opening, where each refusal has to report
 * the right kind of failure, and the limits on time, size and row width.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixtures/MovieFixture.h"
#include "platform/MovieDecoder.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

struct TRgb {
  int R, G, B;
};

TRgb Unpack(uint16_t pixel) {
  // A pixel holds five bits of red, six of green and five of blue, each stretched to 0..255. For
  // 0xF800 red is 31 * 255 / 31 = 255 and the others are 0.
  return {(pixel >> 11) * 255 / 31, ((pixel >> 5) & 63) * 255 / 63, (pixel & 31) * 255 / 31};
}

// Lossy coding and scaling leave the colours near, not at, what was encoded.
bool Near(uint16_t pixel, int r, int g, int b) {
  const TRgb c = Unpack(pixel);
  return std::abs(c.R - r) < 40 && std::abs(c.G - g) < 40 && std::abs(c.B - b) < 40;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class MovieDecoderTest : public ::testing::TestWithParam<const char*> {
 protected:
  std::string Clip(fixture::TMovieClip clip, const std::string& name = "clip") {
    // The test parameter replaces whatever container the caller has set.
    clip.Container = GetParam();
    const std::string path = FFolder.Path() + "/" + name + (clip.Container == "avi" ? ".avi" : ".mpg");
    fixture::WriteMovieClip(path, clip);
    return path;
  }

  // Plays the movie on a 10 ms clock until it is finished; the bound keeps a fault from hanging the test.
  static int64_t PlayToEnd(TMovieDecoder& decoder, std::vector<float>* sound = nullptr) {
    std::vector<float> ignored;
    // Returns the first clock value, in steps of 10 ms, at which the decoder is finished, or -1
    // after a minute. DecodeAudio adds to the vector, so at the end a caller's vector holds the
    // sound of the whole movie.
    for (int64_t ms = 0; ms < 60000; ms += 10) {
      decoder.AdvanceVideo(ms);
      decoder.DecodeAudio(ms, sound != nullptr ? *sound : ignored);
      if (decoder.Finished(ms)) {
        return ms;
      }
    }
    return -1;
  }

  test::TTempFolder FFolder;
};

TEST_P(MovieDecoderTest, ReadsTheClipsSizeAndRate) {
  auto decoder = TMovieDecoder::OpenFile(Clip({}));
  EXPECT_TRUE(decoder->HasVideo());
  EXPECT_FALSE(decoder->HasAudio());
  EXPECT_EQ(decoder->Width(), 64);
  EXPECT_EQ(decoder->Height(), 48);
  EXPECT_NEAR(decoder->FrameRate(), 25.0, 0.01);
}

TEST_P(MovieDecoderTest, ShowsEachPictureAtItsTime) {
  auto decoder = TMovieDecoder::OpenFile(Clip({}));
  std::vector<uint16_t> pixels(32 * 24);
  EXPECT_FALSE(decoder->HasFrame());
  // AdvanceVideo tells whether a new picture has become current. At 25 pictures a second each
  // lasts 40 ms, so 0 and 40 bring one and 39 does not.
  EXPECT_TRUE(decoder->AdvanceVideo(0));
  // The last argument is the distance between rows in bytes: 32 pixels of two bytes are 64.
  decoder->ScaleFrame(pixels.data(), 32, 24, 64);
  EXPECT_TRUE(Near(pixels[0], 255, 255, 255)) << "the square starts at the left";
  // The bottom right corner, which shows the background while the square is at the left.
  EXPECT_TRUE(Near(pixels[31 + 23 * 32], 0, 200, 0));
  EXPECT_FALSE(decoder->AdvanceVideo(39)) << "the second picture is due at 40 ms";
  EXPECT_TRUE(decoder->AdvanceVideo(40));
  // Skips many pictures in one call: 600 ms is picture 15, counted from 0, and so in the second
  // half of the 25.
  EXPECT_TRUE(decoder->AdvanceVideo(600));
  decoder->ScaleFrame(pixels.data(), 32, 24, 64);
  EXPECT_TRUE(Near(pixels[31 + 23 * 32], 0, 0, 200)) << "the late colour from the middle on";
  EXPECT_FALSE(decoder->AdvanceVideo(100)) << "time never goes back";
}

TEST_P(MovieDecoderTest, EndsAfterTheLastPicture) {
  auto decoder = TMovieDecoder::OpenFile(Clip({}));
  const int64_t end = PlayToEnd(*decoder);
  // The last of the 25 pictures comes at 960 ms and stays for its 40 ms.
  EXPECT_EQ(end, 1000);
  EXPECT_TRUE(decoder->VideoEnded());
  // A movie without sound counts its sound as ended, so it does not hold up the finish.
  EXPECT_TRUE(decoder->AudioEnded());
}

TEST_P(MovieDecoderTest, DecodesTheSoundAtTheDevicesRate) {
  fixture::TMovieClip clip;
  clip.Audio = true;
  clip.AudioRate = 22050;
  // The clip's rate differs from the requested one, so the sound has to be converted. Unconverted,
  // one second would give about 22050 frames, far outside the 10 percent allowed around 48000.
  auto decoder = TMovieDecoder::OpenFile(Clip(clip), {.AudioRate = 48000});
  ASSERT_TRUE(decoder->HasAudio());
  std::vector<float> sound;
  const int64_t end = PlayToEnd(*decoder, &sound);
  // Sound may run on a little after the last picture, hence a range instead of exactly 1000.
  EXPECT_GE(end, 1000);
  EXPECT_LT(end, 1200);
  const auto frames = static_cast<int64_t>(sound.size() / 2);
  EXPECT_NEAR(static_cast<double>(frames), 48000.0, 48000.0 * 0.1);
  float peak = 0;
  for (float sample : sound) {
    peak = std::max(peak, std::abs(sample));
  }
  EXPECT_GT(peak, 0.1f);
  EXPECT_LE(peak, 1.0f);
}

TEST_P(MovieDecoderTest, NoSoundIsDecodedWithoutARate) {
  fixture::TMovieClip clip;
  clip.Audio = true;
  // No AudioRate is given, so the track is left out although the clip has one, and the end comes
  // with the pictures.
  auto decoder = TMovieDecoder::OpenFile(Clip(clip));
  EXPECT_FALSE(decoder->HasAudio());
  EXPECT_EQ(PlayToEnd(*decoder), 1000);
}

TEST_P(MovieDecoderTest, ACutFileEndsWhereItIsCut) {
  fixture::TMovieClip clip;
  clip.Audio = true;
  const std::string path = Clip(clip);
  std::vector<uint8_t> bytes = ReadAll(path);
  for (const size_t keep : {bytes.size() / 2, bytes.size() / 5}) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(keep));
    // Both outcomes are right: a shorter movie that ends, or a format failure when too little is
    // left to open it. A PlayToEnd result of -1 would mean that the decoder waits for data that
    // never comes.
    try {
      auto decoder = TMovieDecoder::OpenMemory(cut, {.AudioRate = 44100});
      const int64_t end = PlayToEnd(*decoder);
      EXPECT_GE(end, 0) << "a cut file ends";
      EXPECT_LE(end, 1100);
    } catch (const EMovieError& e) {
      EXPECT_EQ(e.Failure(), mfFormat) << e.what();
    }
  }
}

TEST_P(MovieDecoderTest, DamagedPacketsEndOrSkipButNeverHang) {
  fixture::TMovieClip clip;
  clip.Audio = true;
  std::vector<uint8_t> bytes = ReadAll(Clip(clip));
  // Overwrite everything after the headers with a repeating pattern, then every 7th byte.
  for (int variant = 0; variant < 2; ++variant) {
    std::vector<uint8_t> damaged = bytes;
    // The first eighth of the file is left intact, so the damage lies behind its start.
    for (size_t i = damaged.size() / 8; i < damaged.size(); i += variant == 0 ? 1 : 7) {
      // 131 is odd, so the low byte takes all 256 values before the pattern repeats, in steps of 1
      // as well as of 7.
      damaged[i] = static_cast<uint8_t>(i * 131);
    }
    try {
      auto decoder = TMovieDecoder::OpenMemory(damaged, {.AudioRate = 44100});
      EXPECT_GE(PlayToEnd(*decoder), 0);
    } catch (const EMovieError& e) {
      // The bytes come from memory, so a file failure would be the wrong report; the other kinds
      // are accepted.
      EXPECT_NE(e.Failure(), mfFile);
    }
  }
}

TEST(MovieDecoderSound, SoundThatStartsLaterBeginsWithSilence) {
  test::TTempFolder folder;
  fixture::TMovieClip clip;
  clip.Audio = true;
  clip.AudioDelayMs = 300;
  const std::string path = folder.Path() + "/late.mpg";
  fixture::WriteMovieClip(path, clip);
  // At 10000 frames a second a millisecond is ten frames, or twenty samples, which is how peak()
  // turns times into indices.
  auto decoder = TMovieDecoder::OpenFile(path, {.AudioRate = 10000});
  std::vector<float> sound;
  // A single call has to deliver all sound due by 1000 ms. AdvanceVideo is never called here, so
  // decoding the sound must not depend on it.
  decoder->DecodeAudio(1000, sound);
  ASSERT_GE(sound.size(), 2u * 9000);
  const auto peak = [&](int64_t fromMs, int64_t toMs) {
    float most = 0;
    for (int64_t i = fromMs * 10 * 2; i < toMs * 10 * 2; ++i) {
      most = std::max(most, std::abs(sound[static_cast<size_t>(i)]));
    }
    return most;
  };
  // The sound starts at 300 ms. The 50 ms left out on each side allow for coding that blurs the
  // edge.
  EXPECT_LT(peak(0, 250), 0.01f);
  EXPECT_GT(peak(350, 900), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Containers, MovieDecoderTest, ::testing::Values("mpeg", "avi"));

class MovieDecoderFiles : public ::testing::Test {
 protected:
  // For paths that must not open. If one does, the test is marked as failed and mfUnavailable is
  // returned, which none of the callers expects. A failure also has to carry the library's text.
  static TMovieFailure FailureOf(const std::string& path) {
    try {
      TMovieDecoder::OpenFile(path);
    } catch (const EMovieError& e) {
      EXPECT_FALSE(e.LibraryText().empty());
      return e.Failure();
    }
    ADD_FAILURE() << path << " was opened";
    return mfUnavailable;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = FFolder.Path() + "/" + name;
    WriteAll(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
  }

  test::TTempFolder FFolder;
};

TEST_F(MovieDecoderFiles, AMissingFileIsAFileFailure) {
  EXPECT_EQ(FailureOf(FFolder.Path() + "/none.avi"), mfFile);
  EXPECT_EQ(FailureOf(""), mfFile);
}

TEST_F(MovieDecoderFiles, OnlyRegularFilesAreOpened) {
  EXPECT_EQ(FailureOf(FFolder.Path()), mfFile);
  const std::string fifo = FFolder.Path() + "/pipe.mpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(FailureOf(fifo), mfFile) << "a FIFO is refused without waiting for a writer";
  // The device delivers zeros without end, so reading on until the end would not return.
  EXPECT_EQ(FailureOf("/dev/zero"), mfFile);
}

TEST_F(MovieDecoderFiles, ProtocolNamesAreNeverReached) {
  fixture::TMovieClip clip;
  const std::string a = FFolder.Path() + "/a.mpg";
  fixture::WriteMovieClip(a, clip);
  // FFmpeg takes such prefixes for protocols. The clip named in most of them exists, so following
  // the prefix could open it; mfFile shows that the whole text was taken as a file name.
  const std::vector<std::string> names{"concat:" + a + "|" + a, "file:" + a, "pipe:0",
                                       "subfile:,start,0,end,0,:" + a, "http://localhost/x.mpg"};
  for (const std::string& name : names) {
    EXPECT_EQ(FailureOf(name), mfFile) << name;
  }
}

TEST_F(MovieDecoderFiles, PlaylistsAndOtherFilesInsideAreRefused) {
  // The playlists name a real clip beside them, so following one would open a movie and be noticed
  // in FailureOf.
  fixture::WriteMovieClip(FFolder.Path() + "/inner.mpg", {});
  EXPECT_EQ(FailureOf(Write("list.mpg", "ffconcat version 1.0\nfile 'inner.mpg'\n")), mfFormat);
  EXPECT_EQ(FailureOf(Write("list.avi",
                            "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\ninner.mpg\n#EXT-X-ENDLIST\n")),
            mfFormat);
  EXPECT_EQ(FailureOf(Write("text.avi", "not a movie at all")), mfFormat);
  EXPECT_EQ(FailureOf(Write("empty.mpg", "")), mfFormat);
}

TEST_F(MovieDecoderFiles, AFileFarLargerThanAnyMovieIsRefusedAtOnce) {
  const std::string path = FFolder.Path() + "/huge.mpg";
  fixture::WriteMovieClip(path, {});
  // Five bytes over 2 GiB. The clip at the start is intact, so the size alone is the reason for
  // the refusal.
  std::filesystem::resize_file(path, (2ULL << 30) + 5);  // sparse: takes no room on the disk
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(FailureOf(path), mfFile);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST_F(MovieDecoderFiles, TheProbeOfALargeFileReadsOnlyItsStart) {
  for (const char* container : {"mpeg", "avi"}) {
    const std::string path = FFolder.Path() + "/long." + container;
    fixture::TMovieClip clip;
    clip.Container = container;
    fixture::WriteMovieClip(path, clip);
    std::filesystem::resize_file(path, 900ULL << 20);  // a clip, then 900 MiB of zeros
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<TMovieDecoder> decoder;
    EXPECT_NO_THROW(decoder = TMovieDecoder::OpenFile(path)) << container;
    // After a failed open the pointer is still null, so it is tested before HasVideo is called.
    EXPECT_TRUE(decoder && decoder->HasVideo()) << container;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << container;
  }
}

TEST_F(MovieDecoderFiles, AProbePastItsDeadlineIsRefused) {
  const std::string path = FFolder.Path() + "/clip.mpg";
  fixture::WriteMovieClip(path, {});
  // The same file opens with the default deadline, so the refusal below can only come from the
  // deadline. At -1 it has passed before the probe starts, which spares the test a slow file.
  EXPECT_NO_THROW(TMovieDecoder::OpenFile(path));
  try {
    TMovieDecoder::OpenFile(path, {.ProbeDeadlineMs = -1});
    ADD_FAILURE() << "opened past its deadline";
  } catch (const EMovieError& e) {
    EXPECT_EQ(e.Failure(), mfFormat);
  }
}

TEST(MovieDecoderLibrary, ReadsBothMovieContainers) {
  EXPECT_TRUE(TMovieDecoder::LibraryUsable());
}

TEST(MovieDecoderScale, WritesOnlyTheRowsPixels) {
  test::TTempFolder folder;
  const std::string path = folder.Path() + "/clip.avi";
  fixture::TMovieClip clip;
  clip.Container = "avi";
  fixture::WriteMovieClip(path, clip);
  auto decoder = TMovieDecoder::OpenFile(path);
  // ScaleFrame needs a current picture, and the first one is due at 0.
  decoder->AdvanceVideo(0);
  // 13 pixels a row in rows 20 pixels apart: the rest of each row stays as it was.
  std::vector<uint16_t> pixels(20 * 7, 0x1234);
  // 40 bytes are 20 pixels of two bytes. The odd width of 13 would expose a scaler that writes in
  // fixed groups: it would run into column 13 or leave column 12 at the fill value.
  decoder->ScaleFrame(pixels.data(), 13, 7, 40);
  for (int y = 0; y < 7; ++y) {
    for (int x = 13; x < 20; ++x) {
      ASSERT_EQ(pixels[y * 20 + x], 0x1234) << x << "," << y;
    }
    EXPECT_NE(pixels[y * 20 + 12], 0x1234);
  }
}

}  // namespace
}  // namespace qw
