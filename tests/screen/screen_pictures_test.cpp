// Pictures for people: the card menu, the background with a text page over it in both text
// colours, and the pointer in both images, written as PNG files into the test output folder.
#include "data/codepage.h"
#include "host/png_file.h"
#include "tests/xms/xms_fixture.h"

#include <filesystem>

namespace zq::test {
namespace {

// The build supplies the folder through this macro; SetUp creates it before a picture is written.
const std::filesystem::path output_folder = ZQ49_TEST_OUTPUT;

// A dark blue-violet gradient with a panel for the text and the six buttons of the bar.
std::vector<std::uint8_t> sample_background() {
    std::vector<std::uint8_t> pixels(visible_bytes);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The gradient gives 64 to 126: up to 47 from the row and up to 15 from the column.
            // The panel adds 64 and uses 135 to 182, so neither reaches the frame colour C0h (192)
            // or the text colours FEh and FFh.
            std::uint8_t p = static_cast<std::uint8_t>(64 + (y * 48 / 480 + x * 16 / 640));
            const bool panel = x >= 24 && x < 616 && y >= 72 && y < 400;
            if (panel) p = static_cast<std::uint8_t>(p + 64);
            if (panel && (x == 24 || x == 615 || y == 72 || y == 399)) p = 0xC0;
            // Buttons are 56 pixels wide and 80 apart, from column 86 to 541, and lie below the
            // panel. Their colours 32 to 37 are the ones that make_menu_palette sets to red.
            for (int b = 0; b < 6; ++b) {
                const int x0 = 86 + b * 80;
                if (x >= x0 && x < x0 + 56 && y >= 412 && y < 468)
                    p = static_cast<std::uint8_t>(32 + b);
            }
            pixels[static_cast<std::size_t>(y) * 640 + x] = p;
        }
    return pixels;
}

// Components are on the DAC's scale of 0 to 63, three bytes to an entry.
void set(Palette& p, int i, int r, int g, int b) {
    p[i * 3] = static_cast<std::uint8_t>(r);
    p[i * 3 + 1] = static_cast<std::uint8_t>(g);
    p[i * 3 + 2] = static_cast<std::uint8_t>(b);
}

class ScreenPicturesTest : public XmsTest {
  protected:
    void SetUp() override {
        XmsTest::SetUp();
        std::filesystem::create_directories(output_folder);
        // Two ramps of 64 entries match the two ranges of sample_background. The panel's entry is
        // the darker one at each step: the last are (14, 9, 33) and (8, 6, 18).
        for (int i = 0; i < 64; ++i) {
            set(menu_palette_, 64 + i, 4 + i / 6, 2 + i / 8, 12 + i / 3);   // the gradient
            set(menu_palette_, 128 + i, 2 + i / 10, 1 + i / 12, 6 + i / 5); // the darker panel
        }
        set(menu_palette_, 0xC0, 30, 24, 48);
    }
    void shoot(const std::string& name) {
        host::write_png(output_folder / (name + ".png"), pc().vga().frame());
    }
    // The 16×16 square at (x, y), eight times enlarged.
    void shoot_enlarged(const std::string& name, int x, int y) {
        const host::Frame full = pc().vga().frame();
        // Copying the whole frame keeps its palette and other fields; only the size and the pixels
        // are replaced.
        host::Frame f = full;
        constexpr int scale = 8;
        f.width = f.height = 16 * scale;
        f.pixels.assign(static_cast<std::size_t>(f.width) * f.height, 0);
        // Each source pixel becomes an 8 × 8 block: output row 17, column 9 reads (x + 1, y + 2).
        // The row length of 640 is fixed, so the frame must be that wide and contain the whole
        // square.
        for (int r = 0; r < f.height; ++r)
            for (int c = 0; c < f.width; ++c)
                f.pixels[r * f.width + c] = full.pixels[(y + r / scale) * 640 + x + c / scale];
        host::write_png(output_folder / (name + ".png"), f);
    }
    template <std::size_t N>
    void draw(const CodedText<N>& text, int column, int row, std::uint8_t colour) {
        // Column and row count character cells of 8 × 16 pixels, so column 4, row 7 starts at
        // pixel (32, 112).
        screen().draw_string(std::span<const std::uint8_t>(text.data(), text.size),
                             static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row),
                             colour);
    }
    void show_text_page() {
        write_program_file(sample_background());
        fill_store();
        enter_graphics();
        screen().begin_redraw();
        // The background goes first: glyphs write only their ink, and a background drawn later
        // would cover them.
        store().redraw_background();
        draw(font_text("ZYNOQUARTEL #49 - 1/5. oldal"), 32, 5, 0xFF);
        draw(font_text("Előszó"), 4, 7, 0xFE);
        draw(font_text("Hírek, újdonságok"), 4, 9, 0xFE);
        draw(font_text("Zenei összeállítás"), 4, 11, 0xFE);
        draw(font_text("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"), 44, 7, 0xFE);
        draw(font_text("árvíztűrő tükörfúrógép"), 44, 9, 0xFE);
        draw(font_text("Ó, Ú, Í és Á a helyükön"), 44, 11, 0xFE);
        draw(font_text("Ő és ő, Ű és ű: a betűtípus saját magyar betűi, FFh színben."), 4, 20,
             0xFF);
        draw(font_text("𝐁𝐅𝐉𝐋𝐌𝐓 𝐚𝐜𝐝𝐞𝐠𝐤𝐥𝐧𝐨𝐫𝐲𝐳𝐮: a vastag betűk, FEh színben"), 4, 22, 0xFE);
        screen().end_redraw();
    }
};

