// The PCX decoder fed chunk by chunk, as the decompressor delivers them, into display memory.
#include "pcx_maker.h"
#include "screen/pcx_decoder.h"
#include "tests/platform/pc_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives each test a machine in graphics mode with a screen and a decoder built on it. Tests feed
// file bytes in and then compare display memory, the DAC and the decoder's state.
class PcxDecoderTest : public test::PcTest {
  protected:
    void SetUp() override {
        PcTest::SetUp();
        build();
    }
    // Reverse order of building: the decoder was given the screen, and both were given the
    // machine, so they go before the base fixture's teardown.
    void TearDown() override {
        decoder_.reset();
        screen_.reset();
        PcTest::TearDown();
    }
    // A new machine in the 640×480 mode, for the next case of a table.
    void fresh() {
        decoder_.reset();
        screen_.reset();
        start();
        build();
    }
    // The mode is set first, so each case starts on cleared display memory. The work buffer is not
    // cleared here and carries its contents from one case of a table to the next.
    void build() {
        pc().svga().set_mode();
        screen_ = std::make_unique<Screen>(pc(), menu_palette_);
        decoder_ = std::make_unique<PcxDecoder>(pc(), *screen_, work_buffer_);
    }
    // Delivers full chunks of 4,096 bytes and then the remainder, which is empty when the file
    // length is a multiple of 4,096.
    void feed(std::span<const std::uint8_t> file) {
        for (auto chunk : test::kit_chunks(file)) decoder_->picture_write(chunk);
    }
    // Addresses are linear over the whole of display memory, not offsets within the current bank.
    std::uint8_t memory(std::size_t address) { return pc().vga().memory()[address]; }
    Bytes memory(std::size_t address, std::size_t count) {
        const auto m = pc().vga().memory();
        return Bytes(m.begin() + address, m.begin() + address + count);
    }
    // Lets a test write raw code bytes. The made file has no pixels, and cutting it to 128 bytes
    // drops its marker and palette, so only the header is left in front of `body`.
    static Bytes with_header(Bytes body, test::PcxShape shape = {}) {
        Bytes file = test::make_pcx({}, shape, {});
        file.resize(128);
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
    // Pixels that never repeat, so that each is one byte of the file.
    static Bytes literal_pixels(std::size_t count) {
        Bytes pixels(count);
        // Values 1 to 150 stay below 0xC0, and neighbours differ even where 150 wraps to 1, so the
        // encoder adds no run codes.
        for (std::size_t i = 0; i < count; ++i) pixels[i] = static_cast<std::uint8_t>(1 + i % 150);
        return pixels;
    }

    Palette menu_palette_{};
    WorkBuffer work_buffer_{};
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<PcxDecoder> decoder_;
};

TEST_F(PcxDecoderTest, RunLengthCodes) {
    struct Case {
        Bytes code;
        Bytes pixels;
    };
    // A byte with both top bits set is a run code with the count in its low six bits: 0xC3 0x07
    // gives three 7s and 0xFF gives 63. A count of zero still writes one pixel. Values from 0xC0
    // up need a code of their own, as in 0xC1 0xC5.
    const std::vector<Case> cases = {
        {{0xC0, 0x05}, {5}},
        {{0xC3, 0x07}, {7, 7, 7}},
        {{0xBF}, {0xBF}},
        {{0xC1, 0xC5}, {0xC5}},
        {{0x00, 0xC2, 0x00, 0x03}, {0, 0, 0, 3}},
        {{0xFF, 0x01}, Bytes(63, 1)},
    };
    for (const Case& c : cases) {
        fresh();
        feed(with_header(c.code));
        EXPECT_EQ(memory(0, c.pixels.size() + 1), [&] {
            Bytes expected = c.pixels;
            expected.push_back(0); // nothing behind: the mode set cleared display memory
            return expected;
        }());
        EXPECT_EQ(decoder_->state().out_offset, c.pixels.size());
    }
}

// The count must outlive the chunk. 0xC4 leaves four pixels owed and nothing written for them; the
// 9 that opens the next chunk fills offsets 4 to 7, and the 2 lands at 8.
TEST_F(PcxDecoderTest, ARunWhoseCodeEndsAChunkTakesItsValueFromTheNext) {
    Bytes first = with_header({1, 2, 3, 4});
    first.push_back(0xC4);
    decoder_->picture_write(first);
    EXPECT_EQ(decoder_->state().phase, PcxDecodeState::Phase::ValueByte);
    EXPECT_EQ(decoder_->state().run_count, 4);
    EXPECT_EQ(decoder_->state().out_offset, 4);
    const Bytes second = {9, 2};
    decoder_->picture_write(second);
    EXPECT_EQ(memory(0, 10), (Bytes{1, 2, 3, 4, 9, 9, 9, 9, 2, 0}));
    EXPECT_EQ(decoder_->state().phase, PcxDecodeState::Phase::CodeByte);
    EXPECT_EQ(decoder_->state().chunk_length, 2);
    EXPECT_EQ(decoder_->state().previous_chunk_length, first.size());
}

TEST_F(PcxDecoderTest, AWholePictureLandsAcrossBanksAndChunksWithoutASeam) {
    const Bytes pixels = test::test_pixels(640 * 480);
    // A band of 50 from 65,500 on: one run code writes across the first bank boundary.
    ASSERT_NE(pixels[65'499], pixels[65'500]);
    // The band covers 65,500 to 65,549, so the run puts 36 pixels at the end of bank 0 and 14 at
    // the start of bank 1.
    ASSERT_EQ(pixels[65'500], pixels[65'549]);
    const Bytes file = test::make_pcx(pixels, {}, test::test_palette(1));
    feed(file);
    EXPECT_EQ(memory(0, pixels.size()), pixels);
    // The marker and the palette decode too, as pixels behind the picture.
    const std::uint32_t end = decoder_->state().out_bank * 65536u + decoder_->state().out_offset;
    EXPECT_GT(end, pixels.size());
    // The marker and 768 palette bytes make 769, and no byte can yield more than 63 pixels, which
    // gives a loose upper limit.
    EXPECT_LE(end, pixels.size() + 769 * 63);
}

TEST_F(PcxDecoderTest, ThePaletteComesFromTheLastOneOrTwoChunks) {
    struct Case {
        std::size_t file_size;
        std::size_t last_chunk;
    };
    // A long last chunk, one of 300 bytes (468 palette bytes in the chunk before), an empty one
    // after a length that is a multiple of 4,096, and one shorter than the palette by one.
    const std::vector<Case> cases = {
        {3 * 4096 + 1000, 1000}, {3 * 4096 + 300, 300}, {3 * 4096, 0}, {2 * 4096 + 767, 767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_size);
        fresh();
        // The seed is cut to eight bits, 1,000 to 232 for instance, and each case still gets a
        // different palette, so one left in the work buffer by an earlier case would not match.
        const auto palette = test::test_palette(static_cast<std::uint8_t>(c.last_chunk));
        // Header, marker and palette take 128 + 769 bytes, and each literal pixel takes one, so
        // the file comes out at exactly the wanted size.
        const Bytes pixels = literal_pixels(c.file_size - 128 - 769);
        const Bytes file = test::make_pcx(pixels, {}, palette);
        ASSERT_EQ(file.size(), c.file_size);
        feed(file);
        EXPECT_EQ(decoder_->state().chunk_length, c.last_chunk);
        const auto found = decoder_->picture_palette();
        EXPECT_TRUE(std::equal(found.begin(), found.end(), palette.begin()));
        decoder_->load_palette();
        // The DAC holds six bits per colour, so the file's eight-bit values lose their low two:
        // 252 becomes 63.
        for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(pc().vga().dac()[i], palette[i] >> 2) << i;
        EXPECT_EQ(memory(0, pixels.size()), pixels);
    }
}

TEST_F(PcxDecoderTest, AnEmptyLastChunkDecodesNothing) {
    const Bytes file = test::make_pcx(literal_pixels(4096 - 897), {}, test::test_palette(3));
    ASSERT_EQ(file.size(), 4096u);
    // Written directly, because feed would add the empty chunk itself and leave no moment to copy
    // the state in between.
    decoder_->picture_write(file);
    const PcxDecodeState before = decoder_->state();
    decoder_->picture_write({});
    EXPECT_EQ(decoder_->state().out_offset, before.out_offset);
    EXPECT_EQ(decoder_->state().chunk_length, 0);
    EXPECT_EQ(decoder_->state().previous_chunk_length, 4096);
}

TEST_F(PcxDecoderTest, TheHeaderChoosesTheModeAndTheClearingBelow) {
    struct Case {
        test::PcxShape shape;
        bool mode_13h;
        std::uint16_t clear_below;
    };
    // A resolution of 200 or a last row of 199 is enough for mode 13h. Only 350 with 480 lines
    // stays in the larger mode and asks for clearing.
    const std::vector<Case> cases = {
        {{479, 480}, false, 0}, {{479, 200}, true, 0},  {{199, 480}, true, 0},
        {{199, 200}, true, 0},  {{350, 480}, false, 1}, {{350, 200}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.ymax << " " << c.shape.vertical_resolution);
        fresh();
        screen_->screen_off();
        feed(test::make_pcx(Bytes{7, 8, 9}, c.shape, {}));
        EXPECT_EQ(pc().vga().mode().number == 0x13, c.mode_13h);
        EXPECT_FALSE(pc().vga().refresh_on()); // a mode set shows the display: blanked again
        EXPECT_EQ(decoder_->state().clear_below, c.clear_below);
        EXPECT_EQ(memory(0, 3), (Bytes{7, 8, 9}));
    }
}

// Decoding only sets the flag; the clearing is a separate call. It starts at 349 × 640 = 223,360,
// inside bank 3, and runs to 327,679, beyond the 307,200 bytes of the picture.
TEST_F(PcxDecoderTest, ClearingBelowBlacksRow349OnToTheEndOfBank4) {
    feed(test::make_pcx(Bytes(640 * 480, 5), {350, 480}, {}));
    decoder_->clear_rows_below();
    EXPECT_EQ(memory(349 * 640 - 1), 5);
    EXPECT_EQ(memory(349 * 640), 0);
    EXPECT_EQ(memory(5 * 65536 - 1), 0);
    EXPECT_EQ(memory(0), 5);
}

} // namespace
} // namespace zq
