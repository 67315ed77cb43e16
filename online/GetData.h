#pragma once
// Gift codes: the player types a code in the garage and presses redeem; the game downloads the
// server's list, looks the code up and, the first time on this device, pays its coins or gems
// into the wallet, marks the code as redeemed (under the code itself as key) and tells the server.
// A result dialog says yes or no. A code that is empty, too long to keep or spelled like any other
// stored key of the game is refused before anything is asked or stored, and a bad, slow or
// missing answer grants nothing. When the server cannot be reached at all the dialog says so
// instead of calling the code wrong.
#include <cstdint>
#include <string>
#include <vector>

#include "core/TCoin.h"
#include "online/ServerLists.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class GetData : public Component {
 public:
  std::string GItems;               // the downloaded list as it came (entries "CODE#KIND#AMOUNT:")
  std::vector<std::string> GSplit;  // the fields of the matched entry
  int32_t t = 0;                    // kind of the matched code: 0 coins, 1 gems (other kinds are refused)
  int32_t r = 0;                    // amount of the matched code
  std::string co;                   // the matched code
  TCoin* PriceTXT = nullptr;        // the wallet (else the scene's)
  GameObject* DetailsPnl = nullptr; // the result dialog
  ui::Text* headerTxt = nullptr;    // green on success, red on error
  ui::Text* dialogTxt = nullptr;
  ui::InputField* gcInput = nullptr;  // the gift-code field
  GameObject* _loadingPnl = nullptr;  // covers the panel while the list downloads

  void CheckGC();                   // the redeem button: starts getDataGC
  void splitGdata();                // looks the typed code up in GItems and grants or refuses
  void gg(bool Gem, int32_t reward);  // pays reward into the wallet (saturating), then Checking
  void Checking();                  // the wallet redraws

  static constexpr const char* ListPath = "/velkaro/gcodes/gc.php";
  static constexpr const char* ReportPath = "/velkaro/gcodes/managegcode.php";

 private:
  Routine getDataGC();
  Routine setGcode(std::string name);
  void showResult(bool success);
  void showNoConnection();  // the list could not be fetched at all: nothing was refused
  void logListFaults(const online::GiftLookup& found) const;
  std::string typed() const;
  TCoin* wallet() const;
};

}  // namespace kb
