#pragma once
// The graphic program's one way out, which the frame provides: fade out, stop the music, give
// back the extended memory, text mode, exit code 0. It never returns: it ends with ProgramExit.
namespace zq {

class QuitPath {
  public:
    virtual void quit_program() = 0;

  protected:
    ~QuitPath() = default;
};

} // namespace zq
