#pragma once
// The screen fixture with the extended-memory store, the issue tables it reads and a program
// file to fill from.
#include "archive/content_archive.h"
#include "archive/issue_data.h"
#include "common/work_buffer.h"
#include "tests/screen/screen_fixture.h"
#include "xms/xms_store.h"

#include <memory>
#include <vector>

namespace zq::test {

inline constexpr std::size_t picture_stream_size = 308'024;
inline constexpr std::size_t picture_body_at = 824;

// A picture whose bytes differ from one address to the next.
inline std::vector<std::uint8_t> make_background_pixels() {
    std::vector<std::uint8_t> pixels(visible_bytes);
    for (std::uint32_t a = 0; a < visible_bytes; ++a)
        pixels[a] = static_cast<std::uint8_t>((a * 13 + a / 640) % 253 + 2);
    return pixels;
}

class XmsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        make_store();
    }
    void TearDown() override {
        store_.reset();
        ScreenTest::TearDown();
    }
    // A new machine with `config` and a store on it.
    void restart(const MachineConfig& config) {
        store_.reset();
        start(config);
        make_store();
    }
    void make_store() {
        store_ = std::make_unique<XmsStore>(pc(), screen(), pointer(), *work_buffer_, issue_);
    }

    // "ZQ#49.EXE": an image, then an archive whose blob 4 is the PBM with `pixels`, and the
    // tables that describe it. A `change` of size after the check was taken (bytes cut off the
    // end, or zeros added) is told to the locator.
    void write_program_file(const std::vector<std::uint8_t>& pixels, std::int64_t change = 0) {
        constexpr std::size_t image_size = 5'000;
        constexpr std::size_t before_blob = 1'234; // the archive's other streams
        std::vector<std::uint8_t> file(image_size + before_blob, 0x4D);
        std::vector<std::uint8_t> headers(picture_body_at, 0xEE); // no field is looked at
        const char* form = "FORM";
        std::copy(form, form + 4, headers.begin());
        const char* body = "BODY";
        std::copy(body, body + 4, headers.begin() + 816);
        file.insert(file.end(), headers.begin(), headers.end());
        file.insert(file.end(), pixels.begin(), pixels.end());
        blobs_[background_blob] = before_blob;
        checks_.blobs[background_blob] =
            stream_check_of(std::span(file).subspan(image_size + before_blob));
        file.resize(static_cast<std::size_t>(static_cast<std::int64_t>(file.size()) + change));
        issue_.archive_offset_from_end = -static_cast<std::int32_t>(file.size() - image_size);
        write_file("ZQ#49.EXE", file);
    }

    // The store filled from the program file as it stands, through the one reader of that file.
    void fill_store() {
        ContentArchive archive(pc(), issue_, *work_buffer_, *explode_work_area_);
        store().fill_background_store(archive);
    }

    XmsStore& store() { return *store_; }
    WorkBuffer& work_buffer() { return *work_buffer_; }

    MenuTable menu_{};
    BlobTable blobs_{100, 200, 300, 400, 0};
    SongLine song_line_{};
    IssueChecks checks_{};
    IssueData issue_{menu_, blobs_, 0, menu_palette_, song_line_, checks_};

  private:
    std::unique_ptr<WorkBuffer> work_buffer_ = std::make_unique<WorkBuffer>();
    std::unique_ptr<platform::ExplodeWorkArea> explode_work_area_ =
        std::make_unique<platform::ExplodeWorkArea>();
    std::unique_ptr<XmsStore> store_;
};

} // namespace zq::test
