/*
 * Asks on the console whether music is wanted and on which device, and leaves the answers in the
 * shared `device_` flags that playback tests later. `ask_for_music` runs the device question
 * before it saves the snapshot, because the software player's set-up has to be in the saved image.
 */
#include "music/startup_questions.h"

#include "common/coded_bytes.h"
#include "music/startup_texts.h"
#include "music/yes_no.h"

namespace zq {

namespace {
constexpr std::uint8_t text_mode = 0x03;
} // namespace

StartupQuestions::StartupQuestions(VideoBios& bios, Dos& dos, Keyboard& keyboard, Gus& gus,
                                   GoldPlay& goldplay, PlayerSnapshot& snapshot,
                                   SoundDevice& device)
    : bios_(bios), dos_(dos), keyboard_(keyboard), gus_(gus), goldplay_(goldplay),
      snapshot_(snapshot), device_(device) {}

bool StartupQuestions::read_yes_no() {
    for (;;) {
        const std::uint8_t c = keyboard_.read_key().ascii;
        if (is_yes(c)) return true;
        if (is_no(c)) return false;
    }
}

void StartupQuestions::ask_for_music() {
    bios_.set_mode(text_mode);
    dos_.write_string(coded_bytes(startup_texts::start_screen));
    if (!read_yes_no()) {
        // `gus_flag` may keep its old value here: `output()` tests the music flag first.
        device_.music_flag = 0;
        return;
    }
    device_.music_flag = 1;
    bios_.set_mode(text_mode);
    choose_sound_device();
    // Runs for a GUS too, although `Playback` restores the image for the software player alone.
    snapshot_.save_player_snapshot();
}

void StartupQuestions::choose_sound_device() {
    const bool card_found = gus_.gus_init();
    dos_.write_string(card_found ? coded_bytes(startup_texts::gus_found)
                                 : coded_bytes(startup_texts::gus_not_found));
    dos_.write_string(coded_bytes(startup_texts::gus_question));
    // The user's answer decides, whatever the detection found.
    if (read_yes_no()) {
        device_.gus_flag = 1;
    } else {
        device_.gus_flag = 0;
        goldplay_.goldplay_setup();
    }
    bios_.set_mode(text_mode);
}

} // namespace zq
