#pragma once
// The one input routine of every graphic screen: waits for a press of exactly one mouse button
// and tells what lies under the pointer. A button of the bar is lit while held and reported on
// its release; a title row is reported at once, on the press.
#include "menu/action.h"
#include "platform/pc.h"
#include "screen/pointer.h"
#include "screen/screen.h"

#include <cstdint>

namespace zq {

class PointerInput {
  public:
    PointerInput(Pc& pc, Screen& screen, Pointer& pointer);

    // The mouse set-up after every mode set: a missing driver is a FatalError (after its
    // message and a key); the pointer is shown and kept on the 640×480 screen.
    void init_mouse();

    Action wait_action();
    // 1 (left) or 2 (right): the button of the press behind the last Action, Nothing included.
    std::uint16_t last_button() const { return last_button_; }

    // Button n (1-6) lit (its entry's red 63) or unlit (red 42), each after one retrace.
    void highlight_button(int n);
    void unhighlight_button(int n);
    void reset_buttons();

  private:
    void set_button_red(int n, std::uint8_t red);
    void wait_for_release();

    Pc& pc_;
    Screen& screen_;
    Pointer& pointer_;
    std::uint16_t last_button_ = left_button;
};

} // namespace zq
