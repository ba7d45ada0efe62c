#pragma once
// The social-network start-up: initialise once, then report app activations. No network of the
// kind runs on a desktop, so NullSocial says in the log what it would do and keeps count.
#include <functional>

namespace eng {

class Social {
 public:
  virtual ~Social() = default;
  virtual bool IsInitialized() const = 0;
  // `done` runs once the start-up has finished.
  virtual void Init(std::function<void()> done) = 0;
  virtual void ActivateApp() = 0;
};

class NullSocial final : public Social {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> done) override;
  void ActivateApp() override;
  int inits() const { return inits_; }
  int activations() const { return activations_; }

 private:
  bool initialized_ = false;
  int inits_ = 0, activations_ = 0;
};

}  // namespace eng
