/*
 * Supplies the kits' tests with scripted keys, virtual time and an emulated PC in a temporary
 * directory. Typed text becomes a queue of press and release events, which poll_input hands out as
 * virtual time reaches them, while wait tells the caller how far time may jump. The fixture makes
 * its directory current before it builds the PC and undoes both in the opposite order.
 */
#include "tests/kits/kit_fixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace zq::test {

namespace {
// Scan codes for the keys the set-up tests type.
std::uint8_t scan_for(char c) {
    switch (c) {
    case '\r':
        return 0x1C;
    case '\b':
        return 0x0E;
    case '\x1b':
        return 0x01;
    case '0':
        return 0x0B;
    default:
        // '1' gives 02h and '9' gives 0Ah. Other characters share 2Dh, so a program can tell them
        // apart only by their ASCII code.
        return c >= '1' && c <= '9' ? static_cast<std::uint8_t>(0x02 + (c - '1')) : 0x2D;
    }
}
} // namespace

void RecordingHost::type(std::string_view keys) {
    for (const char c : keys) {
        host::InputEvent down;
        down.kind = host::InputEvent::Kind::Key;
        down.down = true;
        down.scan = scan_for(c);
        down.ascii = static_cast<std::uint8_t>(c);
        host::InputEvent up = down;
        up.down = false;
        up.ascii = 0;
        keys_.push_back(down);
        keys_.push_back(up);
    }
}

bool RecordingHost::poll_input(host::Nanos now, host::InputEvent& event) {
    if (keys_.empty() || now < next_key_) return false;
    event = keys_.front();
    keys_.pop_front();
    // Only a release starts the interval: a press and its release can arrive at the same moment,
    // and the next press comes 20 ms later.
    if (!event.down) next_key_ = now + key_interval;
    return true;
}

host::Nanos RecordingHost::wait(host::Nanos now, host::Nanos deadline) {
    if (!keys_.empty()) return std::min(deadline, std::max(now, next_key_));
    // A wait for input that the test never gives would last for ever.
    if (deadline == host::never) throw std::runtime_error("waiting for input that never comes");
    return deadline;
}

std::vector<std::int16_t> audio_between(const RecordingHost& host, host::Nanos from,
                                        host::Nanos to) {
    std::vector<std::int16_t> out;
    // A block belongs to the span by its start alone and is taken whole, even if it sounds past
    // the end.
    for (const auto& b : host.audio_blocks)
        if (b.start >= from && b.start < to)
            out.insert(out.end(), b.stereo.begin(), b.stereo.end());
    return out;
}

KitTest::KitTest() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zq-kits-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    directory_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(directory_);
    make_pc({});
}

KitTest::~KitTest() {
    // The PC goes first, while its directory still exists and is current.
    pc_.reset();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
}

void KitTest::make_pc(const MachineConfig& config) {
    static constexpr TextFont blank_font{};
    // Destroying the old PC first keeps two from sharing the host at once.
    pc_.reset();
    pc_ = std::make_unique<Pc>(config, host_, blank_font);
}

void KitTest::write_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::uint16_t KitTest::largest_free_block() {
    // FFFFh paragraphs is more than DOS can ever give, so the call fails and reports the largest
    // free block in BX.
    return pc().dos().allocate_memory(0xFFFF).bx;
}

} // namespace zq::test
