// The display card menu: what it shows for each card it finds, and the keys it takes.
#include "platform/detail/display_cards.h"
#include "platform/program_exit.h"
#include "tests/screen/screen_fixture.h"

#include <string>
#include <vector>

namespace zq::test {
namespace {

// Text attribute values as attribute_at returns them; the tests use them to tell labels, list text
// and warnings apart.
constexpr std::uint8_t cyan = 3;
constexpr std::uint8_t red = 4;
constexpr std::uint8_t dos_grey = 7;

// Stands in for whatever the program holds when the menu opens. The count shows that Esc releases
// exactly once and that picking a card releases nothing.
struct CountingRelease final : HeldResources {
    void release_held() override { ++calls; }
    int calls = 0;
};

class CardMenuTest : public ScreenTest {
  protected:
    // Runs the menu with these keys typed, one after the other.
    void run_menu(const std::vector<std::uint8_t>& keys) {
        // `at` is raised before each press, so the first key is due two milliseconds from now and
        // the others follow one millisecond apart, in the order given. The 0x01 is the same for
        // every key, so only `k` tells them apart.
        host::Nanos at = now() + host::milliseconds;
        for (const std::uint8_t k : keys) host().press(at += host::milliseconds, 0x01, k);
        screen().choose_display_card(release_);
    }
    // Reads the character cells of one row as they stand, NULs included; it does not wrap to the
    // next row, so row and column must lie on the screen.
    std::string text_at(int row, int column, std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i)
            s += static_cast<char>(pc().vga().character_at(row, column + static_cast<int>(i)));
        return s;
    }
    std::string row_text(int row) {
        std::string s = text_at(row, 0, 80);
        // Cells never written may hold NUL and others a space, so both are trimmed from the end.
        // The explicit length 2 keeps the NUL in the set, which a plain literal would end at. On a
        // blank row the search gives npos, and adding 1 wraps it to 0, which yields an empty
        // string.
        return s.substr(0, s.find_last_not_of(std::string("\0 ", 2)) + 1);
    }
    // Gives the first of the 30 text rows that holds the wanted text, or -1. Text broken over two
    // rows is not found.
    int row_of(const std::string& wanted) {
        for (int r = 0; r < 30; ++r)
            if (row_text(r).find(wanted) != std::string::npos) return r;
        return -1;
    }
    CountingRelease release_;
};

// The tail of the console text in each detection case. The heading with its space is 19 characters
// long, which puts the left column at 19 and the right one at 52. Several lines share one key
// because they lead to the same card type, such as the four under 0. There is no line end after
// the last entry.
const std::string heading_and_list =
    "Choose a VGA card: 0. PARADISE P1024                A. NCR\n"
    "                   0. PARADISE VGA PRO              B. TSENG ET-3000\n"
    "                   0. PARADISE WD90C1x              B. GENOA 5x00\n"
    "                   0. PARADISE WD90C3x              C. EVEREX\n"
    "                   1. VESA STANDARD                 D. OAK\n"
    "                   2. TRIDENT 8900                  E. CHIPS & TECH\n"
    "                   3. TSENG ET-4000                 F. REALTEK\n"
    "                   3. DEFINICON                     G. S3\n"
    "                   3. ORCHID PRO DESIGNER II        G. STEALTH VRAM\n"
    "                   3. GENOA 7900                    H. CIRRUS GD-54xx\n"
    "                   4. VIDEO 7                       H. AVGA-2, AVGA-3\n"
    "                   5. ATI VGA WONDER XL             I. MX-68010\n"
    "                   5. ATI VGA WONDER +              J. PRIMUS P-2000\n"
    "                   5. ATI VGA ULTRA                 K. AVANCE AL-2101\n"
    "                   5. ATI GRAPHICS VANTAGE          L. COMPAQ\n"
    "                   6. AHEAD A\n"
    "                   7. AHEAD B\n"
    "                   8. DIAMOND SPEEDSTAR\n"
    "                   9. STB                           ESC. QUIT NOW";

// Covers the default machine. The console record proves the exact text, and the cell checks prove
// where it landed and in which colour.
TEST_F(CardMenuTest, VesaCardWithAUsableWindow) {
    run_menu({'1'});
    EXPECT_EQ(pc().vga().mode().number, 0x12);
    EXPECT_EQ(host().console_text, "\nDetected:          \n"
                                   "                   VESA compatible SVGA\n"
                                   "\n\n" +
                                       heading_and_list);
    EXPECT_EQ(pc().vga().attribute_at(1, 0), cyan);
    EXPECT_EQ(pc().vga().attribute_at(2, 19), dos_grey);
    // The leading line end leaves row 0 blank, the detection takes rows 1 and 2, and rows 3 and 4
    // are blank, so the heading falls on row 5.
    EXPECT_EQ(row_of("Choose a VGA card:"), 5);
    EXPECT_EQ(pc().vga().attribute_at(5, 0), cyan);
    EXPECT_EQ(pc().vga().attribute_at(5, 19), dos_grey);
}

TEST_F(CardMenuTest, VesaWindowThatIsNotReadableGivesTheTwoRedLines) {
    MachineConfig config;
    // In the VESA attribute byte bit 0 means present, bit 1 readable and bit 2 writable, so 0x05
    // leaves only the readable bit out.
    config.vesa_window_a_attributes = 0x05; // present and writable only
    start(config);
    run_menu({'1'});
    EXPECT_EQ(host().console_text,
              "\nDetected:          \n"
              "                   VESA compatible SVGA\n"
              "\nDon't select VESA now, because unable to read from the WINDOW A.\n"
              "Please load a better VESA driver, if you wanna select VESA !\n\n" +
                  heading_and_list);
    const int first = row_of("Don't select VESA now");
    ASSERT_EQ(first, 4);
    EXPECT_EQ(row_text(5), "Please load a better VESA driver, if you wanna select VESA !");
    EXPECT_EQ(pc().vga().attribute_at(4, 0), red);
    EXPECT_EQ(pc().vga().attribute_at(5, 10), red);
    // The two warning lines take rows 4 and 5 and a blank row follows, which moves the heading
    // from row 5 to row 7.
    EXPECT_EQ(row_of("Choose a VGA card:"), 7);
    // A warning only: the VESA entry is still taken.
    EXPECT_EQ(screen().display_card().card_type, 1);
}

// A chip paired with the whole of screen row 1, label included, as it reads when no VESA driver
// answers.
struct Detection {
    SvgaChip chip;
    const char* line;
};
void PrintTo(const Detection& d, std::ostream* os) {
    *os << d.line;
}

class DetectionTest : public CardMenuTest, public ::testing::WithParamInterface<Detection> {};

// Without VESA no line end follows the chip name, so "Unknown SVGA" joins it directly on the same
// row. With no known chip it stands there alone. The '3' merely ends the menu; the choice is not
// checked here.
TEST_P(DetectionTest, ChipNameThenUnknownSvgaWithoutVesa) {
    MachineConfig config;
    config.svga_chip = GetParam().chip;
    config.vesa = false;
    start(config);
    run_menu({'3'});
    EXPECT_EQ(row_text(1), GetParam().line);
    EXPECT_EQ(host().console_text, std::string("\n") + GetParam().line + "\n\n" + heading_and_list);
    EXPECT_EQ(row_of("Choose a VGA card:"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, DetectionTest,
    ::testing::Values(
        Detection{SvgaChip::TsengEt4000, "Detected:          Tseng Et-4000 SVGAUnknown SVGA"},
        Detection{SvgaChip::TsengEt3000, "Detected:          Tseng Et-3000 SVGAUnknown SVGA"},
        Detection{SvgaChip::Trident, "Detected:          Trident SVGAUnknown SVGA"},
        Detection{SvgaChip::Paradise, "Detected:          Paradise SVGAUnknown SVGA"},
        Detection{SvgaChip::Ahead, "Detected:          Ahead SVGAUnknown SVGA"},
        Detection{SvgaChip::Realtek, "Detected:          Realtek SVGAUnknown SVGA"},
        Detection{SvgaChip::None, "Detected:          Unknown SVGA"}));

// With VESA present the chip name keeps row 1 to itself and the VESA line starts on row 2, in
// contrast to the joined text of DetectionTest.
TEST_F(CardMenuTest, ChipAndVesaBothShown) {
    MachineConfig config;
    config.svga_chip = SvgaChip::TsengEt4000;
    start(config);
    run_menu({'3'});
    EXPECT_EQ(row_text(1), "Detected:          Tseng Et-4000 SVGA");
    EXPECT_EQ(row_text(2), "                   VESA compatible SVGA");
}

TEST_F(CardMenuTest, ListStandsInTwoColumns) {
    run_menu({'1'});
    const int first = row_of("Choose a VGA card:");
    ASSERT_GE(first, 0);
    EXPECT_EQ(text_at(first, 19, 17), "0. PARADISE P1024");
    EXPECT_EQ(text_at(first, 52, 6), "A. NCR");
    EXPECT_EQ(text_at(first + 15, 19, 10), "6. AHEAD A");
    // This entry has no neighbour in the right column, so the row ends with its text: 19 + 10 =
    // 29.
    EXPECT_EQ(row_text(first + 15).size(), 29u);
    EXPECT_EQ(text_at(first + 18, 19, 6), "9. STB");
    EXPECT_EQ(text_at(first + 18, 52, 13), "ESC. QUIT NOW");
}

// The keys in typing order and the type the last of them must pick; those before it must be
// ignored. Digits give 0 to 9 and letters of either case go on from 10, so 'b' is 11 and 'L' is
// 21.
struct KeyCase {
    std::vector<std::uint8_t> keys;
    int card_type;
};
void PrintTo(const KeyCase& k, std::ostream* os) {
    for (const std::uint8_t key : k.keys) *os << int{key} << " ";
    *os << "-> " << k.card_type;
}

class CardKeysTest : public CardMenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CardKeysTest, KeyPicksItsCardAndOthersAreIgnored) {
    run_menu(GetParam().keys);
    const int type = GetParam().card_type;
    EXPECT_EQ(screen().display_card().card_type, type);
    // `type` also indexes card_modes, so the menu's mode number has to come from the same entry as
    // the card type it stored.
    EXPECT_EQ(screen().display_card().mode_number, card_modes[type].mode);
    EXPECT_EQ(pc().svga().card_type(), type);
    EXPECT_EQ(release_.calls, 0);
    // The menu stays on the screen until the next mode set.
    EXPECT_EQ(pc().vga().mode().number, 0x12);
}

// The ignored keys sit at the edges of the accepted ranges: '/' and ':' adjoin the digits, '@' and
// '`' come just before the letters, and 'M' and 'm' just after 'L' and 'l'. Zero covers a key
// without a character.
INSTANTIATE_TEST_SUITE_P(
    Keys, CardKeysTest,
    ::testing::Values(KeyCase{{'0'}, 0}, KeyCase{{'9'}, 9}, KeyCase{{'b'}, 11}, KeyCase{{'B'}, 11},
                      KeyCase{{'M', 'm', ' ', '\r', '/', ':', '@', '`', 'L'}, 21},
                      KeyCase{{'z', 0, 'l'}, 21}, KeyCase{{'a'}, 10}, KeyCase{{'A'}, 10},
                      KeyCase{{'g'}, 16}));

// Esc leaves by throwing ProgramExit, so a normal return is the failure. The '1' queued behind it
// lets a menu that overlooked Esc return and reach FAIL instead of waiting for more input.
TEST_F(CardMenuTest, EscReleasesTheBlockAndEndsInTextMode) {
    try {
        run_menu({'m', 0x1B, '1'});
        FAIL() << "Esc returned";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(release_.calls, 1);
    EXPECT_EQ(pc().vga().mode().number, 0x03);
}

} // namespace
} // namespace zq::test
