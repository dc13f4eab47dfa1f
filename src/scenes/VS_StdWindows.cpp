#include "scenes/VS_StdWindows.h"

#include <cstdio>

#include "data/VD_Vocabulary.h"
#include "platform/Glyphs.h"
#include "scenes/VS_World.h"

namespace qw {

namespace {

std::string CurrencyWord() {
  return VekVocabulary != nullptr ? VekVocabulary->Term(vtCurrency) : std::string();
}

}  // namespace

void TVekGoldWindow::Refresh() {
  TVekWindow::Refresh();
  if (!IsOpen()) {
    return;
  }
  const std::string currency = CurrencyWord();
  char amount[16];
  std::snprintf(amount, sizeof amount, "%6d", PartyGold());
  const auto wordWidth = static_cast<int32_t>(6 * currency.size());
  DrawText(Width - wordWidth - 44, 8, amount, 0, true);
  DrawText(Width - wordWidth - 8, 8, currency, 1, true);
}

void TVekGoldWindow::Update() {
  const bool wasOpen = IsOpen();
  TVekWindow::Update();
  if (IsOpen() != wasOpen) {
    Refresh();
  }
}

void TVekHelpWindow::SetText(const std::string& text) {
  std::string result = text;
  for (size_t i = 0; i < result.size(); ++i) {
    const auto byte = static_cast<uint8_t>(result[i]);
    if (IsLeadByte(byte)) {
      ++i;  // the trail byte belongs to its character
    } else if (byte == ' ') {
      result[i] = '\x01';
    }
  }
  if (result != Text) {
    Text = result;
    Refresh();
  }
}

void TVekHelpWindow::Refresh() {
  TVekWindow::Refresh();
  DrawText(8, 8, Text, 0, true);
}

void TVekHelpWindow::Hide() {
  Text.clear();
  TVekWindow::Hide();
}

}  // namespace qw
