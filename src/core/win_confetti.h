#pragma once
// What the game plays on a win, over the win menu. The interface kit's confetti implements it and
// registers itself here when it is created, so the game flow plays it without knowing the kit.
namespace game {

class WinConfetti {
 public:
  static inline WinConfetti* instance = nullptr;

  virtual void PlayConfetti() = 0;

 protected:
  ~WinConfetti() = default;
};

}  // namespace game
