// The player's entry point: the program body.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameMain.h"

namespace {

// The folder of the program file, the game folder when no --game names another.
std::string ProgramFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    self = std::filesystem::absolute(argv0 != nullptr ? argv0 : "", error);
  }
  return self.parent_path().string() + "/";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return qw::RunPlayer(arguments, ProgramFolder(argc > 0 ? argv[0] : nullptr));
}
