/*
 * Checks the generated picture files byte by byte: the PCX pictures through the strict decoder,
 * the PBM background and the PIC intro picture at fixed offsets. A picture is generated in memory
 * by looking up its name in the generator's list, so most tests touch no disk. The background is
 * generated once and shared by the tests of its fixture. The last test writes to a scratch folder
 * and compares the result with the bytes made in memory.
 */
#include "pcx_reader.h"

#include "issue/sample/pictures/background_layout.h"
#include "issue/sample/pictures/pbm_writer.h"
#include "issue/sample/pictures/pcx_writer.h"
#include "issue/sample/pictures/pic_writer.h"
#include "issue/sample/pictures/sample_pictures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace zq::pictures {
namespace {

using test::read_pcx;

// Runs the generator again on each call, so two calls with one name give independently made
// pictures. An unknown name throws, which fails the calling test.
std::vector<std::uint8_t> make(std::string_view name) {
    for (const GeneratedFile& f : generated_files())
        if (f.name == name) return f.make();
    throw std::invalid_argument("no such file");
}

unsigned be16(const std::vector<std::uint8_t>& f, std::size_t at) {
    return (f[at] << 8) | f[at + 1];
}
std::uint32_t be32(const std::vector<std::uint8_t>& f, std::size_t at) {
    // Each half is already unsigned, so moving the upper one up by 16 bits cannot overflow a
    // signed int.
    return (be16(f, at) << 16) | be16(f, at + 2);
}
unsigned le16(const std::vector<std::uint8_t>& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8);
}
std::string tag(const std::vector<std::uint8_t>& f, std::size_t at) {
    return {f.begin() + at, f.begin() + at + 4};
}

TEST(PcxWriter, RunsStopAtLineEndsAndHighValuesAreRunsOfOne) {
    // Two lines of six pixels: C5 and five 7s, then two 7s, two FFs, 1 and 2. The seven 7s are
    // adjacent in memory but cross the line end, so they must be stored as runs of 5 and 2.
    IndexedImage image{6, 2, {0xC5, 7, 7, 7, 7, 7, 7, 7, 0xFF, 0xFF, 1, 2}, {}};
    const auto file = encode_pcx(image, 480);
    // Cuts off the 128-byte header and the 769-byte palette block, leaving just the coded pixels.
    // 0xC5 needs a run of one, while 1 and 2 stand for themselves.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 128, file.end() - 769),
              (std::vector<std::uint8_t>{0xC1, 0xC5, 0xC5, 7, 0xC2, 7, 0xC2, 0xFF, 1, 2}));
    EXPECT_EQ(read_pcx(file).pixels, image.pixels);

    // A run holds 63 pixels at most, so 200 equal ones need at least four runs, such as 63 + 63 +
    // 63 + 11.
    IndexedImage wide{200, 1, std::vector<std::uint8_t>(200, 9), {}};
    EXPECT_EQ(read_pcx(encode_pcx(wide, 480)).pixels, wide.pixels); // runs longer than 63
    // PCX lines take an even number of bytes, and a width of 3 is refused.
    EXPECT_THROW(encode_pcx(IndexedImage{3, 1, {1, 2, 3}, {}}, 480), std::invalid_argument);
}

struct PictureCase {
    std::string_view name;
    unsigned width, height, v_resolution;
};

// GoogleTest finds this function by its name and argument type, and uses it to show the picture's
// name in messages in place of the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class SamplePcx : public testing::TestWithParam<PictureCase> {};

