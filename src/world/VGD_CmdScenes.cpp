// Commands that open scenes (battle, shop, inn, name entry, save, menu, game over, title), with their result
// cases. A result comes back through the branch byte at the command's indent in the calling frame.
#include <string>

#include "data/VD_Ground.h"
#include "data/VD_Vocabulary.h"
#include "media/Sonvara.h"
#include "world/ScriptCommandArgs.h"
#include "world/ScriptHost.h"
#include "world/ScriptMapWorld.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

// The backdrop picture of a terrain (the missing-terrain message when there is none).
std::string TerrainBackdrop(int32_t terrainId) {
  if (VekGround == nullptr) {
    RaiseMessage(SMissingTerrain);
  }
  return VekGround->GetById(terrainId).BackdropName;
}

// The scene the script leaves for.
void SwitchScene(TSceneId scene) {
  if (VekgSystem != nullptr) {
    VekgSystem->SceneId = scene;
  }
}

}  // namespace

void TVekgBaseScripter::CmdStartBattle(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  TScriptBattleRequest request;
  request.Condition = line.ArgCount > 6 ? line.GetArg(6) : 0;
  const int32_t formation = line.ArgCount > 7 ? line.GetArg(7) : 1;
  const int32_t terrain = line.ArgCount > 7 ? line.GetArg(8) : 1;
  switch (line.GetArg(0)) {
    case 0:
      request.TroopId = line.GetArg(1);
      break;
    case 1:
      request.TroopId = WorldGetVariable(line.GetArg(1));
      break;
    default:
      request.TroopId = 0;
      break;
  }
  switch (line.GetArg(2)) {
    case 0:
      if (!VekgSystem->BattleBackName.empty()) {
        request.BackdropName = VekgSystem->BattleBackName;
        request.TerrainId = 0;
      } else {
        const int32_t under = WorldPartyTerrainId();
        request.BackdropName = TerrainBackdrop(under);
        request.TerrainId = under;
      }
      break;
    case 1:
      request.BackdropName = line.Text;
      request.SetsFormation = true;
      request.Formation = formation;
      request.TerrainId = 0;
      break;
    case 2:
      request.BackdropName = TerrainBackdrop(terrain);
      request.TerrainId = terrain;
      break;
    default:
      request.SetsBackdrop = false;
      break;
  }
  request.EscapeAllowed = line.GetArg(3) > 0;
  request.DefeatHandled = line.GetArg(4) > 0;
  request.FirstStrike = static_cast<uint8_t>(line.GetArg(5));
  frame.GrowForIndent(line.Indent);
  request.Result = TScriptResultHandle(frame, line.Indent);
  EndIfEscaped = line.GetArg(3) == 1 ? 1 : 0;
  Scenes().EnterBattle(request);
}

void TVekgBaseScripter::CmdVictoryCase(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 0);
}

void TVekgBaseScripter::CmdEscapeCase(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 1);
}

void TVekgBaseScripter::CmdDefeatCase(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 2);
}

void TVekgBaseScripter::CmdOpenShop(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  VekgSystem->FaceInMessage = 1;
  TScriptShopRequest request;
  request.ShopKind = line.GetArg(0);
  request.MessageSet = line.GetArg(1);
  frame.GrowForIndent(line.Indent);
  request.Traded = TScriptResultHandle(frame, line.Indent);
  for (int32_t i = 4; i < line.ArgCount; ++i) {
    request.Goods.push_back(line.GetArg(i));
  }
  MessageWindow().Hide();
  SwitchScene(scShop);
  Scenes().OpenShop(request);
}

void TVekgBaseScripter::CmdShopTradedCase(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 0);
}

void TVekgBaseScripter::CmdShopNoTradeCase(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 1);
}

void TVekgBaseScripter::CmdShowInn(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  IMessageWindow& window = MessageWindow();
  // The offer is a message: like the other message commands it waits for the window, so that a parallel
  // event cannot open it over another's message. The line runs again next frame.
  if (window.Visible() && !(window.CloseStep() > 0 && window.AlreadyOpen())) {
    frame.LineIndex -= 1;
    WaitFrames = 1;
    return;
  }
  const int32_t price = line.GetArg(1);
  frame.GrowForIndent(line.Indent);
  const TScriptResultHandle result(frame, line.Indent);
  if (price <= 0) {
    // No message: the next step settles the stay at once, at no cost.
    window.SetInnCheck(true, 0);
    window.SetResult(result);
    result.Write(0);
    return;
  }
  VekgSystem->FaceInMessage = 1;
  window.Open();
  const TVekVocabularyInn* inn = VekVocabulary != nullptr ? VekVocabulary->GetInn(line.GetArg(0)) : nullptr;
  if (inn == nullptr && VekVocabulary != nullptr) {
    inn = VekVocabulary->GetInn(0);
  }
  const TVekVocabularyInn empty;
  const TVekVocabularyInn& texts = inn != nullptr ? *inn : empty;
  const std::string currency = VekVocabulary != nullptr ? VekVocabulary->Term(vtCurrency) : std::string();
  // "\$" opens the gold window; the byte 1 is the narrow space.
  window.AddLine("\\$" + texts.Greeting + "\001" + std::to_string(price) + currency + texts.AfterPrice);
  if (!texts.Question.empty()) {
    window.AddLine(texts.Question);
  }
  const bool affordable = VekgPartyInfo == nullptr || VekgPartyInfo->Gold >= price;
  window.AddChoice((affordable ? "\\C[0]" : "\\C[3]") + texts.StayChoice);
  window.AddChoice("\\C[0]" + texts.CancelChoice);
  window.SetCancelChoice(2);
  window.SetInnCheck(true, price);
  WaitMessage = 1;
  window.SetResult(result);
}

void TVekgBaseScripter::CmdInnStayCase(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 0);
}

void TVekgBaseScripter::CmdInnNoStayCase(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 1);
}

void TVekgBaseScripter::CmdEnterHeroName(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  MessageWindow().Hide();
  SwitchScene(scName);
  Scenes().OpenNameEntry(line.GetArg(0), line.GetArg(1), line.GetArg(2) != 0);
}

void TVekgBaseScripter::CmdCallSaveScene(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  SwitchScene(scSaveFile);
  Scenes().OpenSaveScene();
}

void TVekgBaseScripter::CmdCallMenuScene(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  SwitchScene(scMenu);
  Scenes().OpenMenu();
}

void TVekgBaseScripter::CmdGameOver(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  VekgSystem->PlayMusic(VekgSystem->GetGameOverMusic(), false);
  // The scene now running (the battle or the field) fades out.
  Scenes().FadeOut(3);
  SwitchScene(scGameOver);
  Scenes().GameOver();
}

void TVekgBaseScripter::CmdReturnToTitle(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  SonvaraStopMusic();
  SonvaraStopSound();
  Scenes().ReturnToTitle();
}

}  // namespace qw
