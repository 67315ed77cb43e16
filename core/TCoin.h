#pragma once
// The wallet: shows the coin and gem balances from its own copies and writes both balances
// whenever one changes. Every charge and payment of the game goes through a wallet: trySpend
// for a purchase, earn for a payment, so a balance never wraps past the 32-bit ceiling and never
// drops below 0.
#include <cstdint>
#include <string_view>

#include "core/Counters.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

enum class Currency { Coins, Gems };

// The balance arithmetic, in one place for the wallet and for the store.
namespace wallet {

// balance + amount, at most the 32-bit ceiling and never below 0; a negative amount adds nothing
constexpr int32_t afterEarning(int32_t balance, int32_t amount) {
  const int32_t sum = saturatingAdd(balance, amount > 0 ? amount : 0);
  return sum > 0 ? sum : 0;
}
// a charge is paid only when it is not negative and the balance covers it
constexpr bool covers(int32_t balance, int32_t amount) { return amount >= 0 && amount <= balance; }

std::string_view key(Currency c);             // "RZC" or "RZG"
void earnStored(Currency c, int32_t amount);  // a payment with no wallet left in the scene: straight into the store

}  // namespace wallet

class TCoin : public Component {
 public:
  ui::Text* TxtCoin = nullptr;  // shows _money
  ui::Text* TxtGem = nullptr;   // shows _gem
  int32_t _money = 0;           // in-memory copy of "RZC"
  int32_t _gem = 0;             // in-memory copy of "RZG"

  int32_t getMoney();           // reads "RZC" into _money
  void setMoney(int32_t v);     // _money = v, then RefreshMoney
  int32_t getGem();             // reads "RZG" into _gem
  void setGem(int32_t v);       // _gem = v, then RefreshMoney
  void RefreshMoney();          // writes _gem to "RZG", then _money to "RZC", then RefreshData
  void RefreshData();           // texts from the copies; touches no store

  int32_t balance(Currency c);                // getMoney or getGem
  bool trySpend(Currency c, int32_t amount);  // charges amount; false, and nothing written, when refused
  void earn(Currency c, int32_t amount);      // pays amount, saturating (wallet::afterEarning)

  void awake() override;        // the starting grant, once per store
  void start() override;
};

}  // namespace kb
