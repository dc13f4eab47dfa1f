// Writes the special-glyph picture: qw_make_exfont OUTPUT.bmp (the committed one is assets/EXFONT.bmp).
#include <fstream>
#include <iostream>

#include "exfont/ExFontBitmap.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qw_make_exfont OUTPUT.bmp\n";
    return 2;
  }
  const std::vector<uint8_t> file = qw::exfont::ExFontBitmapFile();
  // Binary mode keeps the bytes as they are; text mode on Windows would expand every byte 10.
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Closed before the check, so that a failure while flushing is reported too.
  out.close();
  if (!out) {
    std::cerr << "qw_make_exfont: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
