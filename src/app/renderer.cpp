/*
 * Builds one frame by running the scene, effects and interface renderers in a fixed order over a
 * world it only reads. Drawing and advancing share one routine, where a null time step means that
 * particles and trails stand still. With a camera, a single walk feeds both scene and effects;
 * without one, a plain background and the interface remain.
 */
#include "app/renderer.h"

#include "app/gl_api.h"

#include "app/gl_context.h"
#include "app/png_writer.h"
#include "app/scene_walk.h"
#include "engine/log.h"
#include "engine/world.h"

namespace app {

bool Renderer::Init(const std::string& fontPath, std::string* error) {
  return scene_.Init(error) && effects_.Init(error) && ui_.Init(fontPath, error);
}

void Renderer::WarmUp() {
  scene_.WarmUp();
  effects_.WarmUp();
  ui_.WarmUp();
}

void Renderer::Advance(const eng::World& world, float dt) { effects_.Advance(world, dt); }

void Renderer::Draw(const eng::World& world, int width, int height) { Picture(world, width, height, nullptr); }

void Renderer::AdvanceAndDraw(const eng::World& world, float dt, int width, int height) { Picture(world, width, height, &dt); }

void Renderer::Picture(const eng::World& world, int width, int height, const float* advance) {
  glViewport(0, 0, width, height);
  ui_.Collect(world);
  if (auto view = MakeCameraView(world)) {
    warnedNoCamera_ = false;
    // Begin comes before the first Take, since it empties the lists that Take fills; the scene
    // draws from them after the walk.
    scene_.Begin(world, *view);
    if (advance) effects_.BeginAdvance(world);
    ForEachDrawnComponent(world, [&](const eng::SceneObject& obj, const eng::Component& c) {
      scene_.Take(obj, c);
      if (advance) effects_.Take(obj, c, *advance);
    });
    if (advance) effects_.FinishAdvance(*advance);
    stats_ = scene_.DrawTaken(width, height);
    effects_.Draw(*view, world.renderSettings());
    ui_.DrawWorldSpace(*view);
  } else {
    // Without a camera there is no shared walk, so the effects make their own and keep up with
    // game time.
    if (advance) effects_.Advance(world, *advance);
    if (!warnedNoCamera_) eng::log::Warning("no camera tagged \"MainCamera\"; only the interface is drawn");
    // Warns once for each spell without a camera; finding one resets the flag.
    warnedNoCamera_ = true;
    scene_.DrawBackground({0.05f, 0.05f, 0.08f, 1});
    stats_ = {};
  }
  ui_.Draw(width, height);
}

bool SaveScreenshot(Renderer& renderer, const GlContext& gl, const eng::World& world, int width, int height,
                    const std::string& path, std::string* error) {
  // Draw rather than AdvanceAndDraw, so that taking a picture moves no particle.
  renderer.Draw(world, width, height);
  return WritePng(path, width, height, gl.ReadPixels(width, height), error);
}

}  // namespace app
