#pragma once
// What has to be given back when the program ends before its quit path can run: the card menu's
// Esc frees the extended-memory block through this, without the screen knowing who holds it.
namespace zq {

class HeldResources {
  public:
    virtual void release_held() = 0;

  protected:
    ~HeldResources() = default;
};

} // namespace zq
