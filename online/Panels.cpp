#include "online/Panels.h"

#include "online/Texts.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Widgets.h"

namespace kb::online {

namespace {

// The palette of the game's menus
constexpr Color kPanel = ui::theme::panel;
constexpr Color kPanelLight = ui::theme::panelLight;
constexpr Color kAccent = ui::theme::accent;
constexpr Color kText = ui::theme::text;
constexpr Color kCover = ui::theme::cover;

struct Box {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 40};
  bool stretch = false;  // fills the parent (size is added to it)
};

GameObject& object(GameObject& parent, const std::string& name, const Box& b) {
  GameObject& o = parent.scene().create(name, &parent);
  auto* rt = o.AddComponent<ui::RectTransform>();
  rt->anchorMin = b.stretch ? Vec2{0, 0} : b.anchor;
  rt->anchorMax = b.stretch ? Vec2{1, 1} : b.anchor;
  rt->position = b.position;
  rt->size = b.stretch ? Vec2{0, 0} : b.size;
  return o;
}

GameObject& panel(GameObject& parent, const std::string& name, const Box& b, Color bg) {
  GameObject& o = object(parent, name, b);
  auto* img = o.AddComponent<ui::Image>();
  img->color = bg;
  img->cornerRadius = 18;
  return o;
}

ui::Text& label(GameObject& parent, const std::string& name, std::string_view value, const Box& b, float fontSize,
                Color color = kText) {
  auto* t = object(parent, name, b).AddComponent<ui::Text>();
  t->text = std::string(value);
  t->fontSize = fontSize;
  t->color = color;
  return *t;
}

ui::Button& button(GameObject& parent, const std::string& name, std::string_view caption, const Box& b,
                   Color bg = kAccent) {
  GameObject& o = panel(parent, name, b, bg);
  o.GetComponent<ui::Image>()->cornerRadius = 16;
  auto* btn = o.AddComponent<ui::Button>();
  label(o, "Text", caption, Box{.stretch = true}, 26);
  return *btn;
}

void closes(ui::Button& b, GameObject& target) {
  b.onClick.addListener([&target](const Value&) { target.SetActive(false); });
}

}  // namespace

GetData& buildGiftCodePanel(GameObject& parent, TCoin* wallet) {
  GameObject& root = panel(parent, "GiftCode", {{0.5f, 0.5f}, {0, 0}, {560, 260}}, kPanel);
  auto* gift = root.AddComponent<GetData>();
  gift->PriceTXT = wallet;

  GameObject& field = panel(root, "gcInput", {{0.5f, 0.3f}, {0, 0}, {480, 64}}, kPanelLight);
  gift->gcInput = field.AddComponent<ui::InputField>();
  gift->gcInput->placeholder = std::string(texts::GiftPlaceholder);
  gift->gcInput->characterLimit = 64;
  button(root, "Btn_Redeem", texts::GiftRedeem, {{0.5f, 0.72f}, {0, 0}, {260, 64}}).onClick.bind(*gift, "CheckGC");

  GameObject& cover = panel(root, "_loadingPnl", Box{.stretch = true}, kCover);
  label(cover, "Text", texts::Loading, Box{.stretch = true}, 30);
  cover.SetActive(false);
  gift->_loadingPnl = &cover;

  GameObject& dialog = panel(root, "DetailsPnl", {{0.5f, 0.5f}, {0, 0}, {620, 300}}, Color::white());
  gift->headerTxt = &label(dialog, "headerTxt", "", {{0.5f, 0.22f}, {0, 0}, {560, 60}}, 34, Color{1, 0, 0, 1});
  gift->dialogTxt = &label(dialog, "dialogTxt", "", {{0.5f, 0.5f}, {0, 0}, {560, 60}}, 28, Color{0.1f, 0.1f, 0.1f, 1});
  closes(button(dialog, "Btn_Ok", texts::Ok, {{0.5f, 0.82f}, {0, 0}, {200, 64}}, kPanel), dialog);
  dialog.SetActive(false);
  gift->DetailsPnl = &dialog;
  return *gift;
}

SystemMessage& buildSystemMessage(GameObject& parent, std::string version) {
  GameObject& root = object(parent, "SystemMessage", Box{.stretch = true});
  auto* message = root.AddComponent<SystemMessage>();
  message->_version = std::move(version);

  GameObject& notice = panel(root, "_updatePnl", {{0.5f, 0.5f}, {0, 0}, {640, 320}}, kPanel);
  label(notice, "Text", texts::UpdateNotice, {{0.5f, 0.38f}, {0, 0}, {580, 160}}, 30);
  closes(button(notice, "Btn_Close", texts::Close, {{0.5f, 0.82f}, {0, 0}, {200, 64}}), notice);
  notice.SetActive(false);
  message->_updatePnl = &notice;

  GameObject& server = panel(root, "_systemMessagepnl", {{0.5f, 0.5f}, {0, 0}, {720, 400}}, kPanel);
  message->_systemMessage = &label(server, "_systemMessage", "", {{0.5f, 0.4f}, {0, 0}, {660, 260}}, 28);
  closes(button(server, "Btn_Close", texts::Close, {{0.5f, 0.86f}, {0, 0}, {200, 64}}), server);
  server.SetActive(false);
  message->_systemMessagepnl = &server;
  return *message;
}

RewardSocial& buildSocialPage(GameObject& parent, AudioSource* player, AudioClip click) {
  GameObject& root = panel(parent, "SocialPage", {{0.5f, 0.5f}, {0, 0}, {640, 420}}, kPanel);
  auto* social = root.AddComponent<RewardSocial>();
  social->Player = player;
  social->clickSound = std::move(click);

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
    button(root, p.tab, p.caption, {{0.5f, 0.14f}, {i == 0 ? -150.0f : 150.0f, 0}, {280, 56}}, kPanelLight)
        .onClick.bind(*social, "Tab", Value(static_cast<int32_t>(i)));
    GameObject& page = object(root, p.panel, {{0.5f, 0.6f}, {0, 0}, {600, 280}});
    button(page, p.button, p.caption, {{0.5f, 0.5f}, {0, 0}, {340, 80}}).onClick.bind(*social, p.operation);
    page.SetActive(i == 0);
    social->Panels.push_back(&page);
  }
  return *social;
}

}  // namespace kb::online
