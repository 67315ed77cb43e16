/*
 * Opens an SDL window with an OpenGL context, desktop 3.3 core or ES 3.0, and answers size
 * questions about it. The window comes first and the context is made from it; closing undoes them
 * in the reverse order. The size and swap calls need an open window, while closing and the
 * fullscreen toggle do nothing without one.
 */
#include "app/client/Window.h"

#include "app/gl/DriverLifetime.h"

namespace kb::client {

bool Window::open(const std::string& title, int width, int height, bool fullscreen, bool vsync, std::string* error,
                  bool gles) {
  gles_ = gles;
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before either exists.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    if (error) *error = std::string("cannot open the window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = std::string(gles ? "cannot create an OpenGL ES 3.0 context (" : "cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")";
    // Takes the window down again, so a failed open leaves both handles null.
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  gl::keepDriverLoaded();
  // Adaptive vsync where the driver has it, plain vsync otherwise.
  if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!vsync) SDL_GL_SetSwapInterval(0);
  return true;
}

void Window::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void Window::toggleFullscreen() {
  if (!window_) return;
  // SDL's desktop fullscreen flag includes the plain fullscreen bit, so either mode counts as full
  // here.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  // On a high-DPI screen this differs from width(): an 800-unit window at double scale has 1600
  // pixels.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}
int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

}  // namespace kb::client
