#pragma once
// The game window with its OpenGL 3.3 core context (GLES 3.0 on phones later), vsync and the
// fullscreen toggle.
#include <SDL.h>

#include <string>

namespace kb::client {

class Window {
 public:
  Window() = default;
  ~Window() { close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Needs SDL's video started. False (and error says why) without a display or GL 3.3.
  // gles: an OpenGL ES 3.0 context (a phone's), else a desktop OpenGL 3.3 core one.
  bool open(const std::string& title, int width, int height, bool fullscreen, bool vsync, std::string* error,
            bool gles = false);
  bool gles() const { return gles_; }
  void close();
  void toggleFullscreen();
  void swap() { SDL_GL_SwapWindow(window_); }
  int drawableWidth() const;   // pixels of the framebuffer
  int drawableHeight() const;
  int width() const;           // window units, the UI's and the mouse's space
  int height() const;
  SDL_Window* sdl() const { return window_; }
  SDL_GLContext context() const { return context_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
};

}  // namespace kb::client
