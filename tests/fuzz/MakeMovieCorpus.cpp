// Writes the seed corpus of the movie container fuzz target from the clip fixture:
//   make_movie_corpus <corpus folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/MovieFixture.h"

// Writes one three-frame clip silent and with sound, in both containers, then makes two truncated
// seeds from the sound files. The same clip object is changed between writes, so each file
// inherits the earlier settings and the order of the steps matters.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_movie_corpus FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  qw::fixture::TMovieClip clip;
  clip.Width = 16;
  clip.Height = 16;
  clip.Frames = 3;
  clip.Square = 4;
  qw::fixture::WriteMovieClip(folder + "/tiny.mpg", clip);
  clip.Container = "avi";
  qw::fixture::WriteMovieClip(folder + "/tiny.avi", clip);
  clip.Audio = true;
  clip.AudioRate = 8000;
  qw::fixture::WriteMovieClip(folder + "/tiny_sound.avi", clip);
  clip.Container = "mpeg";
  clip.AudioRate = 16000;
  qw::fixture::WriteMovieClip(folder + "/tiny_sound.mpg", clip);
  // The same clips cut short.
  for (const char* name : {"tiny_sound.mpg", "tiny_sound.avi"}) {
    // Reads back files written above, so this loop has to come last.
    std::ifstream in(folder + "/" + name, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(folder + "/cut_" + name, std::ios::binary);
    // Keeps the first two thirds: 900 bytes become 600.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() * 2 / 3));
  }
  return 0;
}
