// Helpers of the fault tests: the real qwgame run under a time limit (a hang is a failure of its own), and
// edits of a written game folder through the player's own readers and our writers.
#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "data/DataBaseObj.h"
#include "data/RuntimeData.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "e2e/GameRun.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/Fixture.h"
#include "fixtures/MapFixture.h"
#include "support/DataBaseGuard.h"

namespace qw::test {

struct TLimitedRun {
  int ExitCode = -1;  // -1 when ended by a signal
  int Signal = 0;
  bool TimedOut = false;
  std::string Err;
};

// qwgame with these arguments under `timeout`, its standard error kept; XDG_CONFIG_HOME points into root.
inline TLimitedRun RunLimited(const std::string& root, const std::vector<std::string>& arguments,
                              int seconds = 60) {
  std::filesystem::create_directories(root + "/config");
  std::string command = "XDG_CONFIG_HOME=" + ShellQuoted(root + "/config") + " timeout -s KILL " +
                        std::to_string(seconds) + " " + ShellQuoted(QW_QWGAME);
  for (const std::string& argument : arguments) {
    command += " " + ShellQuoted(argument);
  }
  command += " >/dev/null 2>" + ShellQuoted(root + "/err.txt");
  TLimitedRun run;
  const int status = std::system(command.c_str());
  if (WIFEXITED(status)) {
    run.ExitCode = WEXITSTATUS(status);
    // timeout itself reports a child killed by its signal as 128 + 9.
    run.TimedOut = run.ExitCode == 128 + SIGKILL;
  } else if (WIFSIGNALED(status)) {
    run.Signal = WTERMSIG(status);
  }
  run.Err = ReadWholeFile(root + "/err.txt");
  return run;
}

// Runs edit with the game folder published as GameFolder, then puts the old one back.
class TGameFolderEdit {
 public:
  explicit TGameFolderEdit(const std::string& game) : FSaved(GameFolder) { GameFolder = game + "/"; }
  ~TGameFolderEdit() { GameFolder = FSaved; }
  TGameFolderEdit(const TGameFolderEdit&) = delete;
  TGameFolderEdit& operator=(const TGameFolderEdit&) = delete;

 private:
  std::string FSaved;
};

// Loads the game's database, lets edit change the published lists, and writes the file again.
inline void EditDataBase(const std::string& game, const std::function<void()>& edit) {
  TGameFolderEdit folder(game);
  TDataBaseGuard guard;
  guard.DataBase().Load();
  edit();
  fixture::WriteBytes(game + "/" + DataBaseFileName, fixture::DataBaseFileBytes(fixture::DataBaseSections()));
}

inline void EditMapTree(const std::string& game, const std::function<void(TVekMapTree&)>& edit) {
  TGameFolderEdit folder(game);
  TVekMapTree tree;
  tree.Load();
  edit(tree);
  fixture::WriteMapTree(game, tree);
}

inline void EditMap(const std::string& game, int32_t id, const std::function<void(TVekMap&)>& edit) {
  TGameFolderEdit folder(game);
  TDataBaseGuard guard;
  guard.DataBase().Load();
  TVekMap map(id);
  map.LoadById(id);
  edit(map);
  fixture::WriteMap(game, map);
}

}  // namespace qw::test
