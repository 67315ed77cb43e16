// kb_render_demo [--screenshot FILE] [--frames N] [--instances N] [--gles] [--night]
// Opens a 1280x720 window with a GL 3.3 core context (--gles: OpenGL ES 3.0, as on phones) and
// draws the renderer's test scene.
// Prints draw calls, triangles and the median frame time; with --screenshot saves the last
// frame as a PNG and quits.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/gl/DriverLifetime.h"
#include "app/gl/GlRenderer.h"
#include "app/gl/ScreenCapture.h"
#include "app/gl/demo/DemoScene.h"

namespace {
// A negative frames means no count was given: parse clamps a given count to at least 1, so the two
// cases cannot be confused.
struct Options {
  std::string screenshot;
  int frames = -1;  // -1: until the window is closed (3 with --screenshot)
  int instances = 0;
  bool gles = false;
  bool night = false;
};

// A value option takes the next word with ++i, so the loop does not read that word as an option.
// As the last word it has no value, falls through to the final else and is reported as incomplete.
// atoi gives 0 for text that is no number, so "--frames abc" becomes 1 and "--instances abc"
// becomes 0.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--screenshot" && hasValue) o.screenshot = argv[++i];
    else if (a == "--frames" && hasValue) o.frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--instances" && hasValue) o.instances = std::max(0, std::atoi(argv[++i]));
    else if (a == "--gles") o.gles = true;
    else if (a == "--night") o.night = true;
    else {
      std::fprintf(stderr, "kb_render_demo: unknown or incomplete option '%s'\nusage: kb_render_demo [--screenshot FILE] [--frames N] [--instances N] [--gles] [--night]\n",
                   a.c_str());
      return false;
    }
  }
  // Decided after the loop so that the order of the options does not matter. Without a count there
  // is no last frame, and the screenshot is saved only on the last one.
  if (o.frames < 0 && !o.screenshot.empty()) o.frames = 3;
  return true;
}
}  // namespace

// Returns 2 for a bad command line, 1 when video, the renderer, the PNG or GL fails, and 0
// otherwise.
int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  if (opt.gles) SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "kb_render_demo: no video (%s); under a headless machine run it through xvfb-run\n", SDL_GetError());
    return 1;
  }
  // SDL applies these attributes to windows and contexts created afterwards, so they must all be
  // set before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, opt.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, opt.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("Khiaban renderer demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  // Without a window the context stays null too, so the one check below covers both failures.
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "kb_render_demo: cannot open a %s window (%s)\n", opt.gles ? "GLES 3.0" : "GL 3.3 core", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  kb::gl::keepDriverLoaded();
  SDL_GL_SetSwapInterval(0);  // frame times measure the work, not the display's refresh

  int status = 0;
  {
    // The locals of this block, scene and frame included, are destroyed at its end, while the
    // context still exists; GL calls made by their destructors would need it.
    kb::gl::GlRenderer renderer;
    std::string error;
    if (!renderer.init(&error)) {
      std::fprintf(stderr, "kb_render_demo: %s\n", error.c_str());
      status = 1;
    } else {
      std::printf("GL: %s | %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
      kb::demo::DemoScene scene(opt.instances, opt.night);
      kb::render::FrameScene frame;
      std::vector<double> times;
      bool running = true;
      // running is tested only here, so the frame in which a quit event arrives is still drawn,
      // timed and counted.
      for (int n = 0; running && (opt.frames < 0 || n < opt.frames); ++n) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
          if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) running = false;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        const auto start = std::chrono::steady_clock::now();
        // A fixed step makes the scene depend on the frame number and not on the machine's speed:
        // three frames are 0.05 s everywhere.
        scene.update(1.0f / 60.0f);
        scene.fill(frame);
        renderer.draw(frame, w, h);
        glFinish();  // count the GPU's part of the frame too
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // For --frames 3 this is n == 2; an open-ended run has no last frame.
        const bool last = opt.frames > 0 && n == opt.frames - 1;
        if (last && !opt.screenshot.empty()) {
          // Read before the swap, since the back buffer's contents are undefined after it, and
          // after the time was taken, so the capture does not count.
          const kb::gl::RgbImage img = kb::gl::captureFramebuffer(w, h);
          if (!kb::gl::savePng(opt.screenshot, img, &error)) {
            std::fprintf(stderr, "kb_render_demo: %s\n", error.c_str());
            status = 1;
          } else {
            std::printf("saved %s (%dx%d)\n", opt.screenshot.c_str(), w, h);
          }
        }
        SDL_GL_SwapWindow(window);
      }
      // GL keeps an error flag until it is read, so this check can still report an error raised in
      // an earlier frame.
      if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        std::fprintf(stderr, "kb_render_demo: GL error 0x%04x\n", err);
        status = 1;
      }
      // The first frame uploads every mesh and texture; the median shows the steady state.
      std::vector<double> sorted = times;
      // Only the copy is sorted, because times.front() must remain the first frame. With an even
      // count the upper middle is printed: index 2 of 4.
      std::sort(sorted.begin(), sorted.end());
      const auto& s = renderer.stats();
      std::printf("items %zu, instances %d, particles %d | draw calls %d (shadow %d), triangles %lld | frame time median %.2f ms, first %.2f ms over %zu frames\n",
                  frame.items.size(), s.instances, s.particles, s.drawCalls, s.shadowDrawCalls, s.triangles,
                  sorted.empty() ? 0.0 : sorted[sorted.size() / 2], times.empty() ? 0.0 : times.front(), times.size());
      renderer.shutdown();
    }
  }
  // The context goes before the window it was made for, and SDL itself last.
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
