// qwsample OUTDIR: writes the player's own sample game into OUTDIR.
#include <exception>
#include <iostream>

#include "SampleGame.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qwsample OUTDIR\n";
    return 2;
  }
  try {
    qw::sample::WriteSampleGame(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "qwsample: " << error.what() << "\n";
    return 1;
  }
  std::cout << "sample game written to " << argv[1] << "\n";
  return 0;
}
