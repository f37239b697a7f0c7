#pragma once
// Every text of the software-mixing kit's set-up screens, with the keys that answer them.
#include "platform/detail/sound/devices.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zq::sound {

struct DeviceChoice {
    char key;
    Device device;
    std::string_view label;
};

struct SetupScreens {
    std::string_view heading;
    std::string_view device_question;
    std::array<DeviceChoice, device_count> devices;
    std::string_view device_prompt; // followed by the current device's label
    std::string_view port_question;
    std::array<std::uint16_t, 7> ports; // answered by the keys 1 to 7
    std::string_view port_prompt;       // followed by the current port
    std::string_view irq_question;      // followed by the current IRQ
    std::array<std::uint8_t, 2> irqs;   // answered by their own digits
    std::string_view rate_question;     // followed by the current rate
    std::string_view rate_refused;
    std::string_view chosen; // before the summary
    std::string_view closing;
};

inline constexpr std::string_view crlf = "\r\n";

inline constexpr SetupScreens setup_screens = {
    .heading = "\r\n GoldPlay 1.00  -  MOD player set-up\r\n"
               " ====================================\r\n\r\n",
    .device_question = " Output device:\r\n\r\n",
    .devices = {{
        {'1', Device::DacLpt1, "DAC on printer port 1 (LPT1)"},
        {'2', Device::DacLpt2, "DAC on printer port 2 (LPT2)"},
        {'3', Device::DacPair, "DACs on both printer ports (stereo)"},
        {'4', Device::StereoDacLpt1, "Stereo DAC on LPT1"},
        {'5', Device::StereoDacLpt2, "Stereo DAC on LPT2"},
        {'6', Device::SoundBlaster, "Sound Blaster"},
        {'7', Device::SoundBlasterPro, "Sound Blaster Pro"},
        {'8', Device::Speaker, "PC speaker"},
    }},
    .device_prompt = "\r\n Press 1-8, or Enter for ",
    .port_question = " Sound Blaster base port:\r\n\r\n",
    .ports = {0x210, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270},
    .port_prompt = "\r\n Press 1-7, or Enter for ",
    .irq_question = "\r\n Sound Blaster IRQ: press 5 or 7, or Enter for ",
    .irqs = {5, 7},
    .rate_question = "\r\n Replay rate, 4000 to 62799 Hz (Enter for ",
    .rate_refused = " Out of range.\r\n",
    .chosen = "\r\n Playing through: ",
    .closing = "\r\n\r\n",
};

} // namespace zq::sound
