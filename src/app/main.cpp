// The player's entry point. Until the game shell exists it only explains its command line.
#include <cstdio>

namespace {

const char* const kUsage =
    "usage: qwgame [--game DIR] [--headless] [TestPlay|BattleTest|Normal [HideTitle] [Window] ...]\n"
    "The player of a game folder. The game shell is not built yet: nothing is run.\n";

}  // namespace

int main(int, char**) {
  std::fputs(kUsage, stdout);
  return 0;
}
