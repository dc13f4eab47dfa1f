/*
 * Holds the one installed map host and falls back to a silent one, so the map world can call
 * MapHost() without a null test.
 */
#include "world/MapHost.h"

namespace qw {

namespace {

class TSilentMapHost : public IMapHost {
 public:
  bool IsMessageVisible() const override { return false; }
  bool IsMapInterpreterRunning() const override { return false; }
  int32_t InputDirection() const override { return 0; }
  bool IsDecisionPressed() const override { return false; }
  bool IsCancelPressed() const override { return false; }
  bool IsWalkThroughHeld() const override { return false; }
  void EnterBattle(const TMapBattleRequest& /*request*/) override {}
};

TSilentMapHost SilentHost;
// Not owned: whoever installs a host must put nullptr back before destroying it.
IMapHost* InstalledHost = nullptr;

}  // namespace

IMapHost& MapHost() {
  return InstalledHost != nullptr ? *InstalledHost : SilentHost;
}

void SetMapHost(IMapHost* host) {
  InstalledHost = host;
}

}  // namespace qw
