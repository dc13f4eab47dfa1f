// Runs every file of the corpus folders (or single files) given on the command line through the fuzz
// target once, so that a normal build checks the corpus without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  // A missing or empty corpus would pass as an empty run: it is a failure, as is no corpus at all.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <corpus folder or file>...\n", argv[0]);
    return 2;
  }
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path root(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(root, error)) {
      int found = 0;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
          RunFile(entry.path());
          ++found;
        }
      }
      if (found == 0) {
        std::fprintf(stderr, "corpus folder %s holds no inputs\n", argv[i]);
        return 1;
      }
      runs += found;
    } else if (std::filesystem::is_regular_file(root, error)) {
      RunFile(root);
      ++runs;
    } else {
      std::fprintf(stderr, "corpus %s is missing\n", argv[i]);
      return 1;
    }
  }
  // The empty input is always part of the corpus.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("%d corpus inputs ran\n", runs + 1);
  return 0;
}
