// Writes the seed corpus of the actor-lists fuzz target: one file per list built by the fixtures.
// Usage: make_actor_lists_corpus <folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures/ActorsFixture.h"
#include "fixtures/Fixture.h"

// Creates the folder if needed, then writes seven seeds, each filled by its own fixture function
// and serialised straight to bytes. With any other argument count it prints the usage and returns
// 2 before touching the disk.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  using namespace qw;
  std::filesystem::create_directories(argv[1]);
  const std::string folder = std::string(argv[1]) + "/";
  fixture::WriteBytes(folder + "items", fixture::FilledListBytes(fixture::FillItems));
  fixture::WriteBytes(folder + "skills", fixture::FilledListBytes(fixture::FillSkills));
  fixture::WriteBytes(folder + "heroes", fixture::FilledListBytes(fixture::FillHeroes));
  fixture::WriteBytes(folder + "jobs", fixture::FilledListBytes(fixture::FillJobs));
  fixture::WriteBytes(folder + "battler_animations", fixture::FilledListBytes(fixture::FillAnimation2));
  fixture::WriteBytes(folder + "monsters", fixture::FilledListBytes(fixture::FillMonsters));
  // The battle settings are one record rather than a list, so their bytes come from the record
  // helper.
  fixture::WriteBytes(folder + "battle", fixture::FilledRecordBytes(fixture::FillBattle));
  return 0;
}
