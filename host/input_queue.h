#pragma once
// A real-time host's input for the program, in time order under the emulated time at which it
// arrived; a release passes only once the program can have seen its press (host/release_gate.h).
#include "host/host.h"
#include "host/release_gate.h"

#include <cstddef>
#include <deque>

namespace zq::host {

class InputQueue {
  public:
    // Stamps only grow, but for events planned ahead (a test's click): kept in order.
    void push(Nanos at, const InputEvent& event);

    // Whether input is due at `now`, and when the first queued input is (never: none is).
    bool due(Nanos now) const { return !queue_.empty() && queue_.front().at <= now; }
    Nanos next_at() const { return queue_.empty() ? never : queue_.front().at; }
    std::size_t size() const { return queue_.size(); }

    // The next input due at `now`, once the release gate lets it through.
    bool poll(Nanos now, InputEvent& event);

  private:
    struct Stamped {
        Nanos at;
        InputEvent event;
    };

    std::deque<Stamped> queue_;
    ReleaseGate release_gate_{ReleaseGate::Holds::KeysAndButtons};
};

} // namespace zq::host
