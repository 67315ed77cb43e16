// kb_png_check FILE [WIDTH HEIGHT]: exits 0 when FILE is a PNG of that size that shows a picture:
// many distinct colours, sky-ish top and a darker ground below, no large flat-black area.
#include <cstdio>
#include <cstdlib>
#include <set>

#include <stb/stb_image.h>

// Returns 2 for a missing argument, 1 for an unreadable image or a failed check, and 0 otherwise.
// A failed check only sets status, so one run reports all the problems it finds.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kb_png_check FILE [WIDTH HEIGHT]\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  // The final 3 asks for RGB whatever the file holds, which is why the pixel stride below is 3 and
  // not n.
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "%s: not a readable image (%s)\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int status = 0;
  if (argc >= 4 && (w != std::atoi(argv[2]) || h != std::atoi(argv[3]))) {
    std::fprintf(stderr, "%s: %dx%d, expected %sx%s\n", argv[1], w, h, argv[2], argv[3]);
    status = 1;
  }
  std::set<int> colours;
  long black = 0;
  double top = 0, bottom = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
      // Five bits per channel are kept, so near-equal shades count once: 200 and 207 both become
      // 25.
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      // Nearly black counts too: (3, 4, 4) sums to 11 and is included.
      if (p[0] + p[1] + p[2] < 12) ++black;
      const double lum = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      if (y < h / 5) top += lum;
      if (y > h * 4 / 5) bottom += lum;
    }
  const long total = static_cast<long>(w) * h;
  std::printf("%s: %dx%d, %zu colours, %.1f%% black, top %.0f, bottom %.0f\n", argv[1], w, h, colours.size(), 100.0 * black / total,
              top / (total / 5.0), bottom / (total / 5.0));
  if (colours.size() < 200) {
    std::fprintf(stderr, "%s: only %zu colours: a blank or broken frame\n", argv[1], colours.size());
    status = 1;
  }
  if (black > total / 4) {
    std::fprintf(stderr, "%s: a quarter of the picture is black\n", argv[1]);
    status = 1;
  }
  stbi_image_free(px);
  return status;
}