TEST_P(SamplePcx, HasTheHeaderTheViewerReadsAndDecodesToTheWholePicture) {
    const PictureCase c = GetParam();
    // The decoder throws on broken runs, missing or surplus pixel data and a missing palette
    // marker, so what remains to check here is the header and the content.
    const auto decoded = read_pcx(make(c.name));
    const auto& h = decoded.header;
    EXPECT_EQ(h.manufacturer, 0x0Au);
    EXPECT_EQ(h.version, 5u);
    EXPECT_EQ(h.encoding, 1u);
    EXPECT_EQ(h.bits_per_pixel, 8u);
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.x_min, 0u);
    EXPECT_EQ(h.y_min, 0u);
    // The header stores the last column and row, not the size: 640 × 480 gives 639 and 479.
    EXPECT_EQ(h.x_max, c.width - 1);
    EXPECT_EQ(h.y_max, c.height - 1);
    EXPECT_EQ(h.bytes_per_line, c.width);
    EXPECT_EQ(h.h_resolution, c.width);
    EXPECT_EQ(h.v_resolution, c.v_resolution);
    EXPECT_EQ(h.palette_type, 1u);
    EXPECT_EQ(decoded.pixels.size(), std::size_t{c.width} * c.height);
    // A real picture: many colours in use, and a palette that is not flat.
    const std::set<std::uint8_t> used(decoded.pixels.begin(), decoded.pixels.end());
    EXPECT_GE(used.size(), 24u);
    const std::set<std::array<std::uint8_t, 3>> distinct(decoded.palette.begin(),
                                                         decoded.palette.end());
    EXPECT_GE(distinct.size(), 24u);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SamplePcx,
    testing::Values(
        PictureCase{"title.pcx", 640, 480, 480}, PictureCase{"plasma.pcx", 640, 480, 480},
        PictureCase{"fractal.pcx", 640, 480, 480}, PictureCase{"landscape.pcx", 640, 480, 480},
        PictureCase{"spheres.pcx", 640, 480, 480}, PictureCase{"pixelart.pcx", 640, 480, 480},
        PictureCase{"poster.pcx", 640, 480, 480}, PictureCase{"tunnel.pcx", 640, 480, 480},
        // Ymax 350 makes the viewer blank the rows below; 200 lines pick the 320×200 mode.
        PictureCase{"wide350.pcx", 640, 351, 480}, PictureCase{"lowres.pcx", 320, 200, 200}),
    [](const auto& info) {
        // Test names may not contain a dot, so the extension is dropped: title.pcx becomes title.
        return std::string(info.param.name.substr(0, info.param.name.find('.')));
    });

TEST(SamplePictures, EachPictureHasAPaletteOfItsOwn) {
    std::set<std::vector<std::uint8_t>> palettes;
    std::size_t count = 0;
    for (const GeneratedFile& f : generated_files()) {
        if (!f.name.ends_with(".pcx")) continue;
        const auto file = f.make();
        // Takes the 768 colour bytes without the marker before them. The set drops repeats, so its
        // size equals the count only if no two palettes are alike.
        palettes.emplace(file.end() - 768, file.end());
        ++count;
    }
    EXPECT_EQ(palettes.size(), count);
}

TEST(SamplePictures, AreTheSameOnEveryRun) {
    EXPECT_EQ(make("title.pcx"), make("title.pcx"));
    EXPECT_EQ(make("background.pbm"), make("background.pbm"));
}

// Holds one background for the whole suite, since generating it for each test would repeat the
// same work. The pointer is set before the first test and deleted after the last, so the accessors
// may be used only inside tests of this fixture.
class Background : public testing::Test {
  protected:
    static void SetUpTestSuite() { file_ = new std::vector<std::uint8_t>(make("background.pbm")); }
    static void TearDownTestSuite() { delete file_; }
    static const std::vector<std::uint8_t>& file() { return *file_; }
    static std::uint8_t pixel(int x, int y) {
        // The pixels are stored uncompressed, one byte each, in rows of 640. Callers must keep x
        // below 640 and y below 480, as nothing checks them here.
        return (*file_)[pbm_pixel_offset + static_cast<std::size_t>(y) * 640 + x];
    }
    static Rgb6 cmap(int index) {
        // The palette data starts at byte 48, after the CMAP tag at 40 and its length at 44.
        // Dividing by 4 turns 8-bit components into the 6-bit ones that Rgb6 holds: 255 becomes
        // 63.
        const std::size_t at = 48 + static_cast<std::size_t>(index) * 3;
        return {static_cast<std::uint8_t>((*file_)[at] / 4),
                static_cast<std::uint8_t>((*file_)[at + 1] / 4),
                static_cast<std::uint8_t>((*file_)[at + 2] / 4)};
    }

