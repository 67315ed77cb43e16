/*
 * Draws everything with raw draw-list calls inside one borderless window and tests clicks itself
 * against the rectangles it has just laid out. The service holds the state: the page gives the
 * content, the elapsed time drives the ring and the bar, and input goes straight back as a click,
 * a close or an early close. Positions are worked out anew in each call from the window's size and
 * the scale s.
 */
#include "app/client/HouseAdView.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>

#include "app/client/Fonts.h"
#include "app/client/Icons.h"
#include "platform/text/PersianText.h"
#include "scenes/Texts.h"

namespace kb::client {

namespace {

constexpr float kPi = 3.14159265f;

ImU32 rgb(uint32_t c, float alpha = 1.0f, float scale = 1.0f) {
  // Each 8-bit channel of 0xRRGGBB is brought to 0..1, scaled and capped at 1, while alpha stays
  // unscaled. For 0x2f7dd1 at scale 0.9, blue is 209 / 255 * 0.9, about 0.74.
  auto ch = [&](int shift) { return std::min(1.0f, static_cast<float>((c >> shift) & 0xff) / 255.0f * scale); };
  return ImGui::ColorConvertFloat4ToU32(ImVec4(ch(16), ch(8), ch(0), alpha));
}

// The unlimited width and zero wrap width measure the text unwrapped, at the pixel size it is then
// drawn with.
ImVec2 textSize(ImFont* f, float px, const std::string& s) { return f->CalcTextSizeA(px, FLT_MAX, 0, s.c_str()); }

// Right-aligned text ending at x.
void textRight(ImDrawList* dl, ImFont* f, float px, float x, float y, ImU32 col, const std::string& s) {
  const ImVec2 sz = textSize(f, px, s);
  dl->AddText(f, px, ImVec2(x - sz.x, y), col, s.c_str());
}

void textCentred(ImDrawList* dl, ImFont* f, float px, ImVec2 c, ImU32 col, const std::string& s) {
  const ImVec2 sz = textSize(f, px, s);
  dl->AddText(f, px, ImVec2(c.x - sz.x * 0.5f, c.y - sz.y * 0.5f), col, s.c_str());
}

bool clickedIn(ImVec2 a, ImVec2 b) {
  // This reads the mouse directly and not through an ImGui item, and it is true just in the frame
  // of the press. The left and top edges count as inside, the right and bottom ones do not.
  const ImVec2 m = ImGui::GetIO().MousePos;
  return ImGui::IsMouseClicked(ImGuiMouseButton_Left) && m.x >= a.x && m.x < b.x && m.y >= a.y && m.y < b.y;
}

}  // namespace

bool drawHouseAd(services::HouseAdService& ads, const Fonts& fonts, float width, float height, bool escape) {
  const services::ShowingAd* a = ads.showing();
  if (!a) return false;
  // Esc is handled before anything is drawn, and this frame still reports an advertisement to the
  // caller.
  if (escape) {
    ads.closeEarly();
    return true;
  }
  const services::HousePage* page = ads.showingPage();
  // Without a page the picture, title and button are left out, while the badge, the countdown and
  // closing still work beside a band of this blue.
  const uint32_t accent = page ? page->accent : 0x2f7dd1;
  const float s = height / 720.0f;

  // a window over everything, so the pointer never reaches the game under the advertisement
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
  // With padding and border at zero the window's clip rectangle reaches the screen edges, where
  // the band and the bottom bar are drawn.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.04f, 0.05f, 0.08f, 1.0f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus;
  ImGui::SetNextWindowFocus();
  ImGui::Begin("##housead", nullptr, flags);
  ImDrawList* dl = ImGui::GetWindowDrawList();

  // the picture's band: the page's colour, fading into the dark at its right edge
  const ImVec2 bandMin(0, 0), bandMax(width * 0.46f, height);
  // The corner colours run clockwise from the top left, so the second and third, scaled by 0.45
  // and 0.3, form the darker right edge.
  dl->AddRectFilledMultiColor(bandMin, bandMax, rgb(accent, 1, 0.9f), rgb(accent, 1, 0.45f), rgb(accent, 1, 0.3f), rgb(accent, 1, 0.7f));
  dl->AddCircleFilled(ImVec2(width * 0.23f, height * 0.5f), height * 0.30f, IM_COL32(255, 255, 255, 28), 64);
  if (page) {
    // Half the square's diagonal is about 0.28 of the height, so it stays within the pale disc of
    // radius 0.30.
    const float side = height * 0.40f;
    ui::ScreenRect r;
    r.min = {width * 0.23f - side * 0.5f, height * 0.5f - side * 0.5f};
    r.max = {width * 0.23f + side * 0.5f, height * 0.5f + side * 0.5f};
    drawIcon(dl, page->image, r, Color{1, 1, 1, 1});
  }

  // the words, from the right edge
  const float right = width - 70 * s;
  ImFont* bold = fonts.pick(48 * s, true);
  ImFont* regular = fonts.pick(28 * s, false);
  {
    const std::string badge = text::display(build::tx("ads.Badge"));
    ImFont* f = fonts.pick(20 * s, true);
    const ImVec2 sz = textSize(f, 20 * s, badge);
    // The box is sized from the text, with 12 units at each side and 5 above and below, and grows
    // leftwards from a fixed right edge.
    const ImVec2 b0(right - sz.x - 24 * s, 48 * s), b1(right, 48 * s + sz.y + 10 * s);
    dl->AddRectFilled(b0, b1, IM_COL32(255, 200, 60, 255), 8 * s);
    dl->AddText(f, 20 * s, ImVec2(b0.x + 12 * s, b0.y + 5 * s), IM_COL32(20, 20, 24, 255), badge.c_str());
  }
  if (page) {
    textRight(dl, bold, 56 * s, right, height * 0.30f, IM_COL32(255, 255, 255, 255), text::display(page->title));
    textRight(dl, regular, 28 * s, right, height * 0.30f + 84 * s, IM_COL32(190, 198, 214, 255), text::display(page->body));
    const std::string cta = text::display(page->callToAction);
    ImFont* f = fonts.pick(30 * s, true);
    const ImVec2 sz = textSize(f, 30 * s, cta);
    // The button is at least 300 units wide; a longer text widens it and keeps 30 units free on
    // both sides.
    const float bw = std::max(300 * s, sz.x + 60 * s), bh = 78 * s;
    const ImVec2 c0(right - bw, height * 0.30f + 170 * s), c1(right, height * 0.30f + 170 * s + bh);
    dl->AddRectFilled(c0, c1, rgb(accent), 16 * s);
    textCentred(dl, f, 30 * s, ImVec2((c0.x + c1.x) * 0.5f, (c0.y + c1.y) * 0.5f), IM_COL32(255, 255, 255, 255), cta);
    if (clickedIn(c0, c1)) ads.clickShowing();
  }

  // the countdown, then the close button, at the top left
  const ImVec2 cc(52 * s, 52 * s);
  const float radius = 30 * s;
  dl->AddCircleFilled(cc, radius, IM_COL32(0, 0, 0, 150), 40);
  if (a->canClose()) {
    dl->AddCircle(cc, radius, IM_COL32(255, 255, 255, 230), 40, 3 * s);
    const ui::ScreenRect r{{cc.x - radius * 0.5f, cc.y - radius * 0.5f}, {cc.x + radius * 0.5f, cc.y + radius * 0.5f}};
    drawIcon(dl, "close", r, Color{1, 1, 1, 1});
    // The clickable area is the circle's bounding square, 60 units across, so its corners respond
    // too.
    if (clickedIn(ImVec2(cc.x - radius, cc.y - radius), ImVec2(cc.x + radius, cc.y + radius))) ads.close();
  } else {
    // The test keeps a zero countdown from being divided by. The arc starts at the top and, with y
    // pointing down, runs clockwise: a quarter done ends at three o'clock.
    const float done = a->countdown > 0 ? static_cast<float>(a->elapsed / a->countdown) : 1.0f;
    dl->PathArcTo(cc, radius, -kPi * 0.5f, -kPi * 0.5f + 2 * kPi * done, 40);
    dl->PathStroke(IM_COL32(255, 200, 60, 255), 0, 4 * s);
    textCentred(dl, fonts.pick(28 * s, true), 28 * s, cc, IM_COL32(255, 255, 255, 255), std::to_string(a->secondsLeft()));
  }
  // the countdown's bar along the bottom edge
  const float done = a->countdown > 0 ? std::min(1.0f, static_cast<float>(a->elapsed / a->countdown)) : 1.0f;
  dl->AddRectFilled(ImVec2(0, height - 6 * s), ImVec2(width * done, height), IM_COL32(255, 200, 60, 230));

  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);
  return true;
}

}  // namespace kb::client
