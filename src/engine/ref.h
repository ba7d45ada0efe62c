#pragma once
// Weak references to scene-owned objects. A Ref reads null once its target has been destroyed,
// so no reference held by a component can dangle.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at: scene objects and components. The token is made when
// the first Ref is: most parts of a large mine are never referred to, and cost no allocation.
class Object {
 public:
  Object() = default;
  virtual ~Object() {
    if (token_) token_->alive = false;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  const std::shared_ptr<LifeToken>& lifeToken() const {
    if (!token_) token_ = std::make_shared<LifeToken>();
    return token_;
  }

 private:
  mutable std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferenced a null or destroyed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
