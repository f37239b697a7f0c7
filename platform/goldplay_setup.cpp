// GoldPlay's set-up screens: keys answer each question, Enter takes what the kit already holds.
#include "platform/detail/sound/setup_screens.h"
#include "platform/goldplay.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zq {

namespace {
using sound::setup_screens;

constexpr std::uint8_t text_mode = 0x03;
constexpr std::uint8_t enter = '\r';
constexpr std::uint8_t backspace = 0x08;
constexpr std::size_t rate_digits = 5;

// The table must list every device that device() can return, because the search result is used
// without a test for the end.
const sound::DeviceChoice& choice_for(sound::Device device) {
    const auto& devices = setup_screens.devices;
    return *std::find_if(devices.begin(), devices.end(),
                         [device](const auto& c) { return c.device == device; });
}

// The digits come in lower case without leading zeros and are raised here, so 0x2a0 reads "2A0h".
// Four digits are the most that a 16-bit port needs.
std::string hex_port(std::uint16_t port) {
    std::array<char, 8> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), port, 16).ptr;
    std::string text(digits.data(), end);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    });
    return text + "h";
}
} // namespace

// DOS prints up to the first "$", so the text itself must not contain one.
void GoldPlay::print(std::string_view text) {
    std::vector<std::uint8_t> dollar_string(text.begin(), text.end());
    dollar_string.push_back('$');
    dos_.write_string(dollar_string);
}

// Waits until Enter or an accepted key arrives and drops the others. Callers take Enter as "keep
// the present value"; 0 stands for a key without a character and is never accepted.
std::uint8_t GoldPlay::read_choice(std::string_view accepted) {
    for (;;) {
        const std::uint8_t key = keyboard_.read_key().ascii;
        if (key == enter || (key != 0 && accepted.find(static_cast<char>(key)) != accepted.npos))
            return key;
    }
}

// The device comes first because it decides whether a port and an IRQ are asked for. The answers
// only change the state: goldplay_prepare_device must run afterwards to bring an already prepared
// sample clock and level table in line with them.
void GoldPlay::goldplay_setup() {
    bios_.set_mode(text_mode);
    print(setup_screens.heading);
    ask_device();
    if (sound::traits_of(device()).uses_card) ask_port_and_irq();
    ask_replay_rate();

    const GoldPlayState& s = image_.state;
    std::string summary(choice_for(device()).label);
    if (sound::traits_of(device()).uses_card)
        summary += ", port " + hex_port(s.port) + ", IRQ " + std::to_string(s.irq);
    summary += ", " + std::to_string(s.replay_rate) + " Hz";
    print(setup_screens.chosen);
    print(summary);
    print(setup_screens.closing);
}

void GoldPlay::ask_device() {
    print(setup_screens.device_question);
    std::string keys;
    for (const auto& c : setup_screens.devices) {
        print(std::string("   ") + c.key + "  " + std::string(c.label) + "\r\n");
        keys += c.key;
    }
    print(setup_screens.device_prompt);
    print(choice_for(device()).label);
    print(": ");
    const std::uint8_t key = read_choice(keys);
    // Enter matches no entry, so the device stays as it was.
    for (const auto& c : setup_screens.devices)
        if (c.key == static_cast<char>(key))
            image_.state.device = static_cast<std::uint8_t>(c.device);
    print(choice_for(device()).label);
    print(sound::crlf);
}

void GoldPlay::ask_port_and_irq() {
    GoldPlayState& s = image_.state;
    bios_.set_mode(text_mode);
    print(setup_screens.heading);
    print(setup_screens.port_question);
    std::string keys;
    // Keys count from "1", so index 2 is offered as "3", and subtracting "1" from the key gives
    // the index back. This works for up to nine ports.
    for (std::size_t i = 0; i < setup_screens.ports.size(); ++i) {
        const char key = static_cast<char>('1' + i);
        print(std::string("   ") + key + "  " + hex_port(setup_screens.ports[i]) + "\r\n");
        keys += key;
    }
    print(setup_screens.port_prompt);
    print(hex_port(s.port) + ": ");
    const std::uint8_t port_key = read_choice(keys);
    if (port_key != enter) s.port = setup_screens.ports[static_cast<std::size_t>(port_key - '1')];
    print(hex_port(s.port));
    print(sound::crlf);

    print(setup_screens.irq_question);
    print(std::to_string(s.irq) + ": ");
    std::string irq_keys;
    // Each IRQ is answered with its own digit, so the list may hold only numbers from 0 to 9.
    for (const auto irq : setup_screens.irqs) irq_keys += static_cast<char>('0' + irq);
    const std::uint8_t irq_key = read_choice(irq_keys);
    if (irq_key != enter) s.irq = static_cast<std::uint8_t>(irq_key - '0');
    print(std::to_string(s.irq));
    print(sound::crlf);
}

// Repeats the question until the rate is in range or an empty line keeps the present one.
void GoldPlay::ask_replay_rate() {
    GoldPlayState& s = image_.state;
    for (;;) {
        print(setup_screens.rate_question);
        print(std::to_string(s.replay_rate) + "): ");
        std::string typed;
        for (;;) {
            const std::uint8_t key = keyboard_.read_key().ascii;
            if (key == enter) break;
            if (key == backspace && !typed.empty()) {
                typed.pop_back();
                // Steps back, blanks the digit and steps back again, since a backspace alone only
                // moves the cursor.
                print("\b \b");
            } else if (key >= '0' && key <= '9' && typed.size() < rate_digits) {
                typed += static_cast<char>(key);
                print(std::string(1, static_cast<char>(key)));
            }
        }
        print(sound::crlf);
        if (typed.empty()) return;
        // Five digits at most, so the conversion cannot overflow an int. The range is tested
        // before narrowing: 99,999 would otherwise turn into 34,463 in 16 bits.
        const int rate = std::stoi(typed);
        if (rate >= sound::lowest_replay_rate && rate <= sound::highest_replay_rate) {
            s.replay_rate = static_cast<std::uint16_t>(rate);
            return;
        }
        print(setup_screens.rate_refused);
    }
}

} // namespace zq
