#include "online/GetData.h"

#include "content/Texts.h"
#include "core/StoredKeys.h"
#include "online/ServerLists.h"
#include "online/Texts.h"
#include "platform/log/Log.h"
#include "platform/net/WebClient.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {

namespace {
// The list never came because the server could not be reached at all. A server that answered
// with something unusable (a status, an oversized or redirected answer) has no such code for us.
bool unreachable(net::WebError error) {
  switch (error) {
    case net::WebError::Status:
    case net::WebError::TooLarge:
    case net::WebError::Redirect:
    case net::WebError::None:
      return false;
    default:
      return true;
  }
}
}  // namespace

std::string GetData::typed() const { return gcInput ? gcInput->text() : std::string(); }

void GetData::CheckGC() {
  // An empty code or one spelled like a key of the game can never be redeemed: no need to ask.
  if (!keys::giftCodeKey(typed())) {
    if (_loadingPnl) _loadingPnl->SetActive(false);
    showResult(false);
    return;
  }
  StartCoroutine("getDataGC", getDataGC());
}

Routine GetData::getDataGC() {
  if (_loadingPnl) _loadingPnl->SetActive(true);
  auto request = net::web(engine()).get(ListPath);
  co_await request;
  // a failed download is an empty list: the code is not listed, and the cover goes all the same
  GItems = request->ok() ? request->body() : std::string();
  if (!request->ok() && unreachable(request->error())) {
    // nothing was refused: tell the player it is the connection, not the code
    if (_loadingPnl) _loadingPnl->SetActive(false);
    GSplit.clear();
    showNoConnection();
    co_return;
  }
  splitGdata();
}

void GetData::splitGdata() {
  const std::string code = typed();
  const online::GiftLookup found = online::findGiftCode(GItems, code);
  if (_loadingPnl) _loadingPnl->SetActive(false);
  const auto key = keys::giftCodeKey(code);
  logListFaults(found);
  if (found.match != online::GiftMatch::Found || !key) {
    GSplit.clear();
    showResult(false);
    return;
  }
  co = found.code;
  t = found.kind;
  r = found.amount;
  GSplit = {co, std::to_string(t), std::to_string(r)};
  if (SecurePrefs::GetInt(*key) == 1) {
    showResult(false);
    return;
  }
  showResult(true);
  gg(t == online::kGiftGems, r);
  if (gcInput) gcInput->setText("");
  StartCoroutine("setGcode", setGcode(co));
  SecurePrefs::SetInt(*key, 1);
}

TCoin* GetData::wallet() const {
  return PriceTXT ? PriceTXT : gameObject().scene().findObjectOfType<TCoin>(true);
}

void GetData::gg(bool Gem, int32_t reward) {
  TCoin* coin = wallet();
  if (coin && reward > 0) {
    coin->earn(Gem ? Currency::Gems : Currency::Coins, reward);
  }
  Checking();
}

void GetData::Checking() {
  if (TCoin* coin = wallet()) coin->RefreshData();
}

// name is taken by value, so the coroutine keeps its own copy across co_await even if co changes.
Routine GetData::setGcode(std::string name) {
  // the server's answer is not read: the code stays redeemed here whatever it says
  auto request = net::web(engine()).post(ReportPath, {{"name", name}});
  co_await request;
}

void GetData::logListFaults(const online::GiftLookup& found) const {
  if (found.longCodes > 0)
    log::line("gift codes: skipped " + std::to_string(found.longCodes) + " entries whose code is longer than " +
              std::to_string(keys::kLongestDataKey) + " bytes");
  if (found.match == online::GiftMatch::TooLong)
    log::line("gift codes: the list has more than " + std::to_string(online::kMostEntries) +
              " entries; no code in it is redeemed");
  if (found.match == online::GiftMatch::UnknownKind)
    log::line("gift codes: \"" + found.code + "\" pays kind " + std::to_string(found.kind) +
              ", neither coins (0) nor gems (1); nothing is paid");
}

void GetData::showNoConnection() {
  if (DetailsPnl) DetailsPnl->SetActive(true);
  if (headerTxt) {
    headerTxt->text = content::builtinTexts().get("online.GiftNoConnection");
    headerTxt->alreadyShaped = false;
    headerTxt->color = Color{1, 0, 0, 1};
  }
  if (dialogTxt) {
    dialogTxt->text = content::builtinTexts().get("online.GiftTryAgain");
    dialogTxt->alreadyShaped = false;
  }
}

void GetData::showResult(bool success) {
  if (DetailsPnl) DetailsPnl->SetActive(true);
  if (headerTxt) {
    headerTxt->text = success ? online::texts::GiftHeaderOk : online::texts::GiftHeaderError;
    headerTxt->alreadyShaped = true;
    headerTxt->color = success ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
  }
  if (dialogTxt) {
    dialogTxt->text = success ? online::texts::GiftMessageOk : online::texts::GiftMessageError;
    dialogTxt->alreadyShaped = true;
  }
}

}  // namespace kb
