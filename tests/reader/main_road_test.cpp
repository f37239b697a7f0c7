// The main road of a reader's user on the fixture issue, step by step as the screen shows it.
#include "reader_run.h"
#include "screen_reading.h"

#include <gtest/gtest.h>

#include <set>

namespace zq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The pixels of a PCX file's run-length code, as many as the picture has.
Bytes decode_pcx(const Bytes& file, std::size_t pixel_count) {
    // C5 07 stands for five pixels of value 7, since a byte from 0xC0 up holds a count in its low
    // six bits and the value follows it; a byte such as 41 is one pixel of 0x41. Decoding starts
    // after the 128-byte header and stops at pixel_count, so the palette at the end of the file is
    // not read as pixels.
    Bytes pixels;
    for (std::size_t i = 128; i < file.size() && pixels.size() < pixel_count;) {
        const std::uint8_t b = file[i++];
        // 0xC0 itself carries a count of zero and is taken as one pixel.
        const std::size_t count = b >= 0xC0 ? std::max(1, b & 0x3F) : 1;
        const std::uint8_t value = b >= 0xC0 ? file[i++] : b;
        pixels.insert(pixels.end(), count, value);
    }
    // Cuts a last run that goes past the picture's end and pads a short result with zeros, so the
    // caller can index pixel_count pixels.
    pixels.resize(pixel_count);
    return pixels;
}

// The picture as the file has it, but for the pointer, which is drawn over it at the first poll.
void expect_picture(const host::Frame& frame, const Bytes& file) {
    // A failed ASSERT returns from this function only; the calling test goes on with its next
    // line.
    ASSERT_EQ(frame.width, 640);
    ASSERT_FALSE(frame.blank);
    const Bytes pixels = decode_pcx(file, 640 * 480);
    // The box around the differing pixels starts inside out. With no difference at all right -
    // left is -641, which passes the check below as well.
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int i = 0; i < 640 * 480; ++i) {
        if (frame.pixels[i] == pixels[i]) continue;
        left = std::min(left, i % 640);
        right = std::max(right, i % 640);
        top = std::min(top, i / 640);
        bottom = std::max(bottom, i / 640);
    }
    // A box less than 16 wide and high leaves room for the pointer alone: two stray pixels far
    // apart fail even when all the others match.
    EXPECT_LT(right - left, 16);
    EXPECT_LT(bottom - top, 16);
    // The palette is the last 768 bytes of the file, three for each of the 256 colours.
    const std::size_t palette = file.size() - 768;
    for (int i = 0; i < 256; ++i) {
        // The palette passes through six bits and is scaled back to eight with rounding: 200
        // becomes 50, then (50 * 255 + 31) / 63 = 202. Comparing with the file's own 200 would
        // fail.
        const std::uint8_t six = file[palette + i * 3] >> 2;
        ASSERT_EQ(frame.colours[i * 3], (six * 255 + 31) / 63) << i;
    }
}

// Reads 44 cells, exactly the length of the string that page_of() builds; a change to one needs
// the other changed too.
std::string header(const host::Frame& frame) {
    return screen_text(frame, 32, 5, 44, 255);
}
std::string page_of(int page) {
    return "ZYNOQUARTEL #49                     page " + std::to_string(page) + "/5";
}
// Six cells hold "Sor 01", enough to tell the lines of the long article apart. An article's lines
// fill cell rows 5 to 24, twenty to a page.
std::string text_line(const host::Frame& frame, int row) {
    return screen_text(frame, 4, row, 6, 255);
}

