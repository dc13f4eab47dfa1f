/*
 * Turns the argument list into a TCommandLine, or throws ECommandLineError. ParseCommandLine walks
 * the list once: words that are not options go to Args in their order, and options fetch their
 * values through TOptionReader, which shares the loop's position. Rules that tie options together
 * are checked after the walk, so "--keys FILE --headless" is as good as the other order.
 */
#include "app/CommandLine.h"

#include "platform/headless/KeyScript.h"

namespace qw {

const char* const kUsage =
    "usage: qwgame [--game DIR] [--headless] [--keys FILE] [--frames N] [--capture DIR --capture-at F1,...]\n"
    "              [--seed N] [--audio-log FILE] [--state-dump FILE] [TestPlay|BattleTest|Normal "
    "[HideTitle]\n"
    "              [Window] [TROOP FORMATION CONDITION TERRAIN]]\n";

// Writes value on success alone, so the caller's default survives a failure. With lo below 0,
// "-12" skips the sign, builds 12 and negates it; with lo at 0 the minus fails the digit test.
bool ParseStrictInteger(const std::string& text, int64_t lo, int64_t hi, int64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && text[0] == '-' && lo < 0) {
    negative = true;
    i = 1;
  }
  // Eighteen digits stay below 10^18, which int64_t can hold, so the sum below cannot overflow.
  // Leading zeros count as digits here. An empty text or a lone "-" leaves nothing to read and
  // fails too.
  if (i == text.size() || text.size() - i > 18) {
    return false;
  }
  int64_t result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    result = result * 10 + (text[i] - '0');
  }
  result = negative ? -result : result;
  if (result < lo || result > hi) {
    return false;
  }
  value = result;
  return true;
}

namespace {

struct TOptionReader {
  const std::vector<std::string>& Arguments;
  size_t Position = 0;

  // The value of an option written "--name VALUE" or "--name=VALUE".
  std::string Value(const std::string& name, const std::string& inlineValue, bool hasInline) {
    if (hasInline) {
      return inlineValue;
    }
    if (Position + 1 >= Arguments.size()) {
      throw ECommandLineError(name + " needs a value");
    }
    // Stepping Position here makes the caller's loop pass over the value. The word is taken as it
    // stands, so "--keys --headless" names a key file called "--headless".
    return Arguments[++Position];
  }
};

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  TOptionReader reader{arguments};
  bool optionsEnded = false;
  bool captureAt = false;
  for (; reader.Position < arguments.size(); ++reader.Position) {
    const std::string& argument = arguments[reader.Position];
    // A single dash does not make an option: "-" and "-x" go to the game, as does everything after
    // a bare "--".
    if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      line.Args.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool hasInline = equals != std::string::npos;
    const std::string inlineValue = hasInline ? argument.substr(equals + 1) : std::string();
    auto value = [&] { return reader.Value(name, inlineValue, hasInline); };
    auto noValue = [&] {
      if (hasInline) {
        throw ECommandLineError(name + " takes no value");
      }
    };
    if (name == "--game") {
      line.GameFolder = value();
      if (line.GameFolder.empty()) {
        throw ECommandLineError("--game needs a folder");
      }
    } else if (name == "--headless") {
      noValue();
      line.Headless = true;
    } else if (name == "--help") {
      noValue();
      line.Help = true;
    } else if (name == "--keys") {
      line.KeysFile = value();
    } else if (name == "--frames") {
      const std::string text = value();
      if (!ParseStrictInteger(text, 0, INT64_C(1) << 40, line.Frames)) {
        throw ECommandLineError("--frames needs a whole number of frames, not \"" + text + "\"");
      }
    } else if (name == "--capture") {
      line.CaptureFolder = value();
    } else if (name == "--capture-at") {
      const std::string text = value();
      try {
        // The parser's error is rethrown as ECommandLineError, the type that RunPlayer answers
        // with the usage text and exit code 2.
        line.CaptureFrames = ParseFrameList(text);
      } catch (const Exception& error) {
        throw ECommandLineError("--capture-at: " + error.Message());
      }
      captureAt = true;
    } else if (name == "--seed") {
      const std::string text = value();
      int64_t seed = 0;
      if (!ParseStrictInteger(text, 0, UINT32_MAX, seed)) {
        throw ECommandLineError("--seed needs a number from 0 to 4294967295, not \"" + text + "\"");
      }
      // The range check above keeps the number within 32 bits, so the cast loses nothing.
      line.Seed = static_cast<uint32_t>(seed);
    } else if (name == "--audio-log") {
      line.AudioLog = value();
    } else if (name == "--state-dump") {
      line.StateDump = value();
    } else {
      throw ECommandLineError("unknown option " + name);
    }
  }
  if (!line.Headless) {
    if (!line.KeysFile.empty()) {
      throw ECommandLineError("--keys needs --headless");
    }
    if (!line.CaptureFolder.empty() || captureAt) {
      throw ECommandLineError("--capture needs --headless");
    }
    if (!line.AudioLog.empty()) {
      throw ECommandLineError("--audio-log needs --headless");
    }
  }
  // Both sides must agree: a folder without frames fails, and so do frames without a folder, which
  // includes an empty "--capture=".
  if (captureAt != !line.CaptureFolder.empty()) {
    throw ECommandLineError("--capture and --capture-at go together");
  }
  return line;
}

}  // namespace qw
