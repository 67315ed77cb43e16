/*
 * Downloads a list of links into Items and opens them by position when a button is pressed, while
 * separate code switches the tab panels. Both button families end in openItem, which checks the
 * position and the link again at every press, so Items may hold raw server text.
 */
#include "online/RewardSocial.h"

#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "online/ServerLists.h"
#include "platform/net/LinkOpener.h"
#include "platform/net/WebClient.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {

void RewardSocial::awake() { StartCoroutine("getDataPr", getDataPr()); }

Routine RewardSocial::getDataPr() {
  auto request = net::web(engine()).get(LinksPath);
  // Items keeps its former content until the request finishes; the assignment below then replaces
  // it whole.
  co_await request;
  // a failed download leaves no links, so the buttons open nothing
  Items = request->ok() ? online::socialLinks(request->body()) : std::vector<std::string>();
}

bool RewardSocial::openItem(std::size_t index) {
  if (index >= Items.size()) return false;
  const std::string link = online::safeLink(Items[index]);
  if (link.empty()) return false;
  return net::links(engine()).open(link);
}

void RewardSocial::Btn_Tel() {
  // The flag is set before the link is tried, so the visit counts even when openItem returns
  // false.
  if (SecurePrefs::GetInt(keys::VisitedTelegram) == 0) SecurePrefs::SetInt(keys::VisitedTelegram, 1);
  openItem(0);
  MoneyFix();
}

void RewardSocial::Btn_insta() {
  if (SecurePrefs::GetInt(keys::VisitedInstagram) == 0) SecurePrefs::SetInt(keys::VisitedInstagram, 1);
  openItem(1);
  MoneyFix();
}

void RewardSocial::Tel() {
  StartCoroutine("getDataPr", getDataPr());
  openItem(0);
}

void RewardSocial::Insta() {
  StartCoroutine("getDataPr", getDataPr());
  openItem(1);
}

void RewardSocial::MoneyFix() {
  if (TCoin* coin = gameObject().scene().findObjectOfType<TCoin>(true)) coin->RefreshData();
}

void RewardSocial::Tab(int index) {
  if (Player && clickSound) Player->PlayOneShot(clickSound);
  // Everything is hidden first, so an index outside Panels, such as -1, leaves no panel shown.
  for (GameObject* panel : Panels)
    if (panel) panel->SetActive(false);
  if (index >= 0 && static_cast<std::size_t>(index) < Panels.size() && Panels[static_cast<std::size_t>(index)])
    Panels[static_cast<std::size_t>(index)]->SetActive(true);
}

}  // namespace kb
