/*
 * Keeps the coin and gem balances in SecurePrefs and on screen, with _money and _gem as working
 * copies. A spend or a payment rereads the store for its own currency, computes the new figure and
 * hands it to a setter, which writes both copies back and redraws the texts. earnStored updates
 * the store alone, without a wallet.
 */
#include "core/TCoin.h"

#include <string>

#include "core/StoredKeys.h"
#include "platform/store/Prefs.h"

namespace kb {

namespace wallet {

std::string_view key(Currency c) { return c == Currency::Gems ? keys::Gems : keys::Coins; }

void earnStored(Currency c, int32_t amount) { SecurePrefs::SetInt(key(c), afterEarning(SecurePrefs::GetInt(key(c)), amount)); }

}  // namespace wallet

int32_t TCoin::getMoney() {
  _money = SecurePrefs::GetInt(keys::Coins);
  return _money;
}

void TCoin::setMoney(int32_t v) {
  _money = v;
  RefreshMoney();
}

int32_t TCoin::getGem() {
  _gem = SecurePrefs::GetInt(keys::Gems);
  return _gem;
}

void TCoin::setGem(int32_t v) {
  _gem = v;
  RefreshMoney();
}

void TCoin::RefreshMoney() {
  // Both balances are written every time, from this wallet's copies: gems first, then coins.
  SecurePrefs::SetInt(keys::Gems, _gem);
  SecurePrefs::SetInt(keys::Coins, _money);
  RefreshData();
}

int32_t TCoin::balance(Currency c) { return c == Currency::Gems ? getGem() : getMoney(); }

// Judges by the stored balance, not the copy: with 100 stored, a charge of 100 leaves 0, while 101
// or -1 is refused before a setter runs.
bool TCoin::trySpend(Currency c, int32_t amount) {
  const int32_t have = balance(c);
  if (!wallet::covers(have, amount)) return false;
  if (c == Currency::Gems) setGem(have - amount);
  else setMoney(have - amount);
  return true;
}

void TCoin::earn(Currency c, int32_t amount) {
  const int32_t after = wallet::afterEarning(balance(c), amount);
  if (c == Currency::Gems) setGem(after);
  else setMoney(after);
}

void TCoin::RefreshData() {
  if (TxtCoin) TxtCoin->text = std::to_string(_money);
  if (TxtGem) TxtGem->text = std::to_string(_gem);
}

void TCoin::awake() {
  const std::string firstStart = keys::firstStart();
  if (SecurePrefs::GetInt(firstStart) != 0) {
    RefreshData();
  } else {
    // The starting grant. The first RefreshMoney writes keys::Gems from _gem, still 0 here.
    _money = wallet::afterEarning(getMoney(), 7500);
    RefreshMoney();
    _gem = wallet::afterEarning(getGem(), 10);
    RefreshMoney();
    // Set last, once both grants are stored: an empty store ends at 7500 coins and 10 gems, and
    // later awakes take the first branch.
    SecurePrefs::SetInt(firstStart, 1);
  }
  RefreshData();
}

void TCoin::start() {
  _money = SecurePrefs::GetInt(keys::Coins);
  _gem = SecurePrefs::GetInt(keys::Gems);
  RefreshData();
}

}  // namespace kb
