// Writes the seed corpus of the actor-lists fuzz target: one file per list built by the fixtures.
// Usage: make_actor_lists_corpus <folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures/ActorsFixture.h"
#include "fixtures/Fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  using namespace qw;
  std::filesystem::create_directories(argv[1]);
  const std::string folder = std::string(argv[1]) + "/";
  TVekItem items;
  fixture::FillItems(items);
  fixture::WriteBytes(folder + "items", fixture::ListBytes(items));
  TVekSkill skills;
  fixture::FillSkills(skills);
  fixture::WriteBytes(folder + "skills", fixture::ListBytes(skills));
  TVekPlayer heroes;
  fixture::FillHeroes(heroes);
  fixture::WriteBytes(folder + "heroes", fixture::ListBytes(heroes));
  TVekJob jobs;
  fixture::FillJobs(jobs);
  fixture::WriteBytes(folder + "jobs", fixture::ListBytes(jobs));
  TVekAnimation2 sets;
  fixture::FillAnimation2(sets);
  fixture::WriteBytes(folder + "battler_animations", fixture::ListBytes(sets));
  TVekMonster monsters;
  fixture::FillMonsters(monsters);
  fixture::WriteBytes(folder + "monsters", fixture::ListBytes(monsters));
  TVekBattle battle;
  fixture::FillBattle(battle);
  fixture::WriteBytes(folder + "battle", fixture::RecordBytes(battle));
  return 0;
}
