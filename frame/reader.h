#pragma once
// The program frame: every subsystem owned and wired in dependency order, the fixed start-up
// sequence, the main menu loop, and the one way out. A fatal error anywhere below ends here: the
// quit path runs, then the reason goes to standard error and the program ends with code 2.
#include "archive/content_archive.h"
#include "archive/issue_data.h"
#include "common/fatal_error.h"
#include "common/work_buffer.h"
#include "menu/action.h"
#include "menu/article_reader.h"
#include "menu/menu_screen.h"
#include "menu/music_menu.h"
#include "menu/picture_viewer.h"
#include "menu/pointer_input.h"
#include "menu/quit_path.h"
#include "menu/save_mode.h"
#include "music/arena_header.h"
#include "music/intro.h"
#include "music/module_unpacker.h"
#include "music/playback.h"
#include "music/player_snapshot.h"
#include "music/sound_device.h"
#include "music/startup_questions.h"
#include "platform/explode.h"
#include "platform/pc.h"
#include "screen/pointer.h"
#include "screen/screen.h"
#include "xms/xms_store.h"

#include <array>
#include <cstdint>

namespace zq {

// The pointer's position in screen pixels, kept across a reset of the mouse driver.
struct SavedPointer {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

// A DOS command tail: a count byte, the title's first 31 characters, a carriage return.
using ItemCommandLine = std::array<std::uint8_t, 33>;
// The title's first 12 characters and a NUL.
using ItemFileName = std::array<std::uint8_t, 13>;

class Reader final : private QuitPath {
  public:
    // The issue's tables must outlive the reader.
    Reader(Pc& pc, const IssueData& issue);
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The start-up steps in their order, then the menu loop. Never returns: every end goes
    // through the emulated DOS's terminate call (ProgramExit).
    [[noreturn]] void start_reader();

    // Start-up steps of this frame.
    void shrink_program_block();
    void save_arena_header();
    void check_vga();
    void show_title_picture();

    // The menu phase.
    [[noreturn]] void run_menu_loop();
    // Carries out one action of the menu screen.
    void dispatch(Action action);
    void open_menu_row(std::uint8_t row);
    // The file row at `index` (page × 36 + row) into the file its title names.
    void write_item_file(std::size_t index);

    // QuitPath: fade out, stop the music, free the extended memory, text mode, exit code 0.
    [[noreturn]] void quit_program() override;

    const SavedPointer& saved_pointer() const { return saved_pointer_; }
    const ItemFileName& item_file_name() const { return item_file_name_; }
    const ItemCommandLine& item_command_line() const { return item_command_line_; }
    const ArenaHeaderCopy& arena_header() const { return arena_; }
    const SoundDevice& sound_device() const { return sound_device_; }
    MenuScreen& menu_screen() { return menu_; }
    PointerInput& pointer_input() { return input_; }
    Pointer& pointer() { return pointer_; }
    Screen& screen() { return screen_; }

  private:
    // The quit path's steps up to the text mode, shared by quit_program and the fatal errors.
    void leave_graphics();
    [[noreturn]] void end_with_fatal_error(const FatalError& error);
    void take_saved_pointer();
    void put_back_saved_pointer();

    void previous_page();
    void next_page();
    void open_music_menu();
    void enter_save_mode();

    Pc& pc_;
    const IssueData& issue_;

    WorkBuffer work_buffer_{};
    platform::ExplodeWorkArea explode_work_area_;
    ArenaHeaderCopy arena_{};
    SoundDevice sound_device_{};

    Screen screen_;
    Pointer pointer_;
    XmsStore xms_;
    ContentArchive archive_;
    PointerInput input_;
    MenuScreen menu_;
    ArticleReader article_reader_;
    SaveMode save_mode_;
    PictureViewer viewer_;
    PlayerSnapshot snapshot_;
    Playback playback_;
    StartupQuestions questions_;
    ModuleUnpacker unpacker_;
    Intro intro_;
    MusicMenu music_menu_;

    SavedPointer saved_pointer_{};
    ItemFileName item_file_name_{};
    ItemCommandLine item_command_line_{};
};

} // namespace zq
