// How a stream is checked and named: the running CRC-32 over chunks as they come out of the
// decoder, and the names the reasons and the tools give rows and blobs.
#include "archive/stream_item.h"
#include "tests/dcl/sample_data.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zq::test {
namespace {

// The checker must carry its length and CRC over chunk borders, so that the way a decoder cuts its
// output cannot change the result.
TEST(StreamChecker, CountsChunksAsOneStream) {
    const std::string_view check = "123456789";
    EXPECT_EQ(stream_check_of({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              (StreamCheck{9, 0xCBF43926u})); // the CRC-32 check value
    // The CRC-32 of no bytes is 0, so an empty stream matches a value-initialised check.
    EXPECT_EQ(stream_check_of({}), StreamCheck{});

    // 12365 bytes: the loop adds three chunks of 4096 and one of 77, and the std::min keeps the
    // last subspan inside the data.
    const auto bytes = dcl::test::random_bytes(3 * 4096 + 77, 5);
    StreamChecker chunked;
    for (std::size_t at = 0; at < bytes.size(); at += 4096)
        chunked.add(std::span(bytes).subspan(at, std::min<std::size_t>(4096, bytes.size() - at)));
    chunked.add({}); // the kit's empty last chunk
    const StreamCheck whole = stream_check_of(bytes);
    EXPECT_EQ(chunked.length(), whole.length);
    EXPECT_EQ(chunked.crc32(), whole.crc32);
    EXPECT_EQ(chunked.fault(whole), std::nullopt);
    // The leading zero must stay: eight lower-case digits, whatever the value.
    EXPECT_EQ(crc32_hex(0x0A0B0C0Du), "0a0b0c0d");
}

TEST(StreamItem, RowsAreNamedByKindPlaceAndTitleBlobsByRole) {
    MenuTable menu{};
    BlobTable blobs{};
    Palette palette{};
    SongLine song{};
    IssueChecks checks{};
    // Pads with blanks to the full title length, as the menu stores it; the text must not be
    // longer than menu_title_length.
    const auto title = [](std::string_view text) {
        std::array<std::uint8_t, menu_title_length> t;
        t.fill(' ');
        std::copy(text.begin(), text.end(), t.begin());
        return t;
    };
    // The index counts pages from 0, but names count them from 1: page 0, row 7 becomes p1-r07.
    // The row number is kept as it is, with two digits.
    menu[menu_index(0, 7)] = make_menu_entry(title("CIKK"), 1, 10, 5);
    // The escape ends before the P, which is no hex digit. The name must turn byte 0x90 into UTF-8
    // and drop only the padding at the end, not the blanks inside.
    menu[menu_index(2, 12)] = make_menu_entry(title("K\x90P  ES"), 2, 20, 5); // É, inner spaces
    menu[menu_index(4, 35)] = make_menu_entry(title("OLVASS.TXT"), 3, 30, 5);
    // Checks are found by the same index as the menu row, so this length and CRC must come back in
    // the item's expected field.
    checks.rows[menu_index(4, 35)] = {48, 0x77E97F74u};
    const IssueData issue{menu, blobs, -100, palette, song, checks};

    EXPECT_EQ(row_stream(issue, menu_index(0, 7)).name(), "the text p1-r07 \"CIKK\"");
    EXPECT_EQ(row_stream(issue, menu_index(2, 12)).name(), "the picture p3-r12 \"KÉP  ES\"");
    const StreamItem file = row_stream(issue, menu_index(4, 35));
    EXPECT_EQ(file.name(), "the file p5-r35 \"OLVASS.TXT\"");
    EXPECT_EQ(file.offset, 30u);
    EXPECT_EQ(file.expected, (StreamCheck{48, 0x77E97F74u}));
    EXPECT_EQ(damaged(file, "it holds 1 bytes instead of 48"),
              "the file p5-r35 \"OLVASS.TXT\" is damaged: it holds 1 bytes instead of 48");

    const std::pair<BlobIndex, const char*> roles[] = {{title_picture_blob, "the title picture"},
                                                       {intro_module_blob, "the intro module"},
                                                       {main_module_blob, "the main module"},
                                                       {intro_picture_blob, "the intro picture"},
                                                       {background_blob, "the background"}};
    // The blob table is zeroed here, so the role and the imploded flag must follow from the index
    // alone.
    for (const auto& [blob, role] : roles) {
        EXPECT_EQ(blob_stream(issue, blob).name(), role);
        EXPECT_EQ(blob_stream(issue, blob).imploded(), blob != background_blob) << role;
    }
}

} // namespace
} // namespace zq::test
