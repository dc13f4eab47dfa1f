#include "data/VD_System.h"

namespace qw {

// TVekMusic

void TVekMusic::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, false);
      break;
    case 2:
      d.SetInteger(&FadeIn, 0);
      break;
    case 3:
      d.SetInteger(&Volume, 100);
      break;
    case 4:
      d.SetInteger(&Tempo, 100);
      break;
    case 5:
      d.SetInteger(&Balance, 50);
      break;
  }
}

void TVekMusic::SetDefaults() {
  Name = kSoundOff;
  FadeIn = 0;
  Volume = 100;
  Tempo = 100;
  Balance = 50;
}

void TVekMusic::Assign(const TCatalogBaseItem& source) {
  if (const auto* music = dynamic_cast<const TVekMusic*>(&source)) {
    Name = music->Name;
    FadeIn = music->FadeIn;
    Volume = music->Volume;
    Tempo = music->Tempo;
    Balance = music->Balance;
  }
}

bool TVekMusic::Equals(const TVekMusic& other) const {
  return Name == other.Name && FadeIn == other.FadeIn && Volume == other.Volume && Tempo == other.Tempo &&
         Balance == other.Balance;
}

// TVekSound

void TVekSound::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, false);
      break;
    case 3:
      d.SetInteger(&Volume, 100);
      break;
    case 4:
      d.SetInteger(&Tempo, 100);
      break;
    case 5:
      d.SetInteger(&Balance, 50);
      break;
  }
}

void TVekSound::SetDefaults() {
  Name = kSoundOff;
  Volume = 100;
  Tempo = 100;
  Balance = 50;
}

void TVekSound::Assign(const TCatalogBaseItem& source) {
  if (const auto* sound = dynamic_cast<const TVekSound*>(&source)) {
    Name = sound->Name;
    Volume = sound->Volume;
    Tempo = sound->Tempo;
    Balance = sound->Balance;
  }
}

bool TVekSound::Equals(const TVekSound& other) const {
  return Name == other.Name && Volume == other.Volume && Tempo == other.Tempo && Balance == other.Balance;
}

}  // namespace qw
