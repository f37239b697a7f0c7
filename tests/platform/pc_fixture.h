#pragma once
// A fresh emulated PC on a recording host with queued input, in a scratch folder of its own.
#include "platform/pc.h"
#include "tests/support/recording_host.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq::test {

// Glyph c: the top row solid, the second row the bits of c, the rest empty.
constexpr TextFont make_test_font() {
    TextFont font{};
    for (int c = 0; c < 256; ++c) {
        font[c * 16] = 0xFF;
        font[c * 16 + 1] = static_cast<std::uint8_t>(c);
    }
    return font;
}
inline constexpr TextFont test_font = make_test_font();

class PcTest : public ::testing::Test {
  protected:
    using WhenStarved = InputHost::WhenStarved;

    // By default the window closes when the program waits for input that nobody sends.
    explicit PcTest(const TextFont& font = test_font, WhenStarved when_starved = WhenStarved::Close)
        : font_(font), when_starved_(when_starved) {}

    void SetUp() override { start(); }
    void TearDown() override { pc_.reset(); }
    // A new machine with `config` (the tests that need other hardware call it again).
    void start(const MachineConfig& config = {}) {
        pc_.reset();
        host_ = std::make_unique<InputHost>(when_starved_);
        pc_ = std::make_unique<Pc>(config, *host_, font_);
    }
    Pc& pc() const { return *pc_; }
    InputHost& host() { return *host_; }
    Nanos now() { return pc_->machine().now(); }

  private:
    ScratchFolder folder_{"zq-pc", ScratchFolder::Enter::Yes};
    const TextFont& font_;
    WhenStarved when_starved_;
    std::unique_ptr<InputHost> host_;
    std::unique_ptr<Pc> pc_;
};

} // namespace zq::test
