#include "customization/PlateChanger.h"

#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "customization/CustomizePanel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/text/PersianText.h"

namespace kb {
namespace {

bool allowed(char32_t c) {
  if (c == U' ') return true;
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
  if (c >= 0x06F0 && c <= 0x06F9) return true;  // Persian digits
  if (c >= 0x0660 && c <= 0x0669) return true;  // Arabic-Indic digits
  if (c >= 0x0621 && c <= 0x063A) return true;  // the letters shared with Arabic
  if (c >= 0x0641 && c <= 0x064A) return true;
  for (char32_t p : {0x067E, 0x0686, 0x0698, 0x06A9, 0x06AF, 0x06CC, 0x06C0})  // پ چ ژ ک گ ی ۀ
    if (c == p) return true;
  // a text already shaped for display (the stored plate shown again) is made of presentation forms
  if (c >= 0xFB50 && c <= 0xFDFF) return true;
  if (c >= 0xFE70 && c <= 0xFEFC) return true;
  return false;
}

}  // namespace

bool PlateChanger::validPlateText(std::string_view utf8) {
  const std::u32string cps = text::toUtf32(utf8);
  if (cps.empty() || static_cast<int>(cps.size()) > kMaxPlateLength) return false;
  bool letters = false;
  for (char32_t c : cps) {
    if (!allowed(c)) return false;
    letters = letters || c != U' ';
  }
  return letters;
}

void PlateChanger::SetPlateUI() {
  if (!InputTxt || !customizePanel) return;
  Component* hub = customizePanel->carCustom();
  const TypeInfo* t = hub ? engine().registry().of(*hub) : nullptr;
  const FieldInfo* f = t ? t->field("CarPlate") : nullptr;
  if (!f) return;
  const Value v = f->get(*hub);
  if (auto* s = v.get<std::string>()) InputTxt->setText(*s);
}

void PlateChanger::ChangeText() {
  TextPrice* price = Shop ? Shop->GetComponent<TextPrice>() : nullptr;
  TCoin* wallet = PriceTXT ? PriceTXT : (Shop ? Shop->GetComponent<TCoin>() : nullptr);
  if (!wallet) return;
  const std::string typed = InputTxt ? InputTxt->text() : std::string();
  if (!validPlateText(typed)) {
    // nothing charged for a text no plate can hold
    if (price) price->PlaySound(0);
    return;
  }
  if (!wallet->trySpend(Currency::Gems, PlatePrice)) {
    if (price) {
      price->OpenShop();
      price->PlaySound(0);
    }
  } else {
    // shaping a text that is shaped already leaves it as it is, so an unchanged plate stays readable
    PlateTxt = text::display(typed);
    if (Component* hub = customizePanel ? customizePanel->carCustom() : nullptr) {
      const Value arg(PlateTxt);
      engine().registry().call(*hub, "Plate", std::span<const Value>(&arg, 1));
    }
    if (price) price->PlaySound(2);
  }
  wallet->RefreshData();
}

}  // namespace kb
