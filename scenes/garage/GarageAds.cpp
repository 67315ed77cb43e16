#include "scenes/garage/GarageAds.h"

#include "ads/Interstitial.h"
#include "ads/NativeAds.h"
#include "platform/runtime/GameObject.h"
#include "scenes/Texts.h"

namespace kb::build::garage {

void garageAds(Garage& g, GameObject& mainMenu, GameObject& startGame) {
  // the native card stands on the main menu's left end, clear of the car on the turntable; it
  // belongs to the menu, so it goes whenever another panel takes the menu's place
  GameObject& host = g.s.create("NativeAds");
  auto* native = host.AddComponent<NativeAds>();
  GameObject& p = panel(g.s, mainMenu, "NativeAdPanel", {{0, 0}, {0, -14}, {420, 200}, {0, 1}}, Color{0.07f, 0.09f, 0.14f, 0.9f}, 18);
  ui::Text& badge = text(g.s, p, "Badge", tx("ads.Badge"), {{1, 0}, {-44, 24}, {70, 30}}, 20, colors::accent);
  badge.bold = true;
  native->myImage = &image(g.s, p, "Picture", "", {{0, 0}, {62, 72}, {88, 88}});
  native->HeadLineTxt = &text(g.s, p, "Headline", "", {{1, 0}, {-150, 64}, {270, 40}}, 28, colors::text, ui::TextAlign::Right);
  native->HeadLineTxt->bold = true;
  native->DescriptionTxt = &text(g.s, p, "Description", "", {{1, 0}, {-160, 106}, {300, 34}}, 20, colors::muted, ui::TextAlign::Right);
  ui::Button& cta = button(g.s, p, "Btn_Action", "", {{0.5f, 1}, {0, -36}, {360, 48}}, colors::green, 22);
  native->CallToActionTxt = &text(g.s, cta.gameObject(), "Text", "", stretch(), 22, colors::text);
  cta.onClick.bind(*native, "ClickAd");
  native->AdPanel = &p;
  p.SetActive(false);

  GameObject& inter = g.s.create("InterstititalScene");
  auto* scene = inter.AddComponent<InterstititalScene>();
  if (GameObject* toCity = startGame.findChild("Btn_City"))
    if (auto* b = toCity->GetComponent<ui::Button>()) b->onClick.bind(*scene, "Show");
}

}  // namespace kb::build::garage
