#pragma once
// The picture of one frame: the 3D scene, its particles and trails, then the interface on top.
// Reads the world and never changes it; its only state is visual (particles, trails, glyphs).
#include <string>

#include "app/effects_renderer.h"
#include "app/scene_renderer.h"
#include "app/ui_renderer.h"

namespace eng {
class World;
}

namespace app {

class GlContext;

class Renderer {
 public:
  // Needs a current GL context.
  bool Init(const std::string& fontPath, std::string* error);
  // Draws once in every state the frames use, so that a driver which compiles its code for each
  // state on first use (the software rasteriser: tens of milliseconds each) does so now rather
  // than in the middle of play. Leaves the picture undefined; the next frame clears it.
  void WarmUp();
  // Moves particles and trails on by one frame of game time; call every frame, drawn or not.
  void Advance(const eng::World& world, float dt);
  void Draw(const eng::World& world, int width, int height);
  // Advance and Draw in one walk of the scene: a frame of the window.
  void AdvanceAndDraw(const eng::World& world, float dt, int width, int height);
  const SceneDrawStats& lastStats() const { return stats_; }

 private:
  // Draws the frame, advancing the effects by *advance first unless it is null.
  void Picture(const eng::World& world, int width, int height, const float* advance);

  SceneRenderer scene_;
  EffectsRenderer effects_;
  UiRenderer ui_;
  SceneDrawStats stats_;
  bool warnedNoCamera_ = false;
};

// Draws the world once more and writes the picture to a PNG file.
bool SaveScreenshot(Renderer& renderer, const GlContext& gl, const eng::World& world, int width, int height,
                    const std::string& path, std::string* error);

}  // namespace app
