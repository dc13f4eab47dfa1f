/*
 * Turns a snapshot of the game state into text and saves it. The snapshot is written exactly as
 * given, without sorting or filtering, so whoever fills it decides the order and leaves out zero
 * entries.
 */
#include "app/StateDump.h"

#include "platform/Streams.h"

namespace qw {

std::string FormatStateDump(const TStateDumpSource& s) {
  std::string out;
  auto line = [&](const std::string& text) { out += text + "\n"; };
  // Takes 64 bits so that the frame count and the 32-bit values share one conversion.
  auto n = [](int64_t v) { return std::to_string(v); };
  line("scene " + n(s.SceneId));
  line("frame " + n(s.FrameCount));
  line("map " + n(s.MapId) + " " + n(s.X) + " " + n(s.Y));
  // An empty party still gives the bare line "party".
  std::string party = "party";
  for (const int32_t id : s.Party) {
    party += " " + n(id);
  }
  line(party);
  line("gold " + n(s.Gold));
  for (const auto& [id, count] : s.Items) {
    line("item " + n(id) + " " + n(count));
  }
  for (const int32_t id : s.SwitchesOn) {
    line("switch " + n(id) + " on");
  }
  for (const auto& [id, value] : s.Variables) {
    line("variable " + n(id) + " " + n(value));
  }
  for (const TStateDumpHero& hero : s.Heroes) {
    line("hero " + n(hero.Id) + " level " + n(hero.Level) + " hp " + n(hero.Hp) + " sp " + n(hero.Sp) +
         " exp " + n(hero.Exp));
  }
  // A second pass puts the equipment after all hero lines: heroes 1 and 2 give hero 1, hero 2,
  // equip 1, equip 2.
  for (const TStateDumpHero& hero : s.Heroes) {
    std::string slots = "equip " + n(hero.Id);
    for (const int32_t itemId : hero.Equipment) {
      slots += " " + n(itemId);
    }
    line(slots);
  }
  return out;
}

void WriteStateDumpFile(const std::string& path, const TStateDumpSource& source) {
  const std::string text = FormatStateDump(source);
  TMemoryStream stream;
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  stream.SaveToFile(path);
}

}  // namespace qw
