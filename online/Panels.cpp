/*
 * Builds the three online panels as widget trees and gives each component pointers to the widgets
 * it works with. Each builder takes the same path: a root object under the parent, the component
 * on that root, then the child widgets, whose addresses go into the component's fields. Buttons
 * reach the components through method names given as strings, while close buttons hide their
 * dialog directly. Dialogs, the loading cover and the second social page start hidden, because
 * nothing has been asked or chosen yet.
 */
#include "online/Panels.h"

#include "online/Texts.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Build.h"

namespace kb::online {

namespace {

namespace colors = ui::theme;
namespace type = ui::theme::type;

// A rectangle of the given size centred at anchor (0..1 of the parent), moved by position.
build::Rect box(Vec2 anchor, Vec2 size, Vec2 position = {0, 0}) {
  build::Rect r;
  r.anchor = anchor;
  r.position = position;
  r.size = size;
  return r;
}

// Like the wrappers below, it takes the scene from the parent, so a child cannot be built in a
// different scene by mistake.
GameObject& panel(GameObject& parent, const std::string& name, const build::Rect& r, Color bg) {
  return build::panel(parent.scene(), parent, name, r, bg);
}

ui::Text& label(GameObject& parent, const std::string& name, std::string_view value, const build::Rect& r, float fontSize,
                Color color = colors::text) {
  return build::text(parent.scene(), parent, name, std::string(value), r, fontSize, color);
}

ui::Button& button(GameObject& parent, const std::string& name, std::string_view caption, const build::Rect& r,
                   Color bg = colors::accent) {
  return build::button(parent.scene(), parent, name, std::string(caption), r, bg, type::button);
}

// The listener keeps a reference to target, so target must live as long as the button can be
// clicked. Here each button sits inside the dialog it hides.
void closes(ui::Button& b, GameObject& target) {
  b.onClick.addListener([&target](const Value&) { target.SetActive(false); });
}

}  // namespace

GetData& buildGiftCodePanel(GameObject& parent, TCoin* wallet) {
  GameObject& root = panel(parent, "GiftCode", box({0.5f, 0.5f}, {560, 260}), colors::panel);
  auto* gift = root.AddComponent<GetData>();
  // With nullptr here, GetData::wallet() searches the scene at each use instead.
  gift->PriceTXT = wallet;

  // Field and redeem button are 0.42 of the 260 height apart, about 109 between centres; their
  // half heights take 64 of that, leaving a gap of about 45.
  GameObject& field = panel(root, "gcInput", box({0.5f, 0.3f}, {480, 64}), colors::panelLight);
  gift->gcInput = field.AddComponent<ui::InputField>();
  gift->gcInput->placeholder = std::string(texts::GiftPlaceholder);
  gift->gcInput->characterLimit = 64;
  // The method is named by a string, so renaming CheckGC means changing this line too; the
  // compiler does not notice a mismatch.
  button(root, "Btn_Redeem", texts::GiftRedeem, box({0.5f, 0.72f}, {260, 64})).onClick.bind(*gift, "CheckGC");

  // getDataGC shows this cover before the request, and both of its outcomes hide it again before a
  // dialog appears.
  GameObject& cover = panel(root, "_loadingPnl", build::stretch(), colors::cover);
  label(cover, "Text", texts::Loading, build::stretch(), type::heading);
  cover.SetActive(false);
  gift->_loadingPnl = &cover;

  GameObject& dialog = build::dialog(root.scene(), root, "DetailsPnl", box({0.5f, 0.5f}, {620, 300}), Color::white());
  // Both texts start empty: showResult and showNoConnection set the wording and the header's
  // colour each time the dialog opens, so the red here is only a starting value.
  gift->headerTxt = &label(dialog, "headerTxt", "", box({0.5f, 0.22f}, {560, 60}), type::title, Color{1, 0, 0, 1});
  gift->dialogTxt = &label(dialog, "dialogTxt", "", box({0.5f, 0.5f}, {560, 60}), type::body, Color{0.1f, 0.1f, 0.1f, 1});
  closes(button(dialog, "Btn_Ok", texts::Ok, box({0.5f, 0.82f}, {200, 64}), colors::panel), dialog);
  dialog.SetActive(false);
  gift->DetailsPnl = &dialog;
  return *gift;
}

SystemMessage& buildSystemMessage(GameObject& parent, std::string version) {
  // The root stays active and has no background of its own; only the two dialogs below are hidden.
  GameObject& root = build::place(parent.scene(), parent, "SystemMessage", build::stretch());
  auto* message = root.AddComponent<SystemMessage>();
  message->_version = std::move(version);

  GameObject& notice = build::dialog(root.scene(), root, "_updatePnl", box({0.5f, 0.5f}, {640, 320}), colors::panel);
  label(notice, "Text", texts::UpdateNotice, box({0.5f, 0.38f}, {580, 160}), type::heading);
  closes(button(notice, "Btn_Close", texts::Close, box({0.5f, 0.82f}, {200, 64})), notice);
  notice.SetActive(false);
  message->_updatePnl = &notice;

  GameObject& server = build::dialog(root.scene(), root, "_systemMessagepnl", box({0.5f, 0.5f}, {720, 400}), colors::panel);
  message->_systemMessage = &label(server, "_systemMessage", "", box({0.5f, 0.4f}, {660, 260}), type::body);
  closes(button(server, "Btn_Close", texts::Close, box({0.5f, 0.86f}, {200, 64})), server);
  server.SetActive(false);
  message->_systemMessagepnl = &server;
  return *message;
}

RewardSocial& buildSocialPage(GameObject& parent, AudioSource* player, AudioClip click) {
  GameObject& root = panel(parent, "SocialPage", box({0.5f, 0.5f}, {640, 420}), colors::panel);
  auto* social = root.AddComponent<RewardSocial>();
  social->Player = player;
  social->clickSound = std::move(click);

  // One row per page. The row number is also the argument of Tab and the index in Panels, so
  // reordering rows reorders all three together. A further row needs a higher loop bound and its
  // own tab position.
  const struct {
    const char* tab;
    const char* panel;
    const char* button;
    const char* operation;
    std::string_view caption;
  } pages[] = {{"Tab_Telegram", "TelegramPnl", "Btn_Tel", "Btn_Tel", texts::Telegram},
               {"Tab_Instagram", "InstagramPnl", "Btn_insta", "Btn_insta", texts::Instagram}};
  for (int i = 0; i < 2; ++i) {
    const auto& p = pages[i];
    // Tabs are 280 wide and shifted by 150 to either side of the centre, which leaves 20 between
    // them.
    button(root, p.tab, p.caption, box({0.5f, 0.14f}, {280, 56}, {i == 0 ? -150.0f : 150.0f, 0}), colors::panelLight)
        .onClick.bind(*social, "Tab", Value(static_cast<int32_t>(i)));
    GameObject& page = build::place(root.scene(), root, p.panel, box({0.5f, 0.6f}, {600, 280}));
    button(page, p.button, p.caption, box({0.5f, 0.5f}, {340, 80})).onClick.bind(*social, p.operation);
    // Matches the state Tab(0) would leave, without playing the click sound.
    page.SetActive(i == 0);
    social->Panels.push_back(&page);
  }
  return *social;
}

}  // namespace kb::online
