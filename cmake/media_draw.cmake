# The draw component, input and the display error reports, with the platform's display, input and clock
# interfaces and their SDL and headless back ends.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)

target_sources(qwcore PRIVATE
  src/platform/VirtualKeys.h
  src/platform/Clock.h
  src/platform/Display.h
  src/platform/InputDevices.h
  src/platform/ErrorText.h src/platform/ErrorText.cpp
  src/platform/SystemClock.h src/platform/SystemClock.cpp
  src/platform/Platform.h src/platform/Platform.cpp
  src/platform/sdl/SdlKeyMap.h src/platform/sdl/SdlKeyMap.cpp
  src/platform/sdl/SdlInput.h src/platform/sdl/SdlInput.cpp
  src/platform/sdl/SdlDisplay.h src/platform/sdl/SdlDisplay.cpp
  src/platform/sdl/SdlPlatform.h src/platform/sdl/SdlPlatform.cpp
  src/platform/headless/KeyScript.h src/platform/headless/KeyScript.cpp
  src/platform/headless/PngWriter.h src/platform/headless/PngWriter.cpp
  src/platform/headless/HeadlessPlatform.h src/platform/headless/HeadlessPlatform.cpp
  src/media/DirectDraw.h src/media/DirectDraw.cpp
  src/media/DirectShow.h src/media/DirectShow.cpp
  src/media/TavlenDraw.h src/media/TavlenDraw.cpp
  src/media/MultiInput.h src/media/MultiInput.cpp
)
target_link_libraries(qwcore PUBLIC PkgConfig::SDL2 PkgConfig::ZLIB)
