/*
 * Keeps input sorted by stamp; a release held at the front holds back everything behind it.
 */
#include "host/input_queue.h"

#include <iterator>

namespace zq::host {

void InputQueue::push(Nanos at, const InputEvent& event) {
    // Searches from the back; equal stamps keep their order of arrival.
    auto it = queue_.end();
    while (it != queue_.begin() && std::prev(it)->at > at) --it;
    queue_.insert(it, {at, event});
}

bool InputQueue::poll(Nanos now, InputEvent& event) {
    if (!due(now)) return false;
    const InputEvent& next = queue_.front().event;
    if (!release_gate_.admit(next, now)) return false;
    event = next;
    queue_.pop_front();
    return true;
}

} // namespace zq::host
