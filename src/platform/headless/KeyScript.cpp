/*
 * Turns key script text into press and release events ordered by frame, and comma-separated text
 * into frame numbers. LoadKeyScript reads the whole file into memory and hands it to
 * ParseKeyScript, which splits each line into words and looks up the key names. Frame numbers and
 * the digits inside key names go through one strict decimal reader. The helpers report bad text by
 * returning no value, and the two parsers turn that into an EKeyScriptError that quotes the word.
 */
#include "platform/headless/KeyScript.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/VirtualKeys.h"

namespace qw {

namespace {

constexpr std::pair<const char*, int32_t> kNamedKeys[] = {
    {"UP", vkUp},           {"DOWN", vkDown},         {"LEFT", vkLeft},          {"RIGHT", vkRight},
    {"SPACE", vkSpace},     {"ENTER", vkReturn},      {"RETURN", vkReturn},      {"ESCAPE", vkEscape},
    {"ESC", vkEscape},      {"INSERT", vkInsert},     {"DELETE", vkDelete},      {"HOME", vkHome},
    {"END", vkEnd},         {"PAGEUP", vkPrior},      {"PAGEDOWN", vkNext},      {"TAB", vkTab},
    {"BACKSPACE", vkBack},  {"SHIFT", vkShift},       {"CTRL", vkControl},       {"ALT", vkMenu},
    {"ADD", vkAdd},         {"SUBTRACT", vkSubtract}, {"MULTIPLY", vkMultiply},  {"DIVIDE", vkDivide},
    {"DECIMAL", vkDecimal}, {"MOUSELEFT", vkLButton}, {"MOUSERIGHT", vkRButton},
};

std::string Upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// A decimal number of at most `maxDigits` digits, whole string.
std::optional<int64_t> Number(const std::string& text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) {
    return std::nullopt;
  }
  // The digit limit is also the overflow guard: callers pass at most 12, far inside an int64_t.
  // Signs and spaces are refused, so a frame is never negative.
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// Maps low..high onto codes that start at base. F5 arrives as n = 5, low = 1, base = vkF1 and
// gives vkF1 + 4; for VK names low and base are both 1, so n comes back unchanged.
std::optional<int32_t> InRange(std::optional<int64_t> n, int64_t low, int64_t high, int32_t base) {
  if (!n || *n < low || *n > high) {
    return std::nullopt;
  }
  return static_cast<int32_t>(base + *n - low);
}

}  // namespace

std::optional<int32_t> VirtualKeyByName(const std::string& name) {
  const std::string key = Upper(name);
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
    return vkA + (key[0] - 'A');
  }
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    return vk0 + (key[0] - '0');
  }
  for (const auto& [keyName, code] : kNamedKeys) {
    if (key == keyName) {
      return code;
    }
  }
  // A lone "F" has already returned as a letter, and no name in the table starts with F, so a bad
  // number here can end the search.
  if (key.size() > 1 && key[0] == 'F') {
    return InRange(Number(key.substr(1), 2), 1, 12, vkF1);
  }
  if (key.rfind("NUM", 0) == 0) {
    return InRange(Number(key.substr(3), 1), 0, 9, vkNumpad0);
  }
  if (key.rfind("VK", 0) == 0) {
    return InRange(Number(key.substr(2), 3), 1, vkCount - 1, 1);
  }
  return std::nullopt;
}

std::vector<TKeyEvent> ParseKeyScript(const std::string& text) {
  std::vector<TKeyEvent> events;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    const std::string where = "Key script line " + std::to_string(lineNumber) + ": ";
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) {
      continue;
    }
    const std::optional<int64_t> frame = Number(word, 12);
    if (!frame) {
      throw EKeyScriptError(where + "frame number expected, found \"" + word + "\"");
    }
    bool any = false;
    while (words >> word) {
      any = true;
      const char sign = word[0];
      const std::string name = (sign == '+' || sign == '-') ? word.substr(1) : word;
      const std::optional<int32_t> key = VirtualKeyByName(name);
      if (!key) {
        throw EKeyScriptError(where + "unknown key \"" + name + "\"");
      }
      // The two tests are independent: '+' passes only the first, '-' only the second, and a bare
      // name both, which makes a tap with the press before the release.
      if (sign != '-') {
        events.push_back({*frame, *key, true});
      }
      if (sign != '+') {
        events.push_back({*frame, *key, false});
      }
    }
    if (!any) {
      throw EKeyScriptError(where + "no key after the frame number");
    }
  }
  // The sort must be stable: "400 +ALT ENTER -ALT" has to stay Alt down, Enter down, Enter up, Alt
  // up.
  std::stable_sort(events.begin(), events.end(),
                   [](const TKeyEvent& a, const TKeyEvent& b) { return a.Frame < b.Frame; });
  return events;
}

std::vector<int64_t> ParseFrameList(const std::string& text) {
  std::vector<int64_t> frames;
  size_t start = 0;
  // With <= an empty last item is still read, so "" and "5," throw. For "10,20" start goes 0, 3, 6
  // and the loop ends.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const std::optional<int64_t> frame = Number(item, 12);
    if (!frame) {
      throw EKeyScriptError("Frame number expected, found \"" + item + "\"");
    }
    frames.push_back(*frame);
    start = comma + 1;
  }
  return frames;
}

std::vector<TKeyEvent> LoadKeyScript(const std::string& path) {
  // Binary mode leaves carriage returns in the text; the word reading skips them as white space.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw EFOpenError("Cannot open file \"" + path + "\"");
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseKeyScript(text.str());
}

}  // namespace qw
