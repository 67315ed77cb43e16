/*
 * Builds the picker window for one frame and turns a click into a function that the caller runs
 * later. Calls that change the folder or close the picker sit inside lambdas, so the folder and
 * its entries stay as they are while the list loop walks them. The row helper draws the list lines
 * and reports clicks; drawFilePicker keeps the resulting lambda in one local and returns it at the
 * end. Sizes are written for a 1280 x 720 screen and multiplied by one scale.
 */
#include "app/client/FilePickerView.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/client/Fonts.h"
#include "platform/text/PersianText.h"
#include "platform/ui/Theme.h"
#include "scenes/Texts.h"

namespace kb::client {
namespace {

constexpr ImU32 kDim = IM_COL32(0, 0, 0, 150);
const ImVec4 kPanel{0.07f, 0.09f, 0.14f, 0.97f};
const ImVec4 kRow{0.13f, 0.16f, 0.24f, 1.0f};
const ImVec4 kRowHover{0.20f, 0.24f, 0.34f, 1.0f};
const ImVec4 kAccent{ui::theme::accent.r, ui::theme::accent.g, ui::theme::accent.b, ui::theme::accent.a};
const ImVec4 kFolder{0.55f, 0.80f, 1.0f, 1.0f};
const ImVec4 kText{ui::theme::text.r, ui::theme::text.g, ui::theme::text.b, ui::theme::text.a};

// A row across the list: a left-aligned label in a rounded bar; true when clicked.
bool row(const char* id, const std::string& label, const ImVec4& color, float width, float height) {
  // ImGui tells buttons apart by label and ID stack, so the pushed id keeps rows with equal labels
  // distinct.
  ImGui::PushID(id);
  ImGui::PushStyleColor(ImGuiCol_Button, kRow);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kRowHover);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, kAccent);
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
  const bool clicked = ImGui::Button(label.c_str(), ImVec2(width, height));
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(4);
  ImGui::PopID();
  return clicked;
}

}  // namespace

std::function<void()> drawFilePicker(services::InGameFilePicker& picker, const Fonts& fonts, float width, float height,
                                     bool escape) {
  if (!picker.isOpen()) return nullptr;
  // Nothing is drawn in this frame. The lambda holds the picker by reference, so the picker must
  // still exist when the caller runs it.
  if (escape) return [&picker] { picker.cancel(); };
  // The smaller ratio keeps the whole panel on screen: 2560 x 720 gives min(2, 1) = 1 and a panel
  // of 760 x 560.
  const float scale = std::min(width / 1280.0f, height / 720.0f);
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(width, height), kDim);

  const ImVec2 size(760 * scale, 560 * scale);
  ImGui::SetNextWindowPos(ImVec2((width - size.x) * 0.5f, (height - size.y) * 0.5f), ImGuiCond_Always);
  ImGui::SetNextWindowSize(size, ImGuiCond_Always);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, kPanel);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 18 * scale);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(22 * scale, 18 * scale));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 10 * scale);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8 * scale, 6 * scale));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
  // Stays empty when nothing is clicked, so the caller must test it before calling; a later
  // assignment replaces an earlier one.
  std::function<void()> action;
  services::FolderBrowser& browser = picker.browser();
  if (ImGui::Begin("##filepicker", nullptr, flags)) {
    ImGui::PushFont(fonts.pick(26 * scale, true));
    ImGui::PushStyleColor(ImGuiCol_Text, kAccent);
    ImGui::TextUnformatted(text::display(browser.folder()).c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::Separator();

    const float rowHeight = 44 * scale;
    const float buttonHeight = 56 * scale;
    // The list gets what the title leaves, less room for the cancel button and a small gap, so
    // long folders scroll inside the child.
    const float listHeight = ImGui::GetContentRegionAvail().y - buttonHeight - 14 * scale;
    ImGui::PushFont(fonts.pick(22 * scale, false));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    if (ImGui::BeginChild("##entries", ImVec2(0, listHeight), false)) {
      const float w = ImGui::GetContentRegionAvail().x;
      if (browser.folder() != "/" && row("..", "..", kFolder, w, rowHeight)) action = [&browser] { browser.up(); };
      int i = 0;
      for (const services::FileEntry& e : browser.entries()) {
        const std::string label = text::display(e.name) + (e.folder ? "/" : "");
        if (row(std::to_string(i++).c_str(), label, e.folder ? kFolder : kText, w, rowHeight)) {
          // The name is copied because the loop's entry may be gone by the time the lambda runs.
          const std::string name = e.name;
          action = [&picker, name] { picker.choose(name); };
        }
      }
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopFont();

    ImGui::Spacing();
    ImGui::PushFont(fonts.pick(26 * scale, true));
    ImGui::SetCursorPosX((ImGui::GetWindowWidth() - 240 * scale) * 0.5f);
    ImGui::PushStyleColor(ImGuiCol_Button, kAccent);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1.0f, 0.72f, 0.30f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.85f, 0.50f, 0.05f, 1.0f));
    if (ImGui::Button(text::display(build::tx("online.PickerCancel")).c_str(), ImVec2(240 * scale, buttonHeight)))
      action = [&picker] { picker.cancel(); };
    ImGui::PopStyleColor(3);
    ImGui::PopFont();
  }
  // ImGui wants End after Begin even when Begin returned false; the same holds for EndChild above.
  ImGui::End();
  ImGui::PopStyleVar(4);
  ImGui::PopStyleColor();
  return action;
}

}  // namespace kb::client
