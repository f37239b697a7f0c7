// Every way in which the reader ends, with its message and its exit code.
#include "reader_run.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The shortest way to page 1 of the menu, with no music. Cases that end earlier spell out their
// own steps.
constexpr const char* to_the_menu = "idle\nkey n\nidle\nkey 1\nidle\nclick 320 240\nidle\n";

// The stream at `offset` gets a header that no decoder takes.
std::function<void(Bytes&)> damage_stream_at(std::uint32_t offset) {
    // The archive offset is negative, counted from the end of the file, so its negation is the
    // archive's size. In a program of 1000 bytes with -400, the stream at 50 starts at byte 1000 -
    // 400 + 50 = 650. That first byte must be 0 or 1, and 7 makes the decoder refuse the stream.
    // The offset is captured by value, as the change is applied later, inside run_fixture().
    return [offset](Bytes& program) {
        const auto archive_size =
            static_cast<std::size_t>(-fixture_tables().archive_offset_from_end);
        program[program.size() - archive_size + offset] = 7;
    };
}

// One row of the table: a script, what is changed about the run, and what must be seen at its end.
// An empty console list checks nothing, whereas an empty error demands that nothing was written
// there.
struct WayOut {
    const char* name;
    std::string script;
    RunOptions options;
    int exit_code;
    std::vector<std::string> console; // each somewhere in the console text
    std::string error;                // the line on standard error
    bool ends_in_text_mode = true;    // a closed window ends at once, without the quit path
};

// Code 0 is for leaving by choice, 1 for a missing VGA or too little or no XMS, and 2 for a
// missing mouse, a missing program file or a damaged stream. The machine lines stand first in
// their scripts because they describe the computer that the reader starts on.
std::vector<WayOut> ways_out() {
    const LoadedIssue& tables = fixture_tables();
    const std::uint32_t title = tables.blobs[title_picture_blob];
    // Page 1, row 2: the row that the click at 40 152 opens, so the damaged stream is the one the
    // script asks for.
    const std::uint32_t article = tables.menu[menu_index(0, 2)].offset();
    // Ends every script, to leave the reader time to fade out and finish.
    const std::string finish = "wait 3000\n";
    return {
        {"quit-in-the-article",
         std::string(to_the_menu) + "click 40 152\nidle\nclick 457 440\n" + finish,
         {},
         0,
         {},
         ""},
        {"close-the-window", std::string(to_the_menu) + "close\n" + finish, {}, 0, {}, "", false},
        {"esc-in-the-card-menu",
         "idle\nkey n\nidle\nkey Esc\n" + finish,
         {},
         0,
         {"ESC. QUIT NOW"},
         ""},
        {"no-vga",
         "machine vga=off\nidle\nkey n\n" + finish,
         {},
         1,
         {"\nHová rejtetted el a VGA kártyád? Nem találom!!!\n"
          "Használd a karakteres olvasót:  ZADEDIDO.EXE\n"},
         ""},
        {"no-xms-driver",
         "machine xms=off\nidle\nkey n\n" + finish,
         {},
         1,
         {"XMS init error!\n"},
         ""},
        {"too-little-xms",
         "machine xms_kb=300\nidle\nkey n\n" + finish,
         {},
         1,
         {"You have NO enough XMS!\n"
          "You must have at least 305 KByte free extended memory in one block!\n"},
         ""},
        {"no-mouse",
         "machine mouse=off\nidle\nkey n\nidle\nkey 1\nidle\nkey x\n" + finish,
         {},
         2,
         {"\nNincs egér! (Lehet, hogy van, de nem találom!) \n"
          "Használj MICROSOFT kompatibilis egeret!"},
         "ZQ#49.EXE: no mouse driver answers\n"},
        {"no-program-file",
         "idle\nkey n\n" + finish,
         {.copy_program = false},
         2,
         {},
         "ZQ#49.EXE: cannot open ZQ#49.EXE in the current directory: No such file or directory\n"},
        {"damaged-title-picture",
         "idle\nkey n\nidle\nkey 1\n" + finish,
         {.damage = damage_stream_at(title)},
         2,
         {},
         "ZQ#49.EXE: the title picture is damaged: the literal-mode byte is neither 0 nor 1\n"},
        {"damaged-article",
         std::string(to_the_menu) + "click 40 152\n" + finish,
         {.damage = damage_stream_at(article)},
         2,
         {},
         "ZQ#49.EXE: the text p1-r02 \"Beköszöntő\" is damaged: the literal-mode byte is "
         "neither 0 nor 1\n"},
    };
}

// Each way is a run of its own under its own name, and the trace names the one that failed.
TEST(WaysOut, EachEndsWithItsMessageAndItsCode) {
    for (const WayOut& way : ways_out()) {
        SCOPED_TRACE(way.name);
        const ReaderRun run =
            run_fixture(std::string("way-out-") + way.name, way.script, way.options);
        EXPECT_FALSE(run.outcome.script_ended);
        EXPECT_EQ(run.outcome.exit_code, way.exit_code);
        for (const std::string& text : way.console)
            EXPECT_NE(run.host->console_text().find(text), std::string::npos) << text;
        // Searching backwards from position 0 can match only at the very start, so the text has to
        // begin with the expected line and may go on after it.
        if (way.error.empty())
            EXPECT_EQ(run.host->error_text(), "");
        else
            EXPECT_EQ(run.host->error_text().rfind(way.error, 0), 0u) << run.host->error_text();
        // Whatever the way, the screen is left in text mode.
        EXPECT_EQ(run.outcome.final_video_mode == 3, way.ends_in_text_mode);
    }
}

// The press on row 2 meets the damaged article, and the shot 250 later has to fall inside the
// fade. A change to the length of the fade or to that wait can move the shot out of it.
TEST(WaysOut, AFatalErrorFadesTheMenuOutBeforeTheTextMode) {
    const std::uint32_t article = fixture_tables().menu[menu_index(0, 2)].offset();
    const ReaderRun run =
        run_fixture("fatal-fades-first",
                    std::string(to_the_menu) + "wait 50\nshot menu\nmove 40 152\npress left\n"
                                               "wait 250\nshot fading\nrelease left\nwait 3000\n",
                    {.damage = damage_stream_at(article)});
    // Stops here if the reader did not fail as planned, since the two shots would then say nothing
    // about a fatal error.
    ASSERT_EQ(run.outcome.exit_code, 2);
    const host::Frame& menu = run.shot("menu");
    const host::Frame& fading = run.shot("fading");
    EXPECT_EQ(fading.video_mode, menu.video_mode);
    // Index 3 * 255 is the red part of colour 255, the header's. It has to be darker than in the
    // settled menu but not yet black, while the video mode is still the menu's.
    EXPECT_LT(fading.colours[3 * 255], menu.colours[3 * 255]);
    EXPECT_GT(fading.colours[3 * 255], 0);
}

} // namespace
} // namespace zq::test
