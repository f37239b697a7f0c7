// The module writer: the bytes of a small module, and the modules it refuses to write.
#include "issue/sample/music/module_file.h"
#include "tests/sample_music/mod_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zq {
namespace {

// Builds the valid module that each test starts from and then alters. Its six sample bytes open
// with two zeros, and the loop starts at 2 and runs 4 bytes, so it ends exactly at the sample's
// end.
Module small_module() {
    Module module;
    module.title = "TEST";
    // Seventeen instruments give the cell test a number whose high and low nibbles are both set:
    // 17 is 0x11.
    for (int i = 0; i < 17; ++i)
        module.instruments.push_back(Instrument{"tone", {0, 0, 40, -40, 90, -90}, 50, -3, 2, 4});
    module.patterns.resize(2);
    // The orders play both patterns and none beyond them, so adding a third pattern or an order of
    // 2 makes the module invalid.
    module.orders = {1, 0, 1};
    return module;
}

TEST(ModuleWriter, WritesHeaderCellsAndSamplesWhereTheFormatPutsThem) {
    Module module = small_module();
    // Instrument 17 needs the high nibble of the first byte; period 428 needs both its bytes.
    module.patterns[1][5][2] = Cell{17, 428, 0xC, 0x20};
    const auto bytes = write_module(module);
    const auto read = test::read_module(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "TEST");
    EXPECT_EQ(read->signature, "M.K.");
    EXPECT_EQ(read->song_length, 3);
    EXPECT_EQ(read->orders[0], 1);
    EXPECT_EQ(read->orders[2], 1);
    EXPECT_EQ(read->pattern_count, 2);
    EXPECT_EQ(bytes.size(), read->expected_size);

    // The patterns start at byte 1084, and one takes 64 rows × 4 channels × 4 bytes = 1024. Row 5,
    // channel 2 of pattern 1 is its 23rd cell, 88 bytes in, which gives offset 2196.
    const std::size_t cell_at = 1084 + 1024 + (5 * 4 + 2) * 4;
    // Instrument 17 is 0x11 and period 428 is 0x1AC. The first byte joins the instrument's high
    // nibble to the period's top four bits, the second holds the period's low byte, and the third
    // joins the instrument's low nibble to the effect.
    EXPECT_EQ(bytes[cell_at + 0], 0x11);
    EXPECT_EQ(bytes[cell_at + 1], 0xAC);
    EXPECT_EQ(bytes[cell_at + 2], 0x1C);
    EXPECT_EQ(bytes[cell_at + 3], 0x20);

    const test::ReadInstrument& first = read->instruments[0];
    EXPECT_EQ(first.name, "tone");
    EXPECT_EQ(first.length, 6u);
    EXPECT_EQ(first.finetune, -3);
    EXPECT_EQ(first.volume, 50);
    EXPECT_EQ(first.loop_start, 2u);
    EXPECT_EQ(first.loop_length, 4u);
    // Samples are signed, so the raw byte must be cast back before it can compare equal to -90.
    // Offset 5 is the last byte of the sample.
    EXPECT_EQ(static_cast<std::int8_t>(bytes[first.data_offset + 5]), -90);
    // Unused slots: no sample, and the conventional one-word "no loop".
    EXPECT_EQ(read->instruments[17].length, 0u);
    EXPECT_EQ(read->instruments[17].loop_length, 2u);
}

TEST(ModuleWriter, OneShotSamplesGetTheNoLoopMarker) {
    Module module = small_module();
    // A loop length of 0 in the module means no loop, which the file must show as 2 bytes.
    module.instruments[0].loop_length = 0;
    module.instruments[0].loop_start = 0;
    const auto read = test::read_module(write_module(module));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->instruments[0].loop_start, 0u);
    EXPECT_EQ(read->instruments[0].loop_length, 2u);
}

TEST(ModuleWriter, RefusesModulesThatCannotBeValidFiles) {
    // Each entry breaks one rule of the valid module. A loop from 4 over 4 bytes ends at 8 in a
    // 6-byte sample, instrument 18 is one more than the 17 present, and 0x1000 needs 13 bits.
    const std::pair<const char*, std::function<void(Module&)>> cases[] = {
        {"odd sample length", [](Module& m) { m.instruments[0].data.push_back(0); }},
        {"loop past the end", [](Module& m) { m.instruments[0].loop_start = 4; }},
        {"odd loop start", [](Module& m) { m.instruments[0].loop_start = 1; }},
        {"nonzero first bytes", [](Module& m) { m.instruments[0].data[1] = 5; }},
        {"volume above 64", [](Module& m) { m.instruments[0].volume = 65; }},
        {"32 instruments", [](Module& m) { m.instruments.resize(32, m.instruments[0]); }},
        {"no orders", [](Module& m) { m.orders.clear(); }},
        {"order of a missing pattern", [](Module& m) { m.orders.push_back(2); }},
        {"unreachable pattern", [](Module& m) { m.patterns.resize(3); }},
        {"long title", [](Module& m) { m.title = "TWENTY-ONE CHARACTERS"; }},
        {"non-ASCII title", [](Module& m) { m.title = "\xC3\xA9jf\xC3\xA9li"; }},
        {"note of a missing instrument", [](Module& m) { m.patterns[0][0][0].instrument = 18; }},
        {"period beyond 12 bits", [](Module& m) { m.patterns[0][0][0].period = 0x1000; }},
    };
    for (const auto& [what, spoil] : cases) {
        // Every case gets a fresh module, so the damage done by one cannot cause the exception
        // expected of the next.
        Module module = small_module();
        spoil(module);
        EXPECT_THROW(write_module(module), std::invalid_argument) << what;
    }
}

} // namespace
} // namespace zq