// One continuous session, in which each step relies on the screen that the steps before it left.
// The same click at 40 152 opens an article on page 1 but writes a file on page 2, so a step put
// in or taken out can change what all later ones hit. Menu row r of the left column covers y from
// 112 + 16 * r, which puts 152 in row 2 and 248 in row 8. The shot names are the keys by which the
// tests below find their frames.
constexpr const char* main_road = R"(
idle                  # the music question
shot start
key n
idle                  # the display card menu
shot cards
key 1
idle                  # the title picture
wait 50
shot title
click 320 240
idle
wait 50
shot menu-1
click 134 440         # next
idle
wait 50
shot menu-2
click 101 440         # previous
idle
wait 50
shot menu-1-again
click 134 440 right   # straight to the last page
idle
wait 50
shot menu-5
click 134 440         # next on the last page: nothing, no fade
wait 300
shot menu-5-still
click 101 440 right   # straight to the first page
idle
wait 50
shot menu-1-right
click 101 440 right   # previous on the first page: nothing
wait 300
shot menu-1-still
click 40 168          # row 3, the article of 60 lines
idle
wait 50
shot article-1
click 134 440
idle
wait 50
shot article-2
click 134 440 right   # the last page, empty: the text ends with its 60th line
idle
wait 50
shot article-last
click 134 440         # next on the last page: nothing
wait 300
shot article-last-still
click 101 440
idle
wait 50
shot article-3
click 101 440 right   # the first page
idle
wait 50
shot article-1-again
click 300 200 right   # a right click over the text: back to the menu
idle
wait 50
shot menu-after-article
click 40 152          # row 2, a short article
idle
wait 50
shot article-short
click 200 440         # Back
idle
wait 50
shot menu-after-back
move 40 248           # row 8, the checkerboard picture, with a human's short press
press left
wait 100
release left
idle
wait 50
shot picture
click 500 100
idle
wait 50
shot menu-after-picture
click 285 440         # save mode
idle
click 40 152          # the short article
idle
click 40 248          # the picture
idle
click 40 120          # a heading: nothing
idle
click 134 440         # next page, still in save mode
idle
click 40 152          # a file row: nothing in save mode
idle
click 285 440         # out of save mode
idle
wait 50
shot save-mode-left
click 40 152          # the file row, from the menu
idle
wait 50
shot menu-after-file
click 457 440         # Quit
wait 3000
)";

// The script is played once for the whole suite, and the tests only look at its shots and files,
// so they can run in any order or alone. The run is kept until the last test is done, because the
// folder with the written files belongs to it.
class MainRoad : public testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = new ReaderRun(run_fixture("main-road", main_road)); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static const ReaderRun& run() { return *run_; }
    // The page counts from 0 here but from 1 in page_of(): entry(1, 2) is row 2 of the page whose
    // header says 2/5.
    static const MenuEntry& entry(int page, int row) {
        return fixture_tables().menu[menu_index(page, row)];
    }

  private:
    // Static, as GoogleTest makes a new fixture object for each test while the run has to outlast
    // them all.
    static ReaderRun* run_;
};
ReaderRun* MainRoad::run_ = nullptr;

// Mode 3 is the 80 by 25 text mode and 0x12 the 640 by 480 VGA graphics mode, so the switch falls
// between the music question and the card menu.
TEST_F(MainRoad, StartsInTextModeWithTheQuestionAndTheCardMenu) {
    EXPECT_EQ(run().shot("start").video_mode, 3);
    EXPECT_NE(run().host->console_text().find("AKARSZ ZENÉT? (I/N)"), std::string::npos);
    EXPECT_NE(run().host->console_text().find("Choose a VGA card:"), std::string::npos);
    EXPECT_EQ(run().shot("cards").video_mode, 0x12);
}

// The question marks in the expected titles are accented letters, which screen_text() cannot name
// because it tries printable ASCII only. Titles are drawn in colour 254 and the header in 255. The
// header's six-bit 58, 46, 63 are scaled as in expect_picture(): (58 * 255 + 31) / 63 = 235.
TEST_F(MainRoad, TheTitlePictureThenMenuPageOne) {
    expect_picture(run().shot("title"), fixture_stream(fixture_tables().blobs[title_picture_blob]));
    const host::Frame& menu = run().shot("menu-1");
    EXPECT_EQ(header(menu), page_of(1));
    EXPECT_EQ(screen_text(menu, 4, 10, 19, 254), "Hossz? cikk, 60 sor");
    EXPECT_EQ(screen_text(menu, 4, 15, 9, 254), "Sakkt?bla");
    // The menu's own colours, fully faded in: the header's 58, 46, 63.
    EXPECT_EQ(shown_colour(menu, 255), (std::array<std::uint8_t, 3>{235, 186, 255}));
}

