// The system record of the database and the music and sound settings that many records nest.
#pragma once

#include <string>

#include "data/Catalog.h"

namespace qw {

// A music setting: a file of folder "Music" without its extension, or "(OFF)" for silence.
class TVekMusic : public TCatalogBaseItem {
 public:
  TVekMusic() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Copies the fields of another music setting; a source of another class changes nothing.
  void Assign(const TCatalogBaseItem& source) override;
  bool Equals(const TVekMusic& other) const;

  std::string Name;
  int32_t FadeIn = 0;  // milliseconds
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;  // 0 to 100, 50 is the centre
};

// A sound setting: a file of folder "Sound" without its extension, or "(OFF)".
class TVekSound : public TCatalogBaseItem {
 public:
  TVekSound() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Copies the fields of another sound setting; a source of another class changes nothing.
  void Assign(const TCatalogBaseItem& source) override;
  bool Equals(const TVekSound& other) const;

  std::string Name;
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;
};

// The name that stands for silence.
inline constexpr const char* kSoundOff = "(OFF)";

}  // namespace qw
