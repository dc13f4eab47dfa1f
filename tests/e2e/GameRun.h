// Runs the real qwgame as a child process on a game folder built by our own code, and reads back what
// it leaves: exit code, standard output and error, captures, the audio log and the state dump.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "SampleGame.h"
#include "media/TavlenBmp.h"
#include "media/TavlenPng.h"
#include "support/TempFolder.h"

namespace qw::test {

struct TGameRunResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
  std::string Dump;
  std::string AudioLog;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// A scratch folder with a user configuration of its own, so no run touches the real one.
class TGameRunner {
 public:
  TGameRunner() {
    std::filesystem::create_directories(Root() + "/config");
    std::filesystem::create_directories(Root() + "/captures");
  }

  const std::string& Root() const { return FTemp.Path(); }
  std::string Captures() const { return Root() + "/captures"; }

  // The sample game in Root()/name, with the ini that names it a full package.
  std::string WriteSampleGame(const std::string& name = "game") {
    const std::string folder = Root() + "/" + name;
    sample::WriteSampleGame(folder);
    WriteWholeFile(folder + "/QWGAME.ini", "[QWGAME]\r\nGameTitle=Sample Quest\r\nFullPackageFlag=1\r\n");
    return folder;
  }

  // qwgame with these arguments (each passed as one word); keys, when not empty, go to --keys.
  TGameRunResult Run(const std::vector<std::string>& arguments, const std::string& keys = "") {
    std::string command = "XDG_CONFIG_HOME=" + ShellQuoted(Root() + "/config") + " " + ShellQuoted(QW_QWGAME);
    if (!keys.empty()) {
      WriteWholeFile(Root() + "/keys.txt", keys);
      command += " --keys " + ShellQuoted(Root() + "/keys.txt");
    }
    for (const std::string& argument : arguments) {
      command += " " + ShellQuoted(argument);
    }
    command += " >" + ShellQuoted(Root() + "/out.txt") + " 2>" + ShellQuoted(Root() + "/err.txt");
    TGameRunResult result;
    const int status = std::system(command.c_str());
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadWholeFile(Root() + "/out.txt");
    result.Err = ReadWholeFile(Root() + "/err.txt");
    result.Dump = ReadWholeFile(Root() + "/dump.txt");
    result.AudioLog = ReadWholeFile(Root() + "/audio.txt");
    std::filesystem::remove(Root() + "/dump.txt");
    std::filesystem::remove(Root() + "/audio.txt");
    return result;
  }

  // A headless run on the game, with the state dump and the audio log, capturing the frames given.
  TGameRunResult RunHeadless(const std::string& game, int64_t frames, const std::vector<int64_t>& captures,
                             const std::vector<std::string>& gameArguments, const std::string& keys = "") {
    std::vector<std::string> arguments{"--game",
                                       game,
                                       "--headless",
                                       "--frames",
                                       std::to_string(frames),
                                       "--state-dump",
                                       Root() + "/dump.txt",
                                       "--audio-log",
                                       Root() + "/audio.txt",
                                       "--seed",
                                       "1"};
    if (!captures.empty()) {
      std::string list;
      for (const int64_t frame : captures) {
        list += (list.empty() ? "" : ",") + std::to_string(frame);
      }
      arguments.insert(arguments.end(), {"--capture", Captures(), "--capture-at", list});
    }
    arguments.insert(arguments.end(), gameArguments.begin(), gameArguments.end());
    return Run(arguments, keys);
  }

  std::string CapturePath(int64_t frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(frame));
    return Captures() + name;
  }

 private:
  TTempFolder FTemp;
};

// The value of "key value" in the state dump, or -1.
inline int64_t DumpValue(const std::string& dump, const std::string& key) {
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(key + " ", 0) == 0) {
      return std::stoll(line.substr(key.size() + 1));
    }
  }
  return -1;
}

// The 24-bit pixel (blue, green, red) of a capture.
struct TCapturePixel {
  uint8_t Blue = 0, Green = 0, Red = 0;
  bool operator==(const TCapturePixel&) const = default;
};

inline TCapturePixel PixelAt(const TBitmap& picture, int32_t x, int32_t y) {
  const uint8_t* p = picture.ScanLine(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

// Whether two picture files show the same pixels.
inline ::testing::AssertionResult SamePicture(const std::string& path, const std::string& goldenPath) {
  TBitmap picture;
  TBitmap golden;
  try {
    LoadPngFile(picture, path);
  } catch (const std::exception& error) {
    return ::testing::AssertionFailure() << path << ": " << error.what();
  }
  if (std::getenv("QW_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(path, goldenPath, std::filesystem::copy_options::overwrite_existing);
  }
  LoadPngFile(golden, goldenPath);
  if (golden.Width() != picture.Width() || golden.Height() != picture.Height() ||
      golden.PixelFormat() != picture.PixelFormat()) {
    return ::testing::AssertionFailure() << path << " and " << goldenPath << " differ in size or format";
  }
  int32_t rows = 0;
  for (int32_t y = 0; y < golden.Height(); ++y) {
    rows += std::memcmp(golden.ScanLine(y), picture.ScanLine(y), static_cast<size_t>(golden.RowBytes())) != 0;
  }
  if (rows != 0) {
    return ::testing::AssertionFailure() << rows << " rows of " << path << " differ from " << goldenPath;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qw::test
