#pragma once
// A fresh emulated PC on a fake host, in a fresh temporary directory of its own.
#include "fake_host.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zq::test {

// Glyph c: the top row solid, the second row the bits of c, the rest empty.
inline TextFont make_test_font() {
    TextFont font{};
    for (int c = 0; c < 256; ++c) {
        font[c * 16] = 0xFF;
        font[c * 16 + 1] = static_cast<std::uint8_t>(c);
    }
    return font;
}

class PcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        original_directory_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zq-platform-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        std::filesystem::current_path(directory_);
        start();
    }
    void TearDown() override {
        pc_.reset();
        std::filesystem::current_path(original_directory_);
        std::filesystem::remove_all(directory_);
    }
    // A new machine with `config` (the tests that need other hardware call it again).
    void start(const MachineConfig& config = {}) {
        pc_.reset();
        host_ = std::make_unique<FakeHost>();
        pc_ = std::make_unique<Pc>(config, *host_, font_);
    }
    Pc& pc() { return *pc_; }
    FakeHost& host() { return *host_; }
    Nanos now() { return pc_->machine().now(); }

    TextFont font_ = make_test_font();

  private:
    std::filesystem::path original_directory_;
    std::filesystem::path directory_;
    std::unique_ptr<FakeHost> host_;
    std::unique_ptr<Pc> pc_;
};

} // namespace zq::test
