/*
 * Owns the GL context of one window and reads its picture back. SetAttributes comes before the
 * window is made and Create after it; the other calls need the context Create leaves current. The
 * window is borrowed and not destroyed here.
 */
#include "app/gl_context.h"

#include "app/gl_api.h"
// SDL after the GL header, so that no other GL header comes first.
#include <SDL.h>

namespace app {

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

namespace {
#ifdef __EMSCRIPTEN__
constexpr int kMinor = 0;
constexpr int kProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* kContextName = "WebGL2 (OpenGL ES 3.0)";
#else
constexpr int kMinor = 3;
constexpr int kProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr const char* kContextName = "OpenGL 3.3 core";
#endif
}  // namespace

void GlContext::SetAttributes(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// The error pointer must not be null. When the driver's version is too low, the context stays in
// context_ and the destructor deletes it. epoxy reports 3.3 as 33 and needs a current context, so
// the check follows the creation.
bool GlContext::Create(SDL_Window* window, std::string* error) {
  window_ = window;
  context_ = SDL_GL_CreateContext(window);
  if (!context_) {
    *error = std::string("cannot create a ") + kContextName + " context: " + SDL_GetError();
    return false;
  }
#ifndef __EMSCRIPTEN__
  if (epoxy_gl_version() < 33) {
    *error = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) + "." +
             std::to_string(epoxy_gl_version() % 10);
    return false;
  }
#endif
  return true;
}

void GlContext::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

std::string GlContext::Describe() const {
  auto str = [](GLenum e) {
    const auto* s = reinterpret_cast<const char*>(glGetString(e));
    return std::string(s ? s : "?");
  };
  return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

// A driver that gives no name counts as hardware.
bool GlContext::IsSoftware() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = r ? r : "";
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}

// Call it before Swap, after which the back buffer's contents are undefined.
std::vector<std::uint8_t> GlContext::ReadPixels(int width, int height) const {
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> rows(pixels * 4);
  // RGBA, the one format ES promises to read back; the alpha that blending leaves in the buffer
  // is dropped, so it never makes see-through pixels.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // Packs in place, front to back: a pixel's target never lies past its source, so no unread byte
  // is overwritten. Pixel 2 moves from bytes 8-10 to 6-8.
  for (std::size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c) rows[i * 3 + c] = rows[i * 4 + c];
  rows.resize(pixels * 3);
  // GL's rows start at the bottom.
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  // Rows are swapped in pairs from the outside in; with 5 rows, 0 and 4 swap, then 1 and 3, and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rows.begin() + y * stride, rows.begin() + (y + 1) * stride, rows.begin() + (height - 1 - y) * stride);
  return rows;
}

}  // namespace app
