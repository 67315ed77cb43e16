/*
 * Projects each enabled, non-empty text of the scene to the screen and adds it to an ImGui draw
 * list. Texts facing away, behind the near plane, well off screen or too small are dropped before
 * any shaping or measuring.
 */
#include "app/client/WorldTexts.h"

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/text/PersianText.h"
#include "platform/ui/WorldText.h"

namespace kb::client {

int drawWorldTexts(Scene& scene, const render::CameraView& view, ImDrawList* dl, Vec2 pixels, const Fonts& fonts) {
  if (pixels.x <= 0 || pixels.y <= 0) return 0;
  const glm::mat4 viewProj = view.camera.projection(pixels.x / pixels.y) * view.view;
  const float focal = view.camera.projection(1.0f)[1][1];  // 1 / tan(half the vertical field of view)
  int drawn = 0;
  for (ui::WorldText* t : scene.findObjectsOfType<ui::WorldText>()) {
    if (!t->enabled() || t->text.empty()) continue;
    const Vec3 at = t->gameObject().transform.position();
    if (t->oneSided) {
      // the camera's place in the world is the view's inverse translation
      const Vec3 eye = Vec3(glm::inverse(view.view)[3]);
      // Only an eye on the forward side sees a one-sided text; exactly edge-on gives 0 and is
      // skipped too.
      if (glm::dot(eye - at, t->gameObject().transform.forward()) <= 0.0f) continue;
    }
    const glm::vec4 clip = viewProj * glm::vec4(at, 1.0f);
    if (clip.w <= view.camera.nearClip) continue;  // behind the camera or too close to read
    const float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
    // The margin past 1 keeps texts whose anchor is just off screen but whose letters may reach
    // in.
    if (ndcX < -1.2f || ndcX > 1.2f || ndcY < -1.2f || ndcY > 1.2f) continue;
    // With characterSize 0.5, focal 1.732 (60°), height 1080 and clip.w 10, px is about 47.
    const float px = t->characterSize * focal * pixels.y * 0.5f / clip.w;
    if (px < 4.0f) continue;  // too far to read
    const std::string shown = t->alreadyShaped ? t->text : text::display(t->text);
    ImFont* font = fonts.pick(px, t->bold);
    const ImVec2 size = font->CalcTextSizeA(px, 1e9f, 0.0f, shown.c_str());
    float x = (ndcX * 0.5f + 0.5f) * pixels.x;
    // NDC y points up and ImGui's y down, hence the minus; half the height centres the line on its
    // anchor.
    const float y = (0.5f - ndcY * 0.5f) * pixels.y - size.y * 0.5f;
    if (t->align == ui::TextAlign::Center) x -= size.x * 0.5f;
    if (t->align == ui::TextAlign::Right) x -= size.x;
    const Color& c = t->color;
    const ImU32 colour = IM_COL32(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255),
                                  static_cast<int>(c.a * 255));
    dl->AddText(font, px, ImVec2(x, y), colour, shown.c_str());
    ++drawn;
  }
  return drawn;
}

}  // namespace kb::client
