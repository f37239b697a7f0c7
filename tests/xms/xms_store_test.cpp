// The extended-memory set-up and its messages, the fill from the program file, the restore and
// the release.
#include "common/fatal_error.h"
#include "platform/detail/costs.h"
#include "platform/program_exit.h"
#include "tests/xms/xms_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>

namespace zq::test {
namespace {

const std::string not_enough = "You have NO enough XMS!\n"
                               "You must have at least 305 KByte free extended memory in one "
                               "block!\n";

// The exit code the start-up check ended with, or nothing when it returned.
std::optional<int> exit_code_of(XmsStore& store) {
    try {
        store.xms_init();
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    return std::nullopt;
}

struct InitCase {
    const char* name;
    bool driver;
    std::uint32_t free_kb;
    bool handles_used_up; // enough memory, but no block to be had
    std::optional<int> exit_code;
    std::string console;
};
void PrintTo(const InitCase& c, std::ostream* os) {
    *os << c.name;
}

class XmsInitTest : public XmsTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(XmsInitTest, MessagesAndExitCode) {
    const InitCase& c = GetParam();
    MachineConfig config;
    config.xms_driver = c.driver;
    config.xms_free_kb = c.free_kb;
    restart(config);
    if (c.handles_used_up)
        while (pc().xms().allocate(1).ok()) {
        }
    EXPECT_EQ(exit_code_of(store()), c.exit_code);
    EXPECT_EQ(host().console_text, c.console);
    EXPECT_EQ(store().block_held(), !c.exit_code.has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, XmsInitTest,
                         ::testing::Values(InitCase{"no driver", false, 15 * 1024, false, 1,
                                                    "XMS init error!\n"},
                                           InitCase{"301 KB free", true, 301, false, 1,
                                                    "XMS init OK.\nXMS filling: " + not_enough},
                                           InitCase{"302 KB free", true, 302, false, std::nullopt,
                                                    "XMS init OK.\nXMS filling: "},
                                           InitCase{"allocation refused", true, 15 * 1024, true, 1,
                                                    "XMS init OK.\nXMS filling: " + not_enough}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(XmsTest, InitPausesAfterFillingAndTakesThe302KBBlock) {
    const host::Nanos before = now();
    store().xms_init();
    EXPECT_GE(now() - before, 64'000 * costs::spin_iteration);
    ASSERT_TRUE(store().block_held());
    EXPECT_EQ(pc().xms().block(store().handle()).size(), 302u * 1024);
}

TEST_F(XmsTest, FillCopiesThePixelsWithTenProgressMarks) {
    const auto pixels = make_background_pixels();
    write_program_file(pixels);
    fill_store();

    EXPECT_EQ(host().console_text, "XMS init OK.\nXMS filling: ΘΘΘΘΘΘΘΘΘΘ");
    const auto block = pc().xms().block(store().handle());
    ASSERT_EQ(block.size(), 309'248u);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), block.begin()));
    EXPECT_TRUE(std::all_of(block.begin() + visible_bytes, block.end(),
                            [](std::uint8_t b) { return b == 0; }));
    // The chunks went through the work buffer from its offset 6; its first bytes stay unused.
    EXPECT_TRUE(std::all_of(work_buffer().begin(), work_buffer().begin() + work_data,
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(work_buffer()[work_data], pixels[9 * 32'768]);
}

TEST_F(XmsTest, OneMarkPerNonEmptyRead) {
    // A shorter tail: two full chunks and a short one.
    std::vector<std::uint8_t> pixels(2 * 32'768 + 100, 0x5A);
    write_program_file(pixels);
    fill_store();
    EXPECT_EQ(host().console_text, "XMS init OK.\nXMS filling: ΘΘΘ");
}

// A picture cut short or run on, or with other bytes than the builder recorded: the fill reads it
// all, moves nothing past the picture's end, and names the background with what is wrong.
TEST_F(XmsTest, ABackgroundOtherThanRecordedIsFatal) {
    const auto pixels = make_background_pixels();
    struct Spoilt {
        std::int64_t change;
        std::size_t flipped; // a pixel changed after the check was taken, or none
        std::string fault;
    };
    const std::size_t none = pixels.size();
    for (const Spoilt& s : {Spoilt{-153'600, none, "it holds 154424 bytes instead of 308024"},
                            Spoilt{1, none, "it holds 308025 bytes instead of 308024"},
                            Spoilt{1'000'000, none, "it holds 1308024 bytes instead of 308024"},
                            Spoilt{0, 307'199, "its CRC-32 is "}}) {
        SCOPED_TRACE(s.fault);
        restart(MachineConfig{});
        write_program_file(pixels, s.change);
        if (s.flipped != none) {
            auto file = read_file("ZQ#49.EXE");
            file[file.size() - pixels.size() + s.flipped] ^= 1;
            write_file("ZQ#49.EXE", file);
        }
        try {
            fill_store();
            FAIL() << "the fill took the background";
        } catch (const FatalError& error) {
            EXPECT_THAT(error.reason,
                        ::testing::StartsWith("the background is damaged: " + s.fault));
        }
        const auto block = pc().xms().block(store().handle());
        EXPECT_TRUE(std::all_of(block.begin() + visible_bytes, block.end(),
                                [](std::uint8_t b) { return b == 0; }));
        // The program file is closed again: the next handle is the first after the standard ones.
        EXPECT_EQ(pc().dos().open_file("ZQ#49.EXE", Dos::read_only_access).value, 5u);
        EXPECT_TRUE(store().block_held()); // the quit path frees it
    }
}

TEST_F(XmsTest, MissingProgramFileIsFatal) {
    try {
        fill_store();
        FAIL() << "the fill went on without its file";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.reason,
                  "cannot open ZQ#49.EXE in the current directory: No such file or directory");
    }
    // The block was taken first; the quit path frees it.
    EXPECT_TRUE(store().block_held());
}

class RestoreTest : public XmsTest {
  protected:
    void SetUp() override {
        XmsTest::SetUp();
        write_program_file(pixels_);
        fill_store();
        enter_graphics(3);
        // Mark the unseen rest of bank 4, and leave another bank in the window.
        for (std::uint32_t a = visible_bytes; a < 327'680; ++a) poke(a, 0x77);
        screen().select_bank(3);
    }
    bool screen_shows_background() const {
        return std::equal(pixels_.begin(), pixels_.end(), memory().begin());
    }

    const std::vector<std::uint8_t> pixels_ = make_background_pixels();
};

TEST_F(RestoreTest, PictureLandsLinearlyAndNothingPastTheLastVisibleByte) {
    store().restore_background();
    EXPECT_TRUE(screen_shows_background());
    EXPECT_TRUE(std::all_of(memory().begin() + visible_bytes, memory().begin() + 327'680,
                            [](std::uint8_t b) { return b == 0x77; }));
    EXPECT_EQ(pc().vga().window_base(), 0u);
    EXPECT_EQ(screen().current_bank(), 0);
}

TEST_F(RestoreTest, RestoreWorksThroughTheVesaWindow) {
    MachineConfig config;
    config.vesa_window_granularity_kb = 4;
    restart(config);
    write_program_file(pixels_);
    fill_store();
    enter_graphics(1);
    screen().select_bank(2);
    store().restore_background();
    EXPECT_TRUE(screen_shows_background());
    EXPECT_EQ(pc().vga().window_base(), 0u);
    EXPECT_EQ(screen().current_bank(), 0);
}

TEST_F(RestoreTest, RedrawLeavesThePointerHiddenUntilItMoves) {
    move_pointer_to(250, 100);
    pointer().update_pointer();
    EXPECT_EQ(pointer().state().pointer_saved_stale, 0);

    store().redraw_background();
    EXPECT_EQ(pointer().state().pointer_saved_stale, 1);
    EXPECT_TRUE(screen_shows_background()); // the pointer went with the old screen

    pointer().update_pointer(); // the mouse at rest: still hidden, still stale
    EXPECT_EQ(pointer().state().pointer_saved_stale, 1);
    EXPECT_TRUE(screen_shows_background());

    // Draw something where the pointer was: the first movement must not paint old pixels back.
    screen().draw_string(std::array<std::uint8_t, 3>{0xDB, 0xDB, 0}, 31, 6, 0xFE);
    const std::vector<std::uint8_t> drawn(pc().vga().memory().begin(),
                                          pc().vga().memory().begin() + visible_bytes);
    move_pointer_to(400, 300);
    pointer().update_pointer();
    EXPECT_EQ(pointer().state().pointer_saved_stale, 0);
    for (int y = 100; y < 116; ++y)
        for (int x = 250; x < 266; ++x) EXPECT_EQ(pixel(x, y), drawn[y * 640 + x]) << x << "," << y;
    EXPECT_EQ(pixel(400, 300), normal_pointer[0]);
}

TEST_F(XmsTest, FreeGivesTheBlockBack) {
    store().xms_init();
    const std::uint16_t handle = store().handle();
    store().xms_free();
    EXPECT_FALSE(store().block_held());
    EXPECT_TRUE(pc().xms().block(handle).empty());
    EXPECT_EQ(pc().xms().query_free().dx, 15 * 1024);
}

TEST_F(XmsTest, CardMenuEscFreesTheHeldBlock) {
    store().xms_init();
    const std::uint16_t handle = store().handle();
    host().press(now() + host::milliseconds, 0x01, 0x1B);
    EXPECT_THROW(screen().choose_display_card(store()), ProgramExit);
    EXPECT_TRUE(pc().xms().block(handle).empty());
    EXPECT_FALSE(store().block_held());
}

TEST_F(XmsTest, CardMenuEscWithoutABlockFreesNothing) {
    host().press(now() + host::milliseconds, 0x01, 0x1B);
    EXPECT_THROW(screen().choose_display_card(store()), ProgramExit);
    EXPECT_EQ(pc().xms().query_free().dx, 15 * 1024);
}

} // namespace
} // namespace zq::test
