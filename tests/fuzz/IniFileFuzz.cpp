// Feeds arbitrary bytes to the ini reader, reads a few keys, then writes one and reads it back, also
// after the text has been written out and parsed again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::TIniFile ini("");
  ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
  ini.ReadString("QWGAME", "GameTitle", "Untitled");
  ini.ReadBool("QWGAME", "FullPackageFlag", false);
  ini.ReadInteger("", "RuntimePackagePath", 0);
  ini.SectionExists("QWRIGHT");
  ini.WriteString("QWGAME", "FullPackageFlag", "1");
  if (!ini.ReadBool("QWGAME", "FullPackageFlag", false)) {
    std::abort();
  }
  qw::TIniFile again("");
  again.SetText(ini.Text());
  if (again.ReadString("QWGAME", "FullPackageFlag", "") != "1") {
    std::abort();
  }
  return 0;
}
