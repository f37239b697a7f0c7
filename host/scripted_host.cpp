#include "host/scripted_host.h"

#include "host/file_output.h"
#include "host/input_events.h"
#include "host/png_file.h"
#include "host/wav_file.h"

#include <algorithm>
#include <stdexcept>

namespace zq::host {

ScriptedHost::ScriptedHost(Script script, std::optional<std::filesystem::path> output)
    : script_(std::move(script)), output_(std::move(output)) {
    if (output_) std::filesystem::create_directories(*output_);
}

const Shot* ScriptedHost::shot(std::string_view name) const {
    const auto it = std::find_if(shots_.begin(), shots_.end(),
                                 [name](const Shot& s) { return s.name == name; });
    return it == shots_.end() ? nullptr : &*it;
}

void ScriptedHost::queue(const InputEvent& event, bool click_press) {
    pending_.push_back({script_time_, event, click_press});
}

void ScriptedHost::queue_key(KeyStroke key, bool down) {
    queue(key_event(key.scan, key.ascii, down));
}

void ScriptedHost::queue_button(MouseButton button, bool down, bool click_press) {
    queue(button_event(button, down, pointer_), click_press);
}

void ScriptedHost::take_shot(const std::string& name, Nanos at) {
    if (output_) write_png(*output_ / (name + ".png"), frame_);
    if (keep_shots_) shots_.push_back({name, at, frame_});
}

// Starts the next step at the script clock; true when it is done at once.
bool ScriptedHost::start_step(const ScriptStep& step, Nanos now) {
    using K = ScriptStep::Kind;
    switch (step.kind) {
    case K::Key:
        queue_key(step.key, true);
        queue_key(step.key, false);
        return true;
    case K::KeyDown:
    case K::KeyUp:
        queue_key(step.key, step.kind == K::KeyDown);
        return true;
    case K::Move:
    case K::Click: {
        pointer_ = step.position;
        queue(pointer_move_event(pointer_));
        if (step.kind == K::Move) return true;
        queue_button(step.button, true, true);
        click_ = ClickState::AwaitingDelivery;
        return false;
    }
    case K::Press:
    case K::Release:
        queue_button(step.button, step.kind == K::Press);
        return true;
    case K::Wait:
        wait_until_ = script_time_ + step.duration;
        return now >= wait_until_;
    case K::Idle:
        return false;
    case K::Shot:
        take_shot(step.name, std::max(now, script_time_));
        return true;
    case K::Close: {
        InputEvent close;
        close.kind = InputEvent::Kind::Close;
        queue(close);
        return true;
    }
    }
    return true;
}

void ScriptedHost::finish_step(Nanos at) {
    script_time_ = std::max(script_time_, at);
    ++next_step_;
    step_started_ = false;
}

// Runs every step that is due by `now`; stops at the first that still waits.
void ScriptedHost::run_steps(Nanos now) {
    while (!script_done()) {
        const ScriptStep& step = script_.steps[next_step_];
        if (!step_started_) {
            step_started_ = true;
            if (start_step(step, now)) {
                finish_step(step.kind == ScriptStep::Kind::Wait ? wait_until_ : script_time_);
                continue;
            }
        }
        if (step.kind == ScriptStep::Kind::Wait && now >= wait_until_) {
            finish_step(wait_until_);
            continue;
        }
        break;
    }
}

void ScriptedHost::see(Nanos now) {
    last_time_ = std::max(last_time_, now);
    run_steps(now);
    if (script_done() && pending_.empty()) throw ScriptEnded{now};
}

// The program has read its input since the last delivery only at a later time: each read
// costs time, and the idle report that follows a delivery in the same call is about the read
// before it.
bool ScriptedHost::read_since_delivery(Nanos now) const {
    return now > last_delivery_at_;
}

void ScriptedHost::release_click(Nanos now) {
    click_ = ClickState::None;
    finish_step(now);
    queue_button(script_.steps[next_step_ - 1].button, false);
    run_steps(now);
}

bool ScriptedHost::idle_step_waiting() const {
    return !script_done() && script_.steps[next_step_].kind == ScriptStep::Kind::Idle &&
           pending_.empty();
}

bool ScriptedHost::poll_input(Nanos now, InputEvent& event) {
    see(now);
    // The program read the mouse after the click's press reached it: release the button.
    if (click_ == ClickState::AwaitingRead && read_since_delivery(now)) release_click(now);
    if (pending_.empty() || pending_.front().at > now) return false;
    const Pending next = pending_.front();
    if (!release_gate_.admit(next.event, now)) return false;
    pending_.pop_front();
    last_delivery_at_ = now;
    if (next.click_press) click_ = ClickState::AwaitingRead;
    event = next.event;
    return true;
}

void ScriptedHost::input_idle(Nanos now) {
    see(now);
    if (!read_since_delivery(now)) return;
    if (click_ == ClickState::AwaitingRead) return release_click(now);
    if (idle_step_waiting()) {
        finish_step(now);
        see(now);
    }
}

// When the script itself next has something to do, after `now`.
Nanos ScriptedHost::next_own_time(Nanos now) const {
    Nanos next = never;
    for (const auto& p : pending_)
        if (p.at > now) next = std::min(next, p.at);
    if (!script_done() && step_started_ && script_.steps[next_step_].kind == ScriptStep::Kind::Wait)
        next = std::min(next, wait_until_);
    return next;
}

Nanos ScriptedHost::wait(Nanos now, Nanos deadline) {
    for (;;) {
        see(now);
        if (!pending_.empty() && pending_.front().at <= now) return now;
        const Nanos own = next_own_time(now);
        if (own < deadline) return own;
        if (deadline != never) return deadline;
        // Nothing at all will happen by itself: the program waits for input, which counts as
        // the idle or the read that the running step waits for; with neither, the run is over.
        if (click_ == ClickState::AwaitingRead) {
            release_click(now);
            continue;
        }
        if (idle_step_waiting()) {
            finish_step(now);
            continue;
        }
        throw ScriptEnded{now};
    }
}

void ScriptedHost::pace(Nanos now) {
    see(now);
}

void ScriptedHost::present(const Frame& frame, Nanos now) {
    // Steps due before this retrace see the picture that was on show until now.
    run_steps(now);
    last_time_ = std::max(last_time_, now);
    frame_ = frame;
    ++presents_;
}

void ScriptedHost::console(std::string_view utf8) {
    console_.append(utf8);
}

void ScriptedHost::audio(std::span<const std::int16_t> stereo, Nanos now) {
    audio_.add(stereo, now);
}

void ScriptedHost::pointer_moved(int x2, int y2) {
    pointer_ = {x2, y2};
}

void ScriptedHost::error_line(std::string_view utf8) {
    errors_.append(utf8);
    errors_ += '\n';
    Host::error_line(utf8);
}

void ScriptedHost::write_as_it_comes() {
    if (!output_) throw std::logic_error("the scripted host has no output folder");
    keep_shots_ = false;
    shots_.clear();
    audio_.stream_to(std::make_unique<WavWriter>(*output_ / "audio.wav", audio_rate));
}

void ScriptedHost::write_console_file() const {
    if (!output_) throw std::logic_error("the scripted host has no output folder");
    const auto* bytes = reinterpret_cast<const std::byte*>(console_.data());
    write_whole_file(*output_ / "console.txt", {bytes, console_.size()});
}

void ScriptedHost::write_audio_file() {
    if (!output_) throw std::logic_error("the scripted host has no output folder");
    if (audio_.streaming())
        audio_.finish();
    else
        write_wav(*output_ / "audio.wav", audio_.samples(), audio_rate);
}

} // namespace zq::host
