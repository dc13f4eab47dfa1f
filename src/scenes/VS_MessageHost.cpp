#include "scenes/VS_MessageHost.h"

namespace qw {

void TVekMessageWindowHost::Open() {
  FWindow.Open();
  FResult.Reset();
}

void TVekMessageWindowHost::OpenForBattle() {
  FWindow.OpenForBattle();
  FResult.Reset();
}

void TVekMessageWindowHost::SetResult(const TScriptResultHandle& result) {
  FResult = result;
  // The handle checks that the script's frame still exists before it writes.
  FWindow.ResultPtr = [handle = result](uint8_t index) { handle.Write(index); };
}

void TVekMessageWindowHost::SetNumberInput(int32_t digits, int32_t variableId) {
  FWindow.NumberDigits = digits;
  FWindow.NumberVariable = variableId;
}

void TVekMessageWindowHost::SetInnCheck(bool innCheck, int32_t price) {
  FWindow.InnCheck = innCheck;
  FWindow.InnPrice = price;
}

}  // namespace qw
