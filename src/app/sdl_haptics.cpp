/*
 * Plays each haptic pattern as one effect on SDL's device 0. Open settles which of two ways Rumble
 * takes: a sine effect with the pattern's own wave and envelope, or SDL's simple rumble, which
 * gets only strength and length. Until Open succeeds device_ is null and Rumble does nothing.
 */
#include "app/sdl_haptics.h"

#include <SDL.h>

#include "engine/log.h"

namespace app {

namespace {

struct Shape {
  float strength;    // 0..1
  Uint32 length;     // milliseconds
  Uint16 period;     // milliseconds of one wave
  Uint16 attack, fade;  // milliseconds of the envelope's rise and fall
};

Shape ShapeOf(eng::HapticPattern p) {
  using P = eng::HapticPattern;
  switch (p) {
    case P::Selection: return {0.25f, 18, 8, 0, 6};
    case P::Success: return {0.55f, 260, 40, 30, 180};
    case P::Warning: return {0.7f, 320, 110, 20, 60};
    case P::Failure: return {0.9f, 480, 160, 10, 300};
    case P::MediumImpact: return {0.6f, 60, 20, 0, 30};
    case P::RigidImpact: return {1.0f, 35, 10, 0, 10};
  }
  // Stands for a pattern that has no case above.
  return {0.5f, 50, 20, 0, 20};
}

}  // namespace

SdlHaptics::~SdlHaptics() {
  if (device_) SDL_HapticClose(device_);
}

bool SdlHaptics::Open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return false;
  device_ = SDL_HapticOpen(0);
  if (!device_) return false;
  periodic_ = (SDL_HapticQuery(device_) & SDL_HAPTIC_SINE) != 0;
  // Simple rumble needs its own set-up, and only where sine is lacking; if that fails too, the
  // device is given back so that Rumble sees none.
  if (!periodic_ && SDL_HapticRumbleInit(device_) != 0) {
    SDL_HapticClose(device_);
    device_ = nullptr;
    return false;
  }
  eng::log::Info(std::string("haptics on ") + (SDL_HapticName(0) ? SDL_HapticName(0) : "a haptic device"));
  return true;
}

void SdlHaptics::Rumble(eng::HapticPattern pattern) {
  if (!device_) return;
  const Shape s = ShapeOf(pattern);
  if (!periodic_) {
    SDL_HapticRumblePlay(device_, s.strength, s.length);
    return;
  }
  SDL_HapticEffect e{};
  e.type = SDL_HAPTIC_SINE;
  e.periodic.direction.type = SDL_HAPTIC_CARTESIAN;
  e.periodic.direction.dir[0] = 1;
  e.periodic.length = s.length;
  e.periodic.period = s.period;
  // Strength 1 gives 32767, the top of Sint16; 0.25 gives 8191.
  e.periodic.magnitude = static_cast<Sint16>(s.strength * 32767);
  e.periodic.attack_length = s.attack;
  e.periodic.fade_length = s.fade;
  // Destroying the last effect also stops it and frees its place on the device, so a new pattern
  // cuts off the old one.
  if (effect_ >= 0) SDL_HapticDestroyEffect(device_, effect_);
  effect_ = SDL_HapticNewEffect(device_, &e);
  if (effect_ >= 0) SDL_HapticRunEffect(device_, effect_, 1);
}

}  // namespace app
