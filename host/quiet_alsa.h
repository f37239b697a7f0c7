#pragma once
// ALSA prints its own errors on standard error (eight lines when there is no sound card) on top
// of the one line the window host says about it. While this lives, libasound, when SDL can load
// it, keeps its errors to itself.
namespace zq::host {

class QuietAlsa {
  public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    void* library_ = nullptr;
};

} // namespace zq::host
