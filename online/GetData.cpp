#include "online/GetData.h"

#include <limits>

#include "core/StoredKeys.h"
#include "online/ServerLists.h"
#include "online/Texts.h"
#include "platform/net/WebClient.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {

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
  splitGdata();
}

void GetData::splitGdata() {
  const std::string code = typed();
  const online::GiftLookup found = online::findGiftCode(GItems, code);
  if (_loadingPnl) _loadingPnl->SetActive(false);
  const auto key = keys::giftCodeKey(code);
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
  gg(t != 0, r);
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

Routine GetData::setGcode(std::string name) {
  // the server's answer is not read: the code stays redeemed here whatever it says
  auto request = net::web(engine()).post(ReportPath, {{"name", name}});
  co_await request;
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
