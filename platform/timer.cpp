/*
 * Turns PIT divisors into periods and passes handlers and delays to the machine.
 */
#include "platform/timer.h"

#include "platform/detail/costs.h"

namespace zq {

Nanos Timer::pit_period(std::uint16_t divisor) {
    const std::int64_t counts = divisor == 0 ? 65'536 : divisor;
    // Multiplying first keeps the precision: divisor 23,863 gives just under 20 ms.
    return counts * host::seconds / pit_clock_hz;
}

Timer::Id Timer::install(Nanos period, Handler handler) {
    return machine_.add_timer(period, std::move(handler));
}

void Timer::remove(Id id) {
    machine_.remove_timer(id);
}

void Timer::spin(std::uint32_t iterations) {
    machine_.work(static_cast<Nanos>(iterations) * costs::spin_iteration);
}

} // namespace zq
