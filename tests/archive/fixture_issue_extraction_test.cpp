// The fixture issue that the builder makes, behind an image of our own, read back through the
// compiled-in tables.
#include "archive_fixture.h"
#include "tests/fixture/fixture_content.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;

// Lays 4321 random bytes in front of the fixture issue's archive.bin, so offsets count from the
// archive's start and not from the file's. The compiled-in tables must describe this very
// archive.bin.
class FixtureIssueExtraction : public PcTest {
  protected:
    void SetUp() override {
        PcTest::SetUp();
        Bytes file = random_bytes(4321, 31);
        const Bytes archive = read_file(fs::path(ZQ49_FIXTURE_ISSUE_DIR) / "archive.bin");
        // A fatal failure here ends SetUp before the reader is made, and GoogleTest then skips the
        // test body, so no test uses an empty reader.
        ASSERT_FALSE(archive.empty());
        file.insert(file.end(), archive.begin(), archive.end());
        write_file(program_file_name, file);
        archive_bytes = archive;
        reader.emplace(pc(), issue, *work, *work_area);
    }
    // The menu must hold a row of this kind, as the search result is dereferenced unchecked. It
    // returns the table's own entry, which index_of depends on.
    const MenuEntry& first_of_kind(ItemKind kind) const {
        const auto& menu = issue.menu;
        return *std::find_if(menu.begin(), menu.end(),
                             [kind](const MenuEntry& e) { return e.item_kind() == kind; });
    }
    // Pointer distance from the table's first entry: the argument must be a reference into
    // issue.menu, never a copy.
    std::size_t index_of(const MenuEntry& entry) const {
        return static_cast<std::size_t>(&entry - issue.menu.data());
    }
    Bytes work_data_bytes() const {
        return {work->begin() + work_data, work->begin() + work_data + reader->work_fill()};
    }

    const IssueData& issue = compiled_issue();
    std::unique_ptr<WorkBuffer> work = std::make_unique<WorkBuffer>();
    std::unique_ptr<platform::ExplodeWorkArea> work_area =
        std::make_unique<platform::ExplodeWorkArea>();
    std::optional<ContentArchive> reader; // on the PC that SetUp switches on
    Bytes archive_bytes;
};

TEST_F(FixtureIssueExtraction, TheFirstTextAndTheIntroPictureReachTheWorkBuffer) {
    const MenuEntry& text = first_of_kind(ItemKind::Text);
    reader->extract_to_work_buffer(row_stream(issue, index_of(text)));
    // archive_bytes has no image in front, so the row's offset applies directly; exploding this
    // span gives the expected text without the reader.
    const auto stream = std::span(archive_bytes).subspan(text.offset(), text.length());
    EXPECT_EQ(work_data_bytes(), dcl::explode(stream).bytes);
    const std::string_view opening = "Kedves Olvas";
    EXPECT_TRUE(std::equal(opening.begin(), opening.end(), work->begin() + work_data));
    EXPECT_EQ((*work)[work_data + reader->work_fill() - 1], 0x1A);
    // The fill counts data only, so the marker lies at the index just behind it.
    EXPECT_EQ((*work)[work_data + reader->work_fill()], 0xFF);

    reader->extract_to_work_buffer(blob_stream(issue, intro_picture_blob));
    EXPECT_EQ(work_data_bytes(), fixture::make_intro_picture());
    // 64800 picture bytes from offset 6 put the marker at 6 + 64800 = 64806.
    EXPECT_EQ((*work)[64806], 0xFF);
}

TEST_F(FixtureIssueExtraction, AFileRowIsWrittenUnderTheFirstTwelveCharactersOfItsTitle) {
    const MenuEntry& row = first_of_kind(ItemKind::File);
    // Twelve characters of the title take in the blanks behind "OLVASS.TXT"; the file must still
    // appear without them.
    const std::string name(row.title.begin(), row.title.begin() + 12);
    reader->extract_to_file(row_stream(issue, index_of(row)), name);
    EXPECT_EQ(read_file("OLVASS.TXT"),
              read_file(fs::path(ZQ49_FIXTURE_SOURCE_DIR) / "files" / "olvass.txt"));
    reader->extract_to_file(blob_stream(issue, intro_module_blob), intro_module_name);
    const Bytes module = read_file(intro_module_name);
    ASSERT_GE(module.size(), 1084u);
    // The ProTracker signature follows a 20-byte title, 31 sample headers of 30 bytes, 2 bytes and
    // 128 order bytes: 20 + 930 + 2 + 128 = 1080.
    EXPECT_EQ(Bytes(module.begin() + 1080, module.begin() + 1084), Bytes({'M', '.', 'K', '.'}));
}

} // namespace
} // namespace zq::test
