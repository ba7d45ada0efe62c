#pragma once
// The OpenGL 3.3 core context of a window (a real one, or a hidden one on SDL's offscreen
// driver for headless pictures), or the WebGL2 context of the page's canvas in the browser, and
// reading the finished frame back.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace app {

class GlContext {
 public:
  GlContext() = default;
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Sets the context attributes SDL needs before a window is created.
  static void SetAttributes(int samples);
  bool Create(SDL_Window* window, std::string* error);
  void SetVsync(bool on);
  void Swap();
  // "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6"
  std::string Describe() const;
  // Mesa's llvmpipe, softpipe or swrast: every pixel is shaded on the processor.
  bool IsSoftware() const;
  // The back buffer as rows of RGB bytes, top row first.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace app