  private:
    static inline std::vector<std::uint8_t>* file_ = nullptr;
};

TEST_F(Background, IsLaidOutAsTheReaderSkipsIt) {
    const auto& f = file();
    // The exact size is asserted first because the reads below use fixed offsets.
    ASSERT_EQ(f.size(), 308'024u);
    EXPECT_EQ(tag(f, 0), "FORM");
    // The FORM length leaves out its own 8-byte tag and length: 308,024 - 8.
    EXPECT_EQ(be32(f, 4), 308'016u);
    EXPECT_EQ(tag(f, 8), "PBM ");
    EXPECT_EQ(tag(f, 12), "BMHD");
    EXPECT_EQ(be32(f, 16), 20u);
    EXPECT_EQ(be16(f, 20), 640u);
    EXPECT_EQ(be16(f, 22), 480u);
    EXPECT_EQ(be32(f, 24), 0u); // origin
    // The rest of the bitmap header: 8 planes, no masking, no compression, a pad byte, transparent
    // colour 0, aspect 1:1, and the page size 0x0280 × 0x01E0, which is 640 × 480.
    EXPECT_EQ((std::vector<std::uint8_t>(f.begin() + 28, f.begin() + 40)),
              (std::vector<std::uint8_t>{8, 0, 0, 0, 0, 0, 1, 1, 0x02, 0x80, 0x01, 0xE0}));
    EXPECT_EQ(tag(f, 40), "CMAP");
    EXPECT_EQ(be32(f, 44), 768u);
    // 768 palette bytes from offset 48 end at 816. The BODY tag and length take 8 more, so the
    // pixels begin at 824.
    EXPECT_EQ(tag(f, 816), "BODY");
    EXPECT_EQ(be32(f, 820), 307'200u);
    EXPECT_EQ(pbm_pixel_offset + 307'200u, f.size());
}

TEST_F(Background, PaletteHoldsTheColoursTheReaderReliesOn) {
    for (const FixedEntry& e : fixed_menu_colours)
        EXPECT_EQ(cmap(e.index), e.colour) << int(e.index);
    EXPECT_EQ(cmap(0x00), (Rgb6{0, 0, 0}));
    EXPECT_EQ(cmap(0xC5), (Rgb6{0, 0, 0}));
    EXPECT_EQ(cmap(0xFE), (Rgb6{63, 61, 54}));
    EXPECT_EQ(cmap(0xFF), (Rgb6{58, 46, 63}));
    EXPECT_EQ(cmap(0x06), (Rgb6{57, 43, 17}));
    for (int n = 32; n <= 37; ++n) EXPECT_EQ(cmap(n), (Rgb6{42, 4, 6})) << n;
    // These three entries must differ from one another, so each pair is compared.
    EXPECT_NE(cmap(0xE1), cmap(0x12));
    EXPECT_NE(cmap(0xE1), cmap(0x06));
    EXPECT_NE(cmap(0x12), cmap(0x06));
}

TEST_F(Background, ButtonColoursLieOnlyInTheirOwnButtonsAndTextColoursNowhere) {
    std::array<int, button_count> counts{};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t p = pixel(x, y);
            // No pixel of the picture may use the two text colours, 0xFE and 0xFF. An assertion
            // stops at the first such pixel instead of reporting up to 307,200 of them.
            ASSERT_NE(p, 0xFE) << x << "," << y;
            ASSERT_NE(p, 0xFF) << x << "," << y;
            if (p < first_button_colour || p >= first_button_colour + button_count) continue;
            // Button n has the colour first_button_colour + n, so the colour alone tells which
            // plate and which box must contain the pixel.
            const int n = p - first_button_colour;
            ASSERT_TRUE(button_plates[static_cast<std::size_t>(n)].contains(x, y))
                << "colour " << int(p) << " at " << x << "," << y;
            ASSERT_TRUE(button_boxes[static_cast<std::size_t>(n)].contains(x, y));
            ++counts[static_cast<std::size_t>(n)];
        }
    // Pixels outside their button have already ended the test, so these counts cover only
    // well-placed ones. Each button needs at least 400 of its colour, so none can be missing.
    for (int n = 0; n < button_count; ++n)
        EXPECT_GE(counts[static_cast<std::size_t>(n)], 400) << "button " << n + 1;
}

TEST_F(Background, TextAreaStaysDarkUnderTheMenuText) {
    std::size_t bright = 0, total = 0;
    // The area's last row and column belong to it, hence <= in both loops.
    for (int y = text_area.y0; y <= text_area.y1; ++y)
        for (int x = text_area.x0; x <= text_area.x1; ++x) {
            const Rgb6 c = cmap(pixel(x, y));
            // Components run from 0 to 63, so a pixel is bright when their average, rounded down,
            // is above 16, about a quarter of full brightness.
            bright += (c.r + c.g + c.b) / 3 > 16;
            ++total;
        }
    EXPECT_LT(bright * 100, total); // fewer than 1 in 100 pixels
}

TEST(IntroPicture, IsABrightPicOf64800Bytes) {
    const auto f = make("intro.pic");
    // 32 header bytes, 768 palette bytes and 320 × 200 = 64,000 pixels add up to 64,800.
    ASSERT_EQ(f.size(), 64'800u);
    EXPECT_EQ(le16(f, 0), 0x9119u);
    EXPECT_EQ(le16(f, 2), 320u);
    EXPECT_EQ(le16(f, 4), 200u);
    EXPECT_EQ(le16(f, 6), 0u);
    EXPECT_EQ(le16(f, 8), 0u);
    EXPECT_EQ(f[10], 8);
    EXPECT_EQ(f[11], 0);
    // The pixel byte count is a 32-bit little-endian value, put together here from its low and
    // high halves.
    EXPECT_EQ(le16(f, 12) | (le16(f, 14) << 16), 64'000u);
    EXPECT_TRUE(std::all_of(f.begin() + 16, f.begin() + 32, [](std::uint8_t b) { return b == 0; }));
    // The palette fills bytes 32 to 799, with components of 6 bits.
    EXPECT_TRUE(
        std::all_of(f.begin() + 32, f.begin() + 800, [](std::uint8_t c) { return c <= 63; }));
    // It fades in from white: a high-key picture.
    double sum = 0;
    // Looks each pixel up in the palette, so the sum weighs every colour by how often it is used
    // and unused entries do not count.
    for (std::size_t i = 800; i < f.size(); ++i)
        for (std::size_t c = 0; c < 3; ++c) sum += f[32 + f[i] * 3u + c];
    // The divisor is the sum for an all-white picture, 64,000 pixels × 3 components × 63, so the
    // mean must be above 60% of white.
    EXPECT_GT(sum / (64'000.0 * 3 * 63), 0.6);
}

TEST(WriteGeneratedFiles, WritesTheNamedFilesAndRefusesUnknownNames) {
    const zq::test::ScratchFolder scratch("zq49-sample-pictures-test");
    const std::filesystem::path& folder = scratch.path();
    // The valid name comes first, so a writer that checked names only as it went would leave
    // lowres.pcx behind. The folder must be empty, which means the whole list is checked before
    // anything is written.
    const std::string_view unknown[] = {"lowres.pcx", "nosuch.pcx"};
    EXPECT_THROW(write_generated_files(folder, unknown), std::invalid_argument);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    const std::string_view names[] = {"lowres.pcx"};
    write_generated_files(folder, names);
    // Binary mode keeps the platform from translating line-end bytes, which would make the
    // comparison fail.
    std::ifstream in(folder / "lowres.pcx", std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    EXPECT_EQ(written, make("lowres.pcx"));
    // Counts the folder's entries: the one requested file and nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace zq::pictures
