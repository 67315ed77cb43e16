/*
 * Draws the dial and dashboard-button pictures pixel by pixel and builds the set of materials that
 * one car wears. carTextures comes first: it asks the resource cache for each picture by key and
 * hands over a painter or noise maker for it. Its result goes into makeCarMaterials, which creates
 * new Material objects on every call but only shares the pictures, so two cars can differ in paint
 * and dirt while using the same textures. Materials that may light up or get dirty leave here with
 * black emission and the unlit pictures.
 */
#include "models/cars/CarLook.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextureGen.h"
#include "platform/runtime/Resources.h"

namespace kb::cars {
namespace {
using render::Material;
using render::Texture;

constexpr float kPi = 3.14159265f;

// Calls f once per pixel with the pixel centre as (u, v), both strictly between 0 and 1, and
// stores the RGBA it returns. With w = 128 the first column is sampled at u = 0.5 / 128, about
// 0.004, so patterns sit evenly between the edges.
std::shared_ptr<Texture> paint(int w, int h, const auto& f) {
  auto t = std::make_shared<Texture>(w, h);
  t->edit([&](std::vector<uint8_t>& px) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The clamp must come before the byte cast below, because casting a float outside 0..255
        // to uint8_t is undefined.
        const glm::vec4 c = glm::clamp(f((x + 0.5f) / w, (y + 0.5f) / h), 0.0f, 1.0f);
        uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
        // Adding a half rounds to the nearest step: 0.5 becomes 128, and 1.0 gives 255.5, which
        // still truncates to 255.
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(c[i] * 255.0f + 0.5f);
      }
  });
  return t;
}

// A round dial face: dark, ticks round three quarters of the rim (the needle is an object of its
// own on the dashboard). Lit, the ticks glow warm white and the face shows a soft blue.
std::shared_ptr<Texture> dial(bool lit) {
  const glm::vec4 face = lit ? glm::vec4(0.06f, 0.12f, 0.22f, 1) : glm::vec4(0.05f, 0.05f, 0.06f, 1);
  const glm::vec4 mark = lit ? glm::vec4(1.0f, 0.93f, 0.78f, 1) : glm::vec4(0.42f, 0.42f, 0.44f, 1);
  const glm::vec4 red = lit ? glm::vec4(1.0f, 0.25f, 0.15f, 1) : glm::vec4(0.35f, 0.12f, 0.10f, 1);
  auto t = paint(128, 128, [&](float u, float v) {
    // Moves the origin to the middle and turns v over so that y grows as v falls. r is 0.5 at the
    // middle of an edge and about 0.71 in a corner, so the bezel test also fills the corners.
    const float x = u - 0.5f, y = 0.5f - v, r = std::sqrt(x * x + y * y);
    if (r > 0.48f) return glm::vec4(0.1f, 0.1f, 0.11f, 1);  // bezel
    float a = std::atan2(y, x);                                // 0 at the right, counter-clockwise
    // the scale runs from 225 degrees (low) clockwise to -45 degrees (high)
    float s = (225.0f * kPi / 180.0f - a);
    if (s < 0) s += 2 * kPi;
    const float span = 270.0f * kPi / 180.0f;
    if (r > 0.36f && r < 0.45f && s <= span) {
      // Splits the 270 degree span into twelve steps of 22.5 degrees and keeps the position within
      // a step. At s = 90 degrees that is 4.0, so the fraction is 0 and a major tick is drawn.
      const float tick = std::fmod(s / span * 12.0f, 1.0f);
      // A major tick straddles the step boundary, hence the test at both ends of the fraction.
      const bool major = tick < 0.09f || tick > 0.91f;
      const bool minor = std::fabs(tick - 0.5f) < 0.04f && r > 0.40f;
      // Ticks past four fifths of the span, above 216 degrees, take the red colour.
      if (major || minor) return s > span * 0.8f ? red : mark;
    }
    if (r < 0.05f) return mark;
    return face * (1.0f - 0.4f * r);
  });
  t->setName(lit ? "KillometrOn" : "KillometrOff");
  return t;
}

// A row of six rounded buttons with small symbols; lit, the symbols glow.
std::shared_ptr<Texture> buttons(bool lit) {
  const glm::vec4 panel(0.07f, 0.07f, 0.08f, 1), key(0.16f, 0.16f, 0.18f, 1);
  const glm::vec4 glyph = lit ? glm::vec4(0.45f, 0.85f, 1.0f, 1) : glm::vec4(0.32f, 0.32f, 0.34f, 1);
  auto t = paint(128, 32, [&](float u, float v) {
    // u stays below 1, so cell stays below 6 and the key number k taken from it is 0 to 5.
    const float cell = u * 6.0f, cu = std::fmod(cell, 1.0f);
    const float dx = std::fabs(cu - 0.5f), dy = std::fabs(v - 0.5f);
    if (dx > 0.40f || dy > 0.36f) return panel;
    const int k = static_cast<int>(cell);
    // Twice the distance from the key's centre, in units of the cell, so the ring below lies
    // between 0.10 and 0.16 of a cell.
    const float r = std::sqrt(dx * dx * 4.0f + dy * dy * 4.0f);
    // Three symbols repeat by k % 3: a ring on keys 0 and 3, an upright bar on 1 and 4, a cross on
    // 2 and 5. The cross needs only one line test because dx and dy are absolute values, which
    // mirrors it into all four quarters.
    const bool sym = (k % 3 == 0 && r < 0.32f && r > 0.2f) || (k % 3 == 1 && dx < 0.06f && dy < 0.22f) ||
                     (k % 3 == 2 && std::fabs(dx - dy * 0.6f) < 0.05f && dy < 0.22f);
    return sym ? glyph : key;
  });
  t->setName(lit ? "DashboardOn" : "DashboardOff");
  return t;
}

