/*
 * Feeds host key events to the two ways a program can read them. A key event first replaces the
 * port byte; a press that is not a shift or lock key then also enters a ring buffer, if there is
 * room. Readers charge emulated time through the machine, and tell it that input is idle when they
 * find nothing new.
 */
#include "platform/keyboard.h"

#include "platform/detail/costs.h"

#include <algorithm>

namespace zq {

namespace {
// Shift, Ctrl, Alt and the lock keys change the BIOS's shift state and put nothing in the buffer.
constexpr std::array<std::uint8_t, 7> shift_keys = {0x2A, 0x36, 0x1D, 0x38, 0x3A, 0x45, 0x46};
constexpr std::uint8_t break_bit = 0x80;
} // namespace

Keyboard::Keyboard(Machine& machine) : machine_(machine) {}

void Keyboard::take(const host::InputEvent& event) {
    if (event.kind != host::InputEvent::Kind::Key) return;
    port_ = event.down ? event.scan : static_cast<std::uint8_t>(event.scan | break_bit);
    ++port_changes_;
    if (!event.down) return;
    if (std::find(shift_keys.begin(), shift_keys.end(), event.scan) != shift_keys.end()) return;
    if (count_ == buffer_size) return; // full: the BIOS beeps and drops the key
    // The free slot follows the last key: head_ 14 with count_ 3 gives 17 % 16, slot 1.
    buffer_[(head_ + count_) % buffer_size] = {event.scan, event.ascii};
    ++count_;
    ++arrivals_;
}

BiosKey Keyboard::read_key() {
    for (;;) {
        if (count_ > 0) {
            machine_.work(costs::keyboard_call);
            const BiosKey key = buffer_[head_];
            head_ = (head_ + 1) % buffer_size;
            --count_;
            return key;
        }
        machine_.poll(PollKind::Keyboard, arrivals_, costs::keyboard_call);
        if (count_ == 0) machine_.input_idle();
    }
}

std::optional<BiosKey> Keyboard::check_key() {
    machine_.poll(PollKind::Keyboard, arrivals_, costs::keyboard_call);
    if (count_ > 0) return buffer_[head_];
    machine_.input_idle();
    // Looked at again because a key may have been stored during the idle call.
    if (count_ > 0) return buffer_[head_];
    return std::nullopt;
}

std::uint8_t Keyboard::read_port() {
    const std::uint8_t value = port_;
    const bool nothing_new = port_changes_ == port_seen_;
    port_seen_ = port_changes_;
    // The change count sits above the value byte, so the same scan code sent twice still polls as
    // a new value.
    machine_.poll(PollKind::KeyboardPort, port_changes_ << 8 | value, costs::keyboard_port);
    if (nothing_new) machine_.input_idle();
    return value;
}

} // namespace zq
