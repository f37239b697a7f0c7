#include "music/intro.h"

#include "archive/file_names.h"
#include "platform/vga.h"

#include <algorithm>
#include <span>

namespace zq {

namespace {
constexpr std::uint8_t mode_320x200 = 0x13;
constexpr std::uint8_t white_level = 63;
constexpr int fade_passes = 64;
constexpr std::size_t palette_bytes = 768;
// The PIC's header fields are not read: the palette and the pixels are taken where they stand.
constexpr std::size_t pic_palette_offset = 32;
constexpr std::size_t pic_pixels_offset = 800;
constexpr std::size_t pic_pixel_count = 320 * 200;
constexpr std::uint8_t esc_make_code = 0x01;
constexpr std::uint8_t third_order_position = 3;
} // namespace

Intro::Intro(Pc& pc, Screen& screen, Playback& playback, GoldPlay& goldplay,
             const WorkBuffer& work_buffer, const SoundDevice& device)
    : pc_(pc), screen_(screen), playback_(playback), goldplay_(goldplay), work_buffer_(work_buffer),
      device_(device) {}

void Intro::play_intro() {
    if (device_.output() == SoundOutput::None) return;
    // A song that cannot be played ends the program before the screen changes.
    playback_.play_module(intro_module_name);
    show_intro_screen();
    playback_.stop_music();
}

void Intro::show_intro_screen() {
    pc_.video_bios().set_mode(mode_320x200);
    fade_in_from_white();
    wait_intro_end();
    fade_out_to_white();
}

void Intro::write_fade_levels() {
    pc_.out(dac_write_index_port, 0);
    for (const std::uint8_t level : screen_.fade_levels()) pc_.out(dac_data_port, level);
}

void Intro::fade_in_from_white() {
    Palette& levels = screen_.fade_levels();
    Palette& target = screen_.intro_palette();
    levels.fill(white_level);
    const auto picture = std::span(work_buffer_).subspan(work_data);
    std::copy_n(picture.begin() + pic_palette_offset, palette_bytes, target.begin());

    // The picture goes in while the display is blanked and every colour is white, so it never
    // shows unfaded.
    screen_.screen_off();
    pc_.out(dac_write_index_port, 0);
    for (std::size_t i = 0; i < palette_bytes; ++i) pc_.out(dac_data_port, white_level);
    pc_.vga().write_window(0, picture.subspan(pic_pixels_offset, pic_pixel_count));
    screen_.screen_on();

    // 63 passes bring every component down to its target; the last writes the result again.
    for (int pass = 0; pass < fade_passes; ++pass) {
        for (std::size_t i = 0; i < palette_bytes; ++i)
            if (levels[i] != target[i]) --levels[i];
        screen_.wait_vertical_retrace();
        write_fade_levels();
    }
}

void Intro::wait_intro_end() {
    for (;;) {
        if (pc_.in(keyboard_data_port) == esc_make_code) return;
        if ((goldplay_.song_position() & 0xFF) == third_order_position) return;
    }
}

void Intro::fade_out_to_white() {
    Palette& levels = screen_.fade_levels();
    for (int pass = 0; pass < fade_passes; ++pass) {
        for (std::uint8_t& level : levels)
            if (level != white_level) ++level;
        screen_.wait_vertical_retrace();
        write_fade_levels();
    }
}

} // namespace zq
