// The player's command line: the options of this player, taken out wherever they stand, and the game's
// own arguments in their order (TestPlay or BattleTest, HideTitle, Window, then the battle test's troop,
// formation, condition and terrain).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace qw {

class ECommandLineError : public Exception {
 public:
  using Exception::Exception;
};

struct TCommandLine {
  std::string GameFolder;              // --game DIR; empty: the program's folder
  bool Headless = false;               // --headless
  std::string KeysFile;                // --keys FILE
  int64_t Frames = -1;                 // --frames N; -1: no limit
  std::string CaptureFolder;           // --capture DIR
  std::vector<int64_t> CaptureFrames;  // --capture-at F1,F2,...
  std::optional<uint32_t> Seed;        // --seed N
  std::string AudioLog;                // --audio-log FILE
  std::string StateDump;               // --state-dump FILE
  bool Help = false;                   // --help
  // The game's own arguments: Args[0] is the first (ParamStr(1)).
  std::vector<std::string> Args;

  // The game's argument n, counted from 1; "" when there are fewer.
  std::string Param(size_t n) const { return n >= 1 && n <= Args.size() ? Args[n - 1] : std::string(); }
};

// Raises ECommandLineError with a one-line message for an unknown option, a missing or bad value, or
// options that need --headless without it. "--" ends the options: what follows is the game's.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// A whole decimal number in [lo, hi], nothing else (no sign unless lo < 0, no blanks).
bool ParseStrictInteger(const std::string& text, int64_t lo, int64_t hi, int64_t& value);

extern const char* const kUsage;

}  // namespace qw
