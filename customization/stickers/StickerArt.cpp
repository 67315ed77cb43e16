/*
 * Draws sticker pictures in code and wraps them in a transparent material. The art name picks one
 * of two routes: words and numbers are rasterised from a bold font into a coverage map, while the
 * other pictures ask a shape function which colour, if any, lies at a point. Both routes end in
 * RGBA bytes with straight alpha, top row first. The font is read once and shared by later calls;
 * if it cannot be read, the text is left blank and the rest is still drawn.
 */
#include "customization/stickers/StickerArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include <stb/stb_truetype.h>  // the implementation lives in Debian's libstb

#include "platform/text/PersianText.h"

namespace kb::stickers {
namespace {

using Pt = glm::vec2;

// [SECTION] shapes, in picture coordinates -1..1 with y up
bool inPolygon(Pt p, const std::vector<Pt>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Pt a = poly[i], b = poly[j];
    // Even-odd rule: each edge crossing p's height to the right of p flips the answer, so concave
    // outlines work too. Using the same strict comparison for both ends counts a shared corner
    // once and skips level edges, which would otherwise divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::vector<Pt> scaled(const std::vector<Pt>& poly, float s) {
  std::vector<Pt> out;
  for (Pt p : poly) out.push_back(p * s);
  return out;
}

std::vector<Pt> starPolygon() {
  std::vector<Pt> p;
  for (int k = 0; k < 10; ++k) {
    // Corners go round from the top in steps of 36 degrees, alternating tip and notch: k = 0 is
    // the tip at 90 degrees, k = 1 the notch at 126.
    const float a = glm::radians(90.0f + 36.0f * static_cast<float>(k));
    const float r = k % 2 == 0 ? 0.92f : 0.38f;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

const std::vector<Pt> kBolt = {{0.15f, 0.95f}, {-0.55f, -0.05f}, {-0.05f, -0.05f}, {-0.3f, -0.95f},
                               {0.6f, 0.2f},   {0.08f, 0.2f},    {0.45f, 0.95f}};

// 0 outside, 1 the main colour, 2 the second colour
int starAt(Pt p) {
  static const std::vector<Pt> star = starPolygon(), rim = scaled(starPolygon(), 1.0f);
  // The smaller star is tested first because it lies inside the rim; what remains between them is
  // the border. On the top tip the main colour ends at 0.92 * 0.84, about 0.77.
  if (inPolygon(p, scaled(star, 0.84f))) return 1;
  return inPolygon(p, rim) ? 2 : 0;
}

int boltAt(Pt p) {
  static const std::vector<Pt> inner = scaled(kBolt, 0.86f);
  if (inPolygon(p, inner)) return 1;
  return inPolygon(p, kBolt) ? 2 : 0;
}

// Five tongues licking to the right from a base on the left, a hot core inside.
int flamesAt(Pt p) {
  const std::array<float, 5> centre{-0.62f, -0.32f, 0.0f, 0.3f, 0.58f}, length{1.25f, 1.7f, 1.45f, 1.8f, 1.3f};
  int best = 0;
  for (size_t k = 0; k < centre.size(); ++k) {
    const float t = (p.x + 0.95f) / length[k];  // 0 at the base, 1 at the tip
    if (t < 0.0f || t > 1.0f) continue;
    const float wave = 0.09f * std::sin(t * 7.0f + static_cast<float>(k));
    // each tongue swells out of the front and thins to its tip
    const float swell = std::min(1.0f, t / 0.18f);
    // The half width is zero at the base and grows to full swell at t = 0.18. At t = 0.5 it is
    // 0.17 * 0.5 * 0.85 + 0.01, about 0.082, and the core takes the inner 45 percent of that.
    const float half = (0.17f * (1.0f - t) * (1.0f - t * 0.3f) + 0.01f) * std::sqrt(swell);
    const float d = std::abs(p.y - centre[k] - wave * t);
    // The core returns at once, so it shows over any tongue it overlaps; a plain hit is only
    // remembered, as a later tongue may still have its core here.
    if (d < half * 0.45f && t < 0.7f) return 2;
    if (d < half) best = 1;
  }
  return best;
}

int stripesAt(Pt p) {
  if (std::abs(p.y) > 0.98f) return 0;
  // Mirroring x gives two equal stripes with a clear gap between them: both -0.3 and 0.3 fall in
  // the main colour, while 0 falls in the gap.
  const float x = std::abs(p.x);
  if (x > 0.12f && x < 0.42f) return 1;
  if ((x > 0.06f && x <= 0.12f) || (x >= 0.42f && x < 0.48f)) return 2;
  return 0;
}

int checkeredAt(Pt p) {
  const float y = p.y - 0.08f * std::sin(p.x * 3.0f);  // the flag waves
  if (p.x < -0.9f || p.x > 0.9f || std::abs(y) > 0.6f) return 0;
  // Squares are 0.3 wide, six across and four high. The bounds test above keeps both sums from
  // going negative, so the remainder is 0 or 1. For p = (0.1, 0) the column is 3 and the row 1, an
  // even sum, hence the main colour.
  const int cx = static_cast<int>(std::floor((p.x + 0.9f) / 0.3f)), cy = static_cast<int>(std::floor((y + 0.6f) / 0.3f));
  return (cx + cy) % 2 == 0 ? 1 : 2;
}

int roundelAt(Pt p) {
  const float r = glm::length(p);
  // The tests run from the outside inwards, so each one only needs the inner radius of its ring.
  if (r > 0.95f) return 0;
  if (r > 0.78f) return 2;
  if (r > 0.42f) return 1;
  return r > 0.3f ? 2 : 1;
}

// [SECTION] glyphs
struct Font {
  // stb_truetype keeps a pointer into these bytes, so they must outlive info and must not be
  // reallocated once it is set up.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
};

const Font& boldFont() {
  static Font font;
  static std::once_flag once;
  // A failed load is not tried again: ok stays false for the rest of the run.
  std::call_once(once, [] {
    const char* dir = std::getenv("KHIABAN_FONT_DIR");
    const std::filesystem::path path = std::filesystem::path(dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu") / "DejaVuSans-Bold.ttf";
    std::ifstream in(path, std::ios::binary);
    font.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // The empty check comes first so that stb never reads a header from a missing file.
    font.ok = !font.bytes.empty() && stbtt_InitFont(&font.info, font.bytes.data(), stbtt_GetFontOffsetForIndex(font.bytes.data(), 0));
  });
  return font;
}

// The coverage (0..1) of a line of text fitted into the box (pixels) and centred on it.
std::vector<float> textCoverage(const std::string& utf8, int size, glm::vec2 boxMin, glm::vec2 boxMax) {
  std::vector<float> cov(static_cast<size_t>(size * size), 0.0f);
  const Font& f = boldFont();
  if (!f.ok || utf8.empty()) return cov;
  const std::u32string line = text::toUtf32(text::shape(utf8));  // drawn left to right as it comes
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  // the run's width and height in font units, then the scale that fits the box
  float width = 0;
  // Both start at zero, so the baseline counts towards the height even if no glyph touches it.
  int top = 0, bottom = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const int g = stbtt_FindGlyphIndex(&f.info, static_cast<int>(line[i]));
    int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&f.info, g, &adv, &lsb);
    if (stbtt_GetGlyphBox(&f.info, g, &x0, &y0, &x1, &y1)) {
      top = std::max(top, y1);
      bottom = std::min(bottom, y0);
    }
    width += static_cast<float>(adv);
    if (i + 1 < line.size())
      width += static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, g, stbtt_FindGlyphIndex(&f.info, static_cast<int>(line[i + 1]))));
  }
  // A line of blanks has width but no ink; leaving here also avoids dividing by a zero height
  // below.
  if (width <= 0 || top <= bottom) return cov;
  const glm::vec2 box = boxMax - boxMin;
  // The tighter side decides, which keeps the letters' proportions. A run of 2000 by 1500 units in
  // a 100 by 50 box gets min(0.05, 0.033), so the height limits it and about 17 pixels stay free
  // on each side.
  const float scale = std::min(box.x / width, box.y / static_cast<float>(top - bottom));
  float penX = boxMin.x + (box.x - width * scale) * 0.5f;
  // Font units go up and pixel rows go down, so the baseline lies the scaled top below the upper
  // edge of the centred ink.
  const float baseline = boxMin.y + (box.y - static_cast<float>(top - bottom) * scale) * 0.5f + static_cast<float>(top) * scale;
  for (size_t i = 0; i < line.size(); ++i) {
    const int g = stbtt_FindGlyphIndex(&f.info, static_cast<int>(line[i]));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, g, &adv, &lsb);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bmp = stbtt_GetGlyphBitmap(&f.info, scale, scale, g, &w, &h, &xoff, &yoff);
    // Only the placement is rounded; penX keeps its fraction, so rounding errors do not add up
    // along the line.
    const int ox = static_cast<int>(std::lround(penX)) + xoff, oy = static_cast<int>(std::lround(baseline)) + yoff;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = ox + x, py = oy + y;
        if (px < 0 || py < 0 || px >= size || py >= size) continue;
        float& c = cov[static_cast<size_t>(py * size + px)];
        // Neighbouring glyph bitmaps may overlap, and taking the larger value keeps one from
        // erasing the other's ink.
        c = std::max(c, static_cast<float>(bmp[y * w + x]) / 255.0f);
      }
    if (bmp) stbtt_FreeBitmap(bmp, nullptr);
    penX += static_cast<float>(adv) * scale;
    if (i + 1 < line.size())
      penX += static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, g, stbtt_FindGlyphIndex(&f.info, static_cast<int>(line[i + 1])))) * scale;
  }
  return cov;
}

