#pragma once
// A fresh emulated PC on a recording host in a directory of its own, for the kits' tests.
#include "host/host.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zq::test {

struct AudioBlock {
    host::Nanos start = 0;
    std::vector<std::int16_t> stereo;
};

// Keys typed one after another, a little apart as a user types them; sound and console text
// kept; time virtual.
class RecordingHost final : public host::Host {
  public:
    void type(std::string_view keys);

    bool poll_input(host::Nanos now, host::InputEvent& event) override;
    host::Nanos wait(host::Nanos now, host::Nanos deadline) override;
    void pace(host::Nanos) override {}
    void input_idle(host::Nanos) override {}
    void present(const host::Frame&, host::Nanos) override {}
    void console(std::string_view utf8) override { console_text += utf8; }
    void audio(std::span<const std::int16_t> stereo, host::Nanos now) override {
        audio_blocks.push_back({now, {stereo.begin(), stereo.end()}});
    }
    void pointer_moved(int, int) override {}

    std::vector<AudioBlock> audio_blocks;
    std::string console_text;

  private:
    static constexpr host::Nanos key_interval = 20 * host::milliseconds;
    std::deque<host::InputEvent> keys_;
    host::Nanos next_key_ = 0;
};

// The sound between two moments, as one stream.
std::vector<std::int16_t> audio_between(const RecordingHost& host, host::Nanos from,
                                        host::Nanos to);

class KitTest : public ::testing::Test {
  protected:
    KitTest();
    ~KitTest() override;

    Pc& pc() { return *pc_; }
    void make_pc(const MachineConfig& config);
    void write_file(const std::string& name, std::span<const std::uint8_t> bytes);
    // The largest block DOS could give now, in paragraphs.
    std::uint16_t largest_free_block();
    void run_until(host::Nanos t) { pc().machine().advance_to(t); }

    RecordingHost host_;

  private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
    std::unique_ptr<Pc> pc_;
};

} // namespace zq::test
