#pragma once
// The wallet: shows the coin and gem balances from its own copies and writes both balances
// whenever one changes. Every charge and payment of the game goes through a wallet.
#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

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

  void awake() override;        // the starting grant, once per store
  void start() override;
};

}  // namespace kb