// The coverage grown by radius pixels (the outline around a word).
std::vector<float> dilate(const std::vector<float>& cov, int size, int radius) {
  // Results go to a separate buffer, otherwise pixels already grown would grow again.
  std::vector<float> out(cov.size(), 0.0f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float m = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          // Cutting the square to a disc rounds the outline's corners; radius 2 leaves 13 of the
          // 25 offsets.
          if (dx * dx + dy * dy > radius * radius) continue;
          const int px = x + dx, py = y + dy;
          if (px < 0 || py < 0 || px >= size || py >= size) continue;
          m = std::max(m, cov[static_cast<size_t>(py * size + px)]);
        }
      out[static_cast<size_t>(y * size + x)] = m;
    }
  return out;
}

glm::vec4 over(const glm::vec4& top, const glm::vec4& under) {
  // Colours are not premultiplied, so each is weighted by its alpha and the sum divided by the
  // combined alpha. A fully clear result returns early to avoid dividing by zero.
  const float a = top.a + under.a * (1.0f - top.a);
  if (a <= 0.0f) return glm::vec4(0.0f);
  return {(glm::vec3(top) * top.a + glm::vec3(under) * under.a * (1.0f - top.a)) / a, a};
}

}  // namespace

std::shared_ptr<render::Texture> drawSticker(const StickerInfo& info, int size) {
  size = std::max(size, 8);
  std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4), 0);
  const glm::vec4 main(info.color, 1.0f), second(info.outline, 1.0f);
  auto put = [&](int x, int y, const glm::vec4& c) {
    const size_t i = static_cast<size_t>((y * size + x) * 4);
    for (int k = 0; k < 4; ++k) rgba[i + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
  };
  if (info.art == "word" || info.art == "number") {
    const bool number = info.art == "number";
    // The number's box is the middle 52 percent of the picture; its corners are 0.37 of the size
    // from the centre, inside the inner disc's radius of 0.43.
    const float s = static_cast<float>(size);
    // a number sits on a round plate of the second colour; a word stands alone with an outline
    const std::vector<float> cov = number ? textCoverage(info.text, size, {s * 0.24f, s * 0.24f}, {s * 0.76f, s * 0.76f})
                                          : textCoverage(info.text, size, {s * 0.06f, s * 0.25f}, {s * 0.94f, s * 0.75f});
    // The outline grows with the picture, 8 pixels at size 512, but never falls below 2.
    const std::vector<float> rim = number ? std::vector<float>() : dilate(cov, size, std::max(2, size / 64));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        glm::vec4 c(0.0f);
        if (number) {
          const float r = glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - glm::vec2(s * 0.5f)) / (s * 0.5f);
          // Each product is the distance to the circle in pixels, so clamping it fades the edge
          // over one pixel. The ring lies within the plate, so plate - ring is the band between
          // them: 9 pixels wide at size 200.
          const float plate = std::clamp((0.95f - r) * s * 0.5f, 0.0f, 1.0f), ring = std::clamp((0.86f - r) * s * 0.5f, 0.0f, 1.0f);
          c = over(glm::vec4(glm::vec3(main), plate - ring), glm::vec4(0.0f));
          c = over(glm::vec4(glm::vec3(second), ring), c);
        } else {
          c = glm::vec4(glm::vec3(second), rim[static_cast<size_t>(y * size + x)]);
        }
        c = over(glm::vec4(glm::vec3(main), cov[static_cast<size_t>(y * size + x)]), c);
        put(x, y, c);
      }
  } else {
    // An art name not matched below is drawn as the star.
    int (*shape)(Pt) = &starAt;
    if (info.art == "flames") shape = &flamesAt;
    else if (info.art == "stripes") shape = &stripesAt;
    else if (info.art == "checkered") shape = &checkeredAt;
    else if (info.art == "bolt") shape = &boltAt;
    else if (info.art == "roundel") shape = &roundelAt;
    constexpr int kSamples = 3;  // per side, for smooth edges
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        glm::vec4 sum(0.0f);
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            // Samples sit at the centres of a 3 by 3 grid in the pixel; y is flipped because rows
            // go down while shapes have y up.
            const Pt p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size) * 2.0f - 1.0f,
                       1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size) * 2.0f};
            const int k = shape(p);
            if (k == 1) sum += glm::vec4(glm::vec3(main), 1.0f);
            if (k == 2) sum += glm::vec4(glm::vec3(second), 1.0f);
          }
        sum /= static_cast<float>(kSamples * kSamples);
        // Dividing by alpha restores the full colour, so edges do not darken: with 6 of 9 samples
        // in the main colour, alpha is 0.67 and the colour is still the main one.
        put(x, y, sum.a > 0.0f ? glm::vec4(glm::vec3(sum) / sum.a, sum.a) : glm::vec4(0.0f));
      }
  }
  auto t = std::make_shared<render::Texture>();
  t->setPixels(size, size, std::move(rgba));
  t->setName(info.name);
  // Clamping keeps filtering at one edge from picking up the opposite edge.
  t->wrap = render::TextureWrap::Clamp;
  return t;
}

std::shared_ptr<render::Material> stickerMaterial(const StickerInfo& info, std::shared_ptr<render::Texture> art) {
  auto m = std::make_shared<render::Material>(info.name, render::ShaderKind::Transparent);
  m->setMainTexture(std::move(art));
  m->setMainColor(glm::vec4(1.0f));
  m->setFloat("_Smoothness", 0.6f);
  m->setRenderQueue(render::queue::Decal);  // after the glass it may lie on
  return m;
}

}  // namespace kb::stickers
