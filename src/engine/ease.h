#pragma once
// Easing curves: how a tween's progress maps to its value. Every curve gives exactly 0 at the
// start and exactly 1 at the end; the back and elastic curves overshoot in between.
namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,  // the default of every tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased progress for t (0..1; values outside are clamped).
float Evaluate(Ease ease, float t);

}  // namespace eng
