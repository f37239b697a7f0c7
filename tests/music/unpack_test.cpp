// The start-up step after the questions: the unpack question and its keys, the two module files,
// the background in extended memory and the intro picture, for each device.
#include "tests/music/music_fixture.h"

#include "archive/content_archive.h"
#include "archive/issue_data.h"
#include "music/module_unpacker.h"
#include "platform/explode.h"
#include "screen/pointer.h"
#include "tests/fixture/fixture_content.h"
#include "xms/xms_store.h"

#include <memory>

namespace zq::test {
namespace {

// Each test calls begin once, then unpack, and only then looks at the console, the files and the
// work buffer. The whole key script is handed over in begin, so a test settles its answers before
// the step runs.
class UnpackTest : public MusicTest {
  protected:
    // The session on the fixture issue's program file, the device chosen, files left by an
    // earlier run in place.
    void begin(SoundOutput output, const std::string& keys) {
        // copy_file throws when the target already exists, so begin can run only once in a given
        // directory.
        std::filesystem::copy_file(std::filesystem::path(ZQ49_FIXTURE_ISSUE_DIR) / "archive.bin",
                                   "ZQ#49.EXE");
        // The wait comes after the keys, so the step still has time to finish once its last key is
        // read. With no keys the script is the wait alone.
        start(keys + "wait 20000\n");
        choose(output);
        // Both module names hold known bytes before the step runs, which lets a test tell a
        // rewritten file from one left alone.
        write_file("PELBRAXO.MOD", earlier_file_);
        write_file("ZQ#49_1.MOD", earlier_file_);
        const IssueData& issue = compiled_issue();
        // The order matters: the store is built on the pointer, and the unpacker on both the
        // archive and the store.
        pointer_ = std::make_unique<Pointer>(*pc_, *screen_);
        background_ = std::make_unique<XmsStore>(*pc_, *screen_, *pointer_, work_buffer_, issue);
        archive_ = std::make_unique<ContentArchive>(*pc_, issue, work_buffer_, *explode_area_);
        unpacker_ = std::make_unique<ModuleUnpacker>(pc_->video_bios(), pc_->dos(), pc_->keyboard(),
                                                     *archive_, *background_, issue, device_);
    }
    void unpack() {
        // A false result means the session still wanted a key after the script ended. The
        // assertion leaves only this helper, so the checks in the calling test still run.
        ASSERT_TRUE(run([&] { unpacker_->unpack_modules(); })) << "waits for a key";
    }
    void TearDown() override {
        // Released in the reverse order of begin, and before the base class takes down the machine
        // and screen they were built on.
        unpacker_.reset();
        archive_.reset();
        background_.reset();
        pointer_.reset();
        MusicTest::TearDown();
    }
    // The step's later parts, which run for every device and every answer.
    void expect_background_and_intro_picture() {
        EXPECT_TRUE(background_->block_held());
        const fixture::Bytes picture = fixture::make_intro_picture();
        // Compares just the length of the picture, starting at work_data; what lies behind it in
        // the buffer is not looked at.
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), work_buffer_.begin() + work_data));
    }
    bool console_has(std::string_view text) const {
        return script_host_->console_text().find(text) != std::string::npos;
    }

    const std::vector<std::uint8_t> earlier_file_ = std::vector<std::uint8_t>(100, 0xAB);
    std::unique_ptr<platform::ExplodeWorkArea> explode_area_ =
        std::make_unique<platform::ExplodeWorkArea>();
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<XmsStore> background_;
    std::unique_ptr<ContentArchive> archive_;
    std::unique_ptr<ModuleUnpacker> unpacker_;
};

struct KeyCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* key;
    bool unpacks;
};

class UnpackAnswers : public UnpackTest, public ::testing::WithParamInterface<KeyCase> {};

// Enter, Esc and x count as a yes here, unlike at the earlier start-up questions, where such keys
// are ignored.
TEST_P(UnpackAnswers, OnlyNoKeepsTheEarlierFiles) {
    begin(SoundOutput::GoldPlay, std::string("key ") + GetParam().key + "\n");
    unpack();
    EXPECT_TRUE(console_has("Kipakoljam a zenemodulokat?\n"
                            "(Ha sokadszor indítod és ott vannak még a modulok, akkor nyomj "
                            "\"N\"-t)\nVálassz: (I/N)\n"));
    if (GetParam().unpacks) {
        EXPECT_EQ(read_file("PELBRAXO.MOD"), fixture::make_module(4));
        EXPECT_EQ(read_file("ZQ#49_1.MOD"), fixture::make_module(2));
        // The expected text is one unbroken run, so anything printed between the question, the 25
        // line feeds, the progress line and the XMS message fails the test.
        EXPECT_TRUE(console_has("Válassz: (I/N)\n" + std::string(25, '\n') +
                                "Musics decompressing.........\nXMS init OK."));
    } else {
        EXPECT_EQ(read_file("PELBRAXO.MOD"), earlier_file_);
        EXPECT_EQ(read_file("ZQ#49_1.MOD"), earlier_file_);
        EXPECT_FALSE(console_has("Musics decompressing"));
    }
    expect_background_and_intro_picture();
}

INSTANTIATE_TEST_SUITE_P(Keys, UnpackAnswers,
                         ::testing::Values(KeyCase{"lower_n", "n", false},
                                           KeyCase{"upper_n", "N", false},
                                           KeyCase{"lower_i", "i", true},
                                           KeyCase{"upper_i", "I", true},
                                           KeyCase{"enter", "Enter", true},
                                           KeyCase{"esc", "Esc", true}, KeyCase{"x", "x", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnpackTest, TheLineFeedsLeaveTheProgressLineAloneNearTheBottom) {
    begin(SoundOutput::Gus, "key I\n");
    unpack();
    // The question has scrolled away; the extended-memory messages follow below the line.
    for (int row = 0; row < 22; ++row) EXPECT_EQ(text_row(row), std::string(80, ' ')) << row;
    // After 25 line feeds the progress line is printed on the bottom row, 24, and two later
    // scrolls lift it to row 22. Its 29 characters and 51 blanks fill the 80 columns.
    EXPECT_EQ(text_row(22), "Musics decompressing........." + std::string(51, ' '));
    EXPECT_EQ(text_row(23).substr(0, 12), "XMS init OK.");
}

TEST_F(UnpackTest, WithoutMusicNothingIsAskedOrWrittenButTheRestRuns) {
    // The script has no keys, so a question that waited for an answer would already fail inside
    // unpack.
    begin(SoundOutput::None, "");
    // begin has put earlier files here; with them gone, a file found afterwards could only come
    // from the step itself.
    std::filesystem::remove("PELBRAXO.MOD");
    std::filesystem::remove("ZQ#49_1.MOD");
    unpack();
    EXPECT_FALSE(console_has("Kipakoljam"));
    EXPECT_FALSE(file_exists("PELBRAXO.MOD"));
    EXPECT_FALSE(file_exists("ZQ#49_1.MOD"));
    expect_background_and_intro_picture();
}

} // namespace
} // namespace zq::test
