#include "platform/detail/machine.h"

#include "platform/program_exit.h"

#include <algorithm>

namespace zq {

namespace {
// A loop that has seen the same things this many times in a row is waiting.
constexpr int spin_threshold = 4;
// The host hears of the clock's progress at this grain.
constexpr Nanos pace_grain = host::milliseconds;

constexpr std::uint32_t bit(PollKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
} // namespace

Machine::Machine(const MachineConfig& config, host::Host& host) : config_(config), host_(host) {}

void Machine::work(Nanos cost) {
    reset_spin();
    advance_to(now_ + cost);
}

void Machine::poll(PollKind kind, std::uint64_t observed, Nanos cost) {
    advance_to(now_ + cost);
    const auto k = static_cast<std::size_t>(kind);
    if (observed_once_[k] && last_observed_[k] == observed) {
        spin_kinds_ |= bit(kind);
        if (++quiet_polls_ >= spin_threshold) {
            wait_for_event();
            quiet_polls_ = 0;
        }
    } else {
        quiet_polls_ = 0;
        spin_kinds_ = 0;
    }
    observed_once_[k] = true;
    last_observed_[k] = observed;
}

void Machine::input_idle() {
    if (close_requested_) throw ProgramExit{0};
    // A program that waits for input has finished drawing: show the whole picture now rather than
    // at the next retrace, so that whoever looks at the screen from here on sees all of it.
    if (display_ && display_->picture_changed()) display_->present(now_);
    host_.input_idle(now_);
    pump_input();
}

void Machine::reset_spin() {
    quiet_polls_ = 0;
    spin_kinds_ = 0;
}

Nanos Machine::next_timer_due() const {
    Nanos due = host::never;
    for (const auto& t : timers_) due = std::min(due, t.next);
    return due;
}

void Machine::wait_for_event() {
    const Nanos timer = next_timer_due();
    Nanos seen = host::never;
    if (display_) {
        if (spin_kinds_ & bit(PollKind::Retrace))
            seen = std::min(seen, display_->next_retrace_edge(now_));
        if (display_->picture_changed()) seen = std::min(seen, display_->next_retrace_start(now_));
    }
    // The timers are the kits' mixing interrupts: what they do is heard, and seen only by a
    // program that watches the song position.
    if (spin_kinds_ & bit(PollKind::SongPosition)) seen = std::min(seen, timer);
    // Input can arrive at any moment; the host returns early when it does.
    const Nanos until =
        timer < seen ? host_.wait_for_sound(now_, timer, seen) : host_.wait(now_, seen);
    advance_to(std::max(until, now_));
    pump_input();
}

void Machine::run_due_work(Nanos until) {
    for (;;) {
        Nanos next = next_timer_due();
        const bool present = display_ && display_->picture_changed();
        const Nanos retrace = present ? display_->next_retrace_start(now_) : host::never;
        next = std::min(next, retrace);
        if (next > until) break;
        now_ = std::max(now_, next);
        if (present && retrace == next) display_->present(now_);
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            if (timers_[i].next != now_) continue;
            timers_[i].next += timers_[i].period;
            auto handler = timers_[i].handler; // the handler may remove its own timer
            handler(now_);
        }
    }
}

void Machine::advance_to(Nanos t) {
    if (t < now_) return;
    run_due_work(t);
    now_ = t;
    if (now_ - paced_ >= pace_grain) {
        paced_ = now_;
        host_.pace(now_);
    }
}

void Machine::pump_input() {
    host::InputEvent event;
    while (host_.poll_input(now_, event)) {
        if (event.kind == host::InputEvent::Kind::Close) {
            close_requested_ = true;
            continue;
        }
        for (auto* sink : input_sinks_) sink->take(event);
    }
}

Machine::TimerId Machine::add_timer(Nanos period, TimerHandler handler) {
    const TimerId id = next_timer_id_++;
    timers_.push_back({id, std::max<Nanos>(period, 1), now_ + period, std::move(handler)});
    return id;
}

void Machine::remove_timer(TimerId id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

} // namespace zq
