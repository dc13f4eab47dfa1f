#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

namespace qw {

TSdlSession::TSdlSession() {
  // Read the user's own screen-saver setting; the draw component switches it off and back itself.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw EDisplayError("SDL_Init", SDL_GetError());
  }
  // A missing joystick system only means no joystick.
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

TSdlSession::~TSdlSession() {
  SDL_Quit();
}

std::unique_ptr<IPlatform> CreateSdlPlatform() {
  return std::make_unique<TSdlPlatform>();
}

}  // namespace qw
