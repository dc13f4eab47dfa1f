// The player's own sample game: a small, complete game folder written by our own writers. Every byte of it
// (database, map tree, maps, pictures, music and sounds) is generated here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qw::sample {

// The game's title, as its ini file and read-me name it.
inline constexpr const char* kSampleTitle = "Sample Quest";

// An asset of the game folder: its folder and its bare name, as the game's data names it.
struct TSampleAsset {
  std::string Folder;
  std::string Name;
};

// The pictures, music and sounds the sample writes (and its data names).
const std::vector<TSampleAsset>& SamplePictures();
const std::vector<TSampleAsset>& SampleMusic();
const std::vector<TSampleAsset>& SampleSounds();
// The map ids of the sample, in tree order.
inline const std::vector<int32_t> kSampleMapIds = {1, 2};

// Writes the whole game into folder (a real path, made when missing; existing files are replaced).
void WriteSampleGame(const std::string& folder);

// The parts, for the builder itself.
// adjust, when set, changes the filled database before it is written (tests build variants with it).
void WriteSampleDataBase(const std::string& folder, const std::function<void()>& adjust = nullptr);
void WriteSampleMaps(const std::string& folder);
void WriteSamplePictures(const std::string& folder);
void WriteSampleAudio(const std::string& folder);

}  // namespace qw::sample