TEST_F(ScreenPicturesTest, CardMenu) {
    MachineConfig config;
    config.svga_chip = SvgaChip::TsengEt4000;
    config.vesa_window_a_attributes = 0x03;
    restart(config);
    // The key is queued before the menu opens, because choose_display_card does not return until
    // it has a choice, and a host with nothing queued would throw. 02h is the scan code of the 1
    // key.
    host().press(now() + host::milliseconds, 0x02, '1');
    screen().choose_display_card(store());
    const host::Frame frame = pc().vga().frame();
    EXPECT_EQ(frame.width, 640);
    // Mode 12h is the standard VGA mode of 640×480 in 16 colours.
    EXPECT_EQ(frame.video_mode, 0x12);
    shoot("card_menu");
}

TEST_F(ScreenPicturesTest, BackgroundWithTextInBothColours) {
    show_text_page();
    const host::Frame frame = pc().vga().frame();
    EXPECT_FALSE(frame.blank);
    // The sample background contains neither FEh nor FFh, so any such pixel must come from the
    // text.
    EXPECT_NE(std::count(frame.pixels.begin(), frame.pixels.end(), 0xFE), 0);
    EXPECT_NE(std::count(frame.pixels.begin(), frame.pixels.end(), 0xFF), 0);
    shoot("background_text");
}

TEST_F(ScreenPicturesTest, PointerInBothImages) {
    show_text_page();
    pc().mouse().set_horizontal_range(0, driver_x_max);
    pc().mouse().set_vertical_range(0, driver_y_max);
    move_pointer_to(250, 100); // across the first bank boundary
    pointer().update_pointer();
    shoot("pointer_normal");
    shoot_enlarged("pointer_normal_enlarged", 250, 100);

    // Changing the image alone draws nothing, since update_pointer does no drawing at an unchanged
    // position. The move that follows brings the new image to the screen.
    pointer().state().pointer_image = &save_mode_pointer;
    move_pointer_to(300, 420); // over a button
    pointer().update_pointer();
    shoot("pointer_save_mode");
    shoot_enlarged("pointer_save_mode_enlarged", 300, 420);
    // The top left byte of the save-mode image is body colour 06h, which the sample background
    // never uses.
    EXPECT_EQ(pixel(300, 420), 0x06);
}

} // namespace
} // namespace zq::test
