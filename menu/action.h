#pragma once
// What one press on a graphic screen means: the result of wait_action. A 16-bit value whose low
// byte is the code and whose high byte is the row for Select (0 for every other code).
#include <cstdint>

namespace zq {

enum class ActionCode : std::uint8_t {
    Select = 0,
    Previous = 1,
    Next = 2,
    Back = 3,
    MusicMenu = 4,
    SaveMode = 5,
    Quit = 6,
    Nothing = 0xFF,
};

struct Action {
    std::uint16_t value = static_cast<std::uint16_t>(ActionCode::Nothing);

    static constexpr Action of(ActionCode code) { return {static_cast<std::uint16_t>(code)}; }
    // Rows 0-17 are the left title column top to bottom, 18-35 the right one.
    static constexpr Action select(std::uint8_t row) {
        return {static_cast<std::uint16_t>(row << 8)};
    }

    constexpr ActionCode code() const { return static_cast<ActionCode>(value & 0xFF); }
    constexpr std::uint8_t row() const { return static_cast<std::uint8_t>(value >> 8); }
    // Select is told by its low byte alone; every other code by the whole value.
    constexpr bool is(ActionCode wanted) const {
        return wanted == ActionCode::Select ? code() == ActionCode::Select
                                            : value == static_cast<std::uint16_t>(wanted);
    }

    friend constexpr bool operator==(Action, Action) = default;
};

// last_button: the mouse button of the last accepted press.
inline constexpr std::uint16_t left_button = 1;
inline constexpr std::uint16_t right_button = 2;

} // namespace zq