// Materials the look hub lights or dirties start with their emission switched on and black, so
// that setting "_EmissionColor" is all it takes.
void darkEmission(Material& m) {
  m.enableKeyword("_EMISSION");
  m.setColor("_EmissionColor", {0, 0, 0, 1});
}

}  // namespace

CarTextures carTextures(Resources& res) {
  CarTextures t;
  auto dirt = [&](const char* name, uint32_t seed, glm::vec4 a, glm::vec4 b) {
    // The maker captures its arguments by reference, so it has to run before getOrMake returns.
    // The key depends on the name alone, not on the seed or colours.
    return res.getOrMake<Texture>(std::string("Car/") + name, [&] {
      auto tex = render::texgen::noise(64, seed, a, b, 3);
      tex->setName(name);
      return tex;
    });
  };
  t.DirtBody = dirt("DirtBody", 31, {0.20f, 0.16f, 0.11f, 1}, {0.42f, 0.35f, 0.26f, 1});
  t.DirtLastic = dirt("DirtLastic", 32, {0.25f, 0.20f, 0.14f, 1}, {0.38f, 0.31f, 0.22f, 1});
  t.DirtGlass = dirt("DirtGlass", 33, {0.30f, 0.26f, 0.20f, 1}, {0.52f, 0.46f, 0.38f, 1});
  t.KillometrOff = res.getOrMake<Texture>("Car/KillometrOff", [] { return dial(false); });
  t.KillometrOn = res.getOrMake<Texture>("Car/KillometrOn", [] { return dial(true); });
  t.DashboardOff = res.getOrMake<Texture>("Car/DashboardOff", [] { return buttons(false); });
  t.DashboardOn = res.getOrMake<Texture>("Car/DashboardOn", [] { return buttons(true); });
  return t;
}

CarMaterials makeCarMaterials(const content::CarInfo& car, const CarTextures& tex) {
  const content::CarLook& look = car.look;
  // The prefix comes from the car's name, so two cars of the same model get equal material names
  // on separate materials.
  const std::string p = car.carName + "_";
  CarMaterials m;
  m.BodyMat = render::litMaterial(p + "BodyMat", glm::vec4(look.paint, 1), 0.85f, 0.9f);
  m.BodyMat->setFloat("_Occlusion", 0.0f);
  // Body, glass and tyres carry their dirt picture in the emission map slot, so that slot is not
  // free for a glow picture on them.
  m.BodyMat->setTexture("_EmissionMap", tex.DirtBody);
  darkEmission(*m.BodyMat);

  m.GlassMat = std::make_shared<Material>(p + "GlassMat", render::ShaderKind::Transparent);
  m.GlassMat->setMainColor({0.10f, 0.14f, 0.18f, 0.55f});  // below one: blended over the interior
  m.GlassMat->setFloat("_Smoothness", 0.95f);
  m.GlassMat->setColor("_SpecColor", {1, 1, 1, 1});
  m.GlassMat->setTexture("_EmissionMap", tex.DirtGlass);
  darkEmission(*m.GlassMat);
  m.GlassMatIn = std::make_shared<Material>(p + "GlassMatIn", render::ShaderKind::Transparent);
  // The inner faces are more transparent than the outer ones, 0.30 against 0.55, so the view out
  // of the cabin is clearer than the view in.
  m.GlassMatIn->setMainColor({0.10f, 0.14f, 0.18f, 0.30f});
  m.GlassMatIn->setFloat("_Smoothness", 0.9f);
  m.GlassMatIn->setColor("_SpecColor", {0.6f, 0.6f, 0.6f, 1});
  m.GlassMatIn->setTexture("_EmissionMap", tex.DirtGlass);
  darkEmission(*m.GlassMatIn);

  m.RingMat = render::litMaterial(p + "RingMat", glm::vec4(look.rim, 1), 0.9f, 0.9f);
  m.LasticMat = render::litMaterial(p + "LasticMat", {0.07f, 0.07f, 0.08f, 1}, 0.2f, 0.15f);
  m.LasticMat->setTexture("_EmissionMap", tex.DirtLastic);
  darkEmission(*m.LasticMat);
  m.DashboardMat = render::litMaterial(p + "DashboardMat", glm::vec4(look.interior, 1), 0.3f, 0.2f);

  m.LWireMat = render::litMaterial(p + "LWireMat", look.lightWire, 0.6f, 0.5f);
  darkEmission(*m.LWireMat);
  m.FrontLightMat = render::litMaterial(p + "FrontLightMat", look.headlight, 0.95f, 1.0f);
  darkEmission(*m.FrontLightMat);
  m.BackLightMat = render::litMaterial(p + "BackLightMat", look.rearLight, 0.9f, 0.9f);
  darkEmission(*m.BackLightMat);

  m.Killometer = render::litMaterial(p + "Killometer", {1, 1, 1, 1}, 0.6f, 0.4f);
  // Only the unlit picture is attached. Lighting the dial means swapping in KillometrOn from
  // CarTextures as well as raising the emission colour; the buttons below work the same way.
  m.Killometer->setMainTexture(tex.KillometrOff);
  darkEmission(*m.Killometer);
  m.DashboardBtns = render::litMaterial(p + "DashboardBtns", {1, 1, 1, 1}, 0.5f, 0.3f);
  m.DashboardBtns->setMainTexture(tex.DashboardOff);
  darkEmission(*m.DashboardBtns);

  m.TrimMat = render::litMaterial(p + "TrimMat", glm::vec4(look.trim, 1), 0.35f, 0.2f);
  return m;
}

}  // namespace kb::cars
