/*
 * Shows one frame's figures in a small ImGui window pinned to the top left corner. It has to run
 * inside an open ImGui frame, and it leaves the style and font stacks as it found them.
 */
#include "app/client/Overlay.h"

#include <imgui.h>

namespace kb::client {

void drawOverlay(const FrameFigures& f, int frames, const std::string& scene, ImFont* font) {
  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.72f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 10));
  // NoInputs lets clicks pass through to whatever lies beneath, and NoSavedSettings keeps the
  // window out of ImGui's settings file.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  if (ImGui::Begin("##debug", nullptr, flags)) {
    ImGui::PushFont(font);
    ImGui::TextColored(ImVec4(1.0f, 0.62f, 0.10f, 1), "Khiaban debug");
    ImGui::Separator();
    ImGui::Text("frame      %6.2f ms  (%d fps)", f.frameMs, frames);
    ImGui::Text("physics    %6.2f ms", f.physicsMs);
    ImGui::Text("draw calls %6d", f.drawCalls);
    ImGui::Text("triangles  %6lld", f.triangles);
    ImGui::Text("ui objects %6d", f.uiWidgets);
    ImGui::Text("scene      %s", scene.c_str());
    ImGui::PopFont();
  }
  // ImGui requires End even when Begin returned false, so it stays outside the if.
  ImGui::End();
  ImGui::PopStyleVar(2);
}

}  // namespace kb::client
