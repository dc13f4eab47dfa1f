// The real qwgame killed (SIGKILL) while it saves over and over: every slot file left behind is always a
// whole save, old or new, that loads. The game is the sample with an auto-start event on the start map
// that counts its saves in a variable and opens the save scene again and again; the key script picks
// slots 1 to 3 in turn. QW_KILLS sets the number of kills (50 here; `--target kill_long` runs 1,000).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/EventCodes.h"
#include "data/EventScript.h"
#include "e2e/GameFaults.h"
#include "fixtures/EventFixture.h"
#include "support/SaveDataGuard.h"
#include "world/SaveData.h"
#include "world/VGD_System.h"

extern char** environ;

namespace qw::test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kSaveCounter = 5;  // the variable the event counts its saves in

// After New Game: forever add 1 to the counter and open the save scene.
void AddSaveLoop(const std::string& game) {
  EditMap(game, 1, [](TVekMap& map) {
    TVekEventItem& event = fixture::AddEvent(*map.Events, 90, "Saver", 0, 0);
    fixture::AddPage(event, 1, "", ptAutoStart,
                     {{ecLabel, 0, "", {1}},
                      {ecControlVariables, 0, "", {0, kSaveCounter, kSaveCounter, 1, 0, 1}},
                      {ecCallSaveScene, 0, ""},
                      {ecJumpToLabel, 0, "", {1}}});
  });
}

// New Game at frame 200, then every 4 frames a move of the slot cursor or the decision key, for a long
// while: down, down, up twice (slots 2, 3, 1 when each lands in the scene).
std::string SaveKeys() {
  std::string keys = "200 ENTER\n";
  for (int32_t k = 0; k < 20000; ++k) {
    const int32_t frame = 300 + 4 * k;
    // The cursor moves on a key held for a frame; the decision key acts on its press.
    const char* const moves[] = {"DOWN", "ENTER", "DOWN", "ENTER", "UP", "UP", "ENTER"};
    const std::string key = moves[k % 7];
    keys += std::to_string(frame) + " +" + key + "\n" + std::to_string(frame + 1) + " -" + key + "\n";
  }
  return keys;
}

pid_t Start(const std::string& root, const std::string& game) {
  const std::vector<std::string> words{QW_QWGAME, "--game", game, "--headless", "--keys", root + "/keys.txt"};
  std::vector<char*> argv;
  for (const std::string& word : words) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (root + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0600);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, QW_QWGAME, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// The slot files of the game folder (the saves go there, as it is writable).
std::vector<std::string> SlotFiles(const std::string& game) {
  std::vector<std::string> slots;
  for (int32_t slot = 1; slot <= 15; ++slot) {
    char name[32];
    std::snprintf(name, sizeof name, SaveFileNameFormat, slot);
    if (fs::exists(game + "/" + name)) {
      slots.push_back(game + "/" + name);
    }
  }
  return slots;
}

int32_t Kills() {
  const char* text = std::getenv("QW_KILLS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 50;
}

TEST(KillWhileSaving, EverySlotIsAlwaysAWholeSaveThatLoads) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  AddSaveLoop(game);
  WriteWholeFile(runner.Root() + "/keys.txt", SaveKeys());
  setenv("XDG_CONFIG_HOME", (runner.Root() + "/config").c_str(), 1);
  fs::create_directories(runner.Root() + "/config");

  TUserFoldersGuard users(runner.Root());
  TGameFolderEdit folder(game);
  TDataBaseGuard dataBase;
  dataBase.DataBase().Load();
  TSaveDataGuard saveData;
  // A loaded save sets up its map as the player does: the published map tree and map.
  TVekMapTree tree;
  tree.Load();
  TVekMap map(0);
  TVekMapTree* const savedTree = VekMapTree;
  TVekMap* const savedMap = VekMap;
  VekMapTree = &tree;
  VekMap = &map;
  struct TRestore {
    std::function<void()> Undo;
    ~TRestore() { Undo(); }
  } restore{[&] {
    VekMapTree = savedTree;
    VekMap = savedMap;
  }};

  std::mt19937 random(20261219);
  const int32_t kills = Kills();
  int32_t loads = 0;
  int32_t highest = 0;
  for (int32_t round = 0; round < kills; ++round) {
    const pid_t pid = Start(runner.Root(), game);
    ASSERT_GT(pid, 0);
    // Wait for the first save of the run (slot 1 is rewritten on every third save), then a random while.
    const auto started = std::chrono::steady_clock::now();
    const auto stamp = fs::exists(game + "/Save01.vks") ? fs::last_write_time(game + "/Save01.vks")
                                                        : fs::file_time_type::min();
    while ((!fs::exists(game + "/Save01.vks") || fs::last_write_time(game + "/Save01.vks") == stamp) &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400000)(random)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the player ended before the kill\n"
        << ReadWholeFile(runner.Root() + "/err.txt");
    const std::vector<std::string> slots = SlotFiles(game);
    ASSERT_FALSE(slots.empty());
    for (const std::string& slot : slots) {
      try {
        saveData.SaveData().LoadFromFile(slot);
      } catch (const std::exception& error) {
        FAIL() << "kill " << round << ": " << slot << " does not load: " << error.what();
      }
      highest = std::max(highest, VekgSystem->GetVariable(kSaveCounter));
      ++loads;
    }
  }
  EXPECT_EQ(ReadWholeFile(runner.Root() + "/err.txt"), "");
  // The saves went on across the runs: each run starts a new game, so the counter counts one run's saves.
  EXPECT_GT(highest, 1);
  std::printf("%d kills, %d slot files loaded, up to %d saves in one run\n", kills, loads, highest);
}

}  // namespace
}  // namespace qw::test