TEST_F(MainRoad, PagesTurnWithLeftAndRightClicksAndNothingHappensPastTheEnds) {
    EXPECT_EQ(header(run().shot("menu-2")), page_of(2));
    EXPECT_EQ(screen_text(run().shot("menu-2"), 4, 9, 10, 254), "OLVASS.TXT");
    EXPECT_EQ(header(run().shot("menu-1-again")), page_of(1));
    EXPECT_EQ(header(run().shot("menu-5")), page_of(5));
    EXPECT_EQ(header(run().shot("menu-1-right")), page_of(1));
    // Past the ends no fade starts: mid-way through one the screen would be dark.
    for (const auto& [still, before] :
         {std::pair{"menu-5-still", "menu-5"}, std::pair{"menu-1-still", "menu-1-right"}}) {
        const host::Frame& a = run().shot(still);
        const host::Frame& b = run().shot(before);
        EXPECT_FALSE(a.blank) << still;
        // A fade works on the palette and leaves the pixels alone, so equal colours are what shows
        // that none is under way.
        EXPECT_EQ(a.colours, b.colours) << still;
        EXPECT_EQ(header(a), header(b)) << still;
    }
}

TEST_F(MainRoad, AnArticleIsPagedAndLeftByARightClickOrBack) {
    EXPECT_EQ(text_line(run().shot("article-1"), 5), "Sor 01");
    EXPECT_EQ(text_line(run().shot("article-1"), 24), "Sor 20");
    EXPECT_EQ(text_line(run().shot("article-2"), 5), "Sor 21");
    // 60 lines make four pages, the last of them empty.
    for (int row = 5; row < 25; ++row)
        EXPECT_EQ(text_line(run().shot("article-last"), row), "      ");
    // Whole frames can be compared because both shots have the pointer at the same place, on the
    // next button.
    EXPECT_EQ(run().shot("article-last-still").pixels, run().shot("article-last").pixels);
    EXPECT_EQ(run().shot("article-last-still").colours, run().shot("article-last").colours);
    EXPECT_EQ(text_line(run().shot("article-3"), 5), "Sor 41");
    EXPECT_EQ(text_line(run().shot("article-3"), 24), "Sor 60");
    EXPECT_EQ(text_line(run().shot("article-1-again"), 5), "Sor 01");
    // The article's page has no menu header.
    EXPECT_NE(header(run().shot("article-1")), page_of(1));
    EXPECT_EQ(header(run().shot("menu-after-article")), page_of(1));
    EXPECT_EQ(screen_text(run().shot("article-short"), 4, 5, 6, 255), "Kedves");
    EXPECT_EQ(header(run().shot("menu-after-back")), page_of(1));
}

// The picture is compared with the stream of row 8, the row that the script presses at y 248.
TEST_F(MainRoad, APictureIsShownAndClosedBackToTheSamePage) {
    expect_picture(run().shot("picture"), fixture_stream(entry(0, 8).offset()));
    EXPECT_EQ(header(run().shot("menu-after-picture")), page_of(1));
}

// The numbers in the names are those of the rows, 2 and 8. Page 2 in the last shot shows that the
// page buttons still work in save mode and that leaving the mode keeps the page.
TEST_F(MainRoad, SaveModeWritesTheTextAndThePictureAndNothingForOtherRows) {
    EXPECT_EQ(run().file("ZQ49TEXT.002"), fixture_stream(entry(0, 2).offset()));
    EXPECT_EQ(run().file("ZQ49G008.PCX"), fixture_stream(entry(0, 8).offset()));
    EXPECT_EQ(header(run().shot("save-mode-left")), page_of(2));
}

TEST_F(MainRoad, AFileRowWritesItsFileUnderItsTitlesNameWithoutTheSpaces) {
    EXPECT_EQ(run().file("OLVASS.TXT"), fixture_stream(entry(1, 2).offset()));
    EXPECT_EQ(header(run().shot("menu-after-file")), page_of(2));
    // The listing has to match exactly, so a file left by a heading, a temporary file or a second
    // copy fails here. The shots are no part of it, as run_fixture() sends them to another folder.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(run().folder))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names,
              (std::set<std::string>{"ZQ#49.EXE", "ZQ49TEXT.002", "ZQ49G008.PCX", "OLVASS.TXT"}));
}

// The error text covers the whole session, so a message from any earlier step would fail this test
// too.
TEST_F(MainRoad, QuitEndsInTextModeWithCodeZero) {
    EXPECT_FALSE(run().outcome.script_ended);
    EXPECT_EQ(run().outcome.exit_code, 0);
    EXPECT_EQ(run().outcome.final_video_mode, 3);
    EXPECT_EQ(run().host->error_text(), "");
}

} // namespace
} // namespace zq::test
