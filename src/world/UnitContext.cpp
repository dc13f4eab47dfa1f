#include "world/UnitContext.h"

namespace qw {

int32_t CurrentSceneId() {
  return 0;
}
void CopySystemPalette(TTavlenSheet& /*sheet*/) {}
void DrawSystemText(TTavlenSheet& /*sheet*/, int32_t /*x*/, int32_t /*y*/, std::string_view /*text*/,
                    int32_t /*colour*/) {}
bool FieldTeleportAllowed() {
  return false;
}
bool FieldEscapeAllowed() {
  return false;
}

}  // namespace qw
