#pragma once
// The timer interrupt as the kits use it: a handler installed at a rate of its choosing (the PIT
// reprogrammed) and later removed, run in emulated time order between the program's platform
// calls; and the delay of the program's own empty counting loops.
#include "platform/detail/machine.h"

#include <cstdint>
#include <utility>

namespace zq {

// The PIT's input clock, 1,193,182 Hz.
inline constexpr std::int64_t pit_clock_hz = 1'193'182;

class Timer {
  public:
    using Handler = Machine::TimerHandler;
    using Id = Machine::TimerId;

    explicit Timer(Machine& machine) : machine_(machine) {}

    // The period of channel 0 with this divisor (0 stands for 65,536, the BIOS's 18.2 Hz).
    static Nanos pit_period(std::uint16_t divisor);

    // Installs `handler` to run every `period`, first one period from now.
    Id install(Nanos period, Handler handler);
    Id install_pit(std::uint16_t divisor, Handler handler) {
        return install(pit_period(divisor), std::move(handler));
    }
    void remove(Id id);

    // An empty counting loop of `iterations` passes.
    void spin(std::uint32_t iterations);

  private:
    Machine& machine_;
};

} // namespace zq
