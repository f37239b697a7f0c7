#pragma once
// A fresh emulated PC in a fresh directory, with a program file of our own making: a few bytes of
// image, then an archive of imploded streams, and the tables that describe it.
#include "archive/content_archive.h"
#include "archive/file_names.h"
#include "common/fatal_error.h"
#include "dcl/explode.h"
#include "dcl/implode.h"
#include "tests/dcl/sample_data.h"
#include "tests/platform/pc_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zq::test {

using Bytes = std::vector<std::uint8_t>;
using dcl::test::prose;
using dcl::test::random_bytes;

inline constexpr dcl::ImplodeOptions text_stream{.mode = dcl::LiteralMode::Ascii,
                                                 .dictionary = 4096};
inline constexpr dcl::ImplodeOptions picture_stream{.mode = dcl::LiteralMode::Binary,
                                                    .dictionary = 4096};

// The names in the current directory.
inline std::set<std::string> directory_listing() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

class ArchiveTest : public PcTest {
  protected:
    // The work buffer with a guard behind it, to see that nothing is written past its end.
    struct GuardedWorkBuffer {
        WorkBuffer buffer;
        std::array<std::uint8_t, 4096> guard;
    };
    static constexpr std::uint8_t guard_byte = 0x5A;
    static constexpr std::uint8_t untouched = 0xAA;

    void SetUp() override {
        PcTest::SetUp();
        work_->buffer.fill(untouched);
        work_->guard.fill(guard_byte);
    }

    // Writes ZQ#49.EXE: `image_size` bytes of image, the streams back to back, then `after`
    // (as archive data, counted in its size), then `appended` (behind the archive, unknown to
    // the tables). Row i of the menu is stream i, a text whose check is what the stream decodes
    // to (nothing, for a stream that does not decode).
    void write_container(const std::vector<Bytes>& streams, std::size_t image_size = 37,
                         const Bytes& after = {}, const Bytes& appended = {}) {
        archive_.clear();
        offsets_.clear();
        for (std::size_t i = 0; i < streams.size(); ++i) {
            offsets_.push_back(static_cast<std::uint32_t>(archive_.size()));
            menu_[i] = make_menu_entry(title(i), 1, offsets_.back(),
                                       static_cast<std::uint32_t>(streams[i].size()));
            checks_.rows[i] = stream_check_of(dcl::explode(streams[i]).bytes);
            archive_.insert(archive_.end(), streams[i].begin(), streams[i].end());
        }
        blobs_.fill(static_cast<std::uint32_t>(archive_.size()));
        archive_.insert(archive_.end(), after.begin(), after.end());
        Bytes file = random_bytes(image_size, 7);
        file.insert(file.end(), archive_.begin(), archive_.end());
        file.insert(file.end(), appended.begin(), appended.end());
        write_file(program_file_name, file);
        issue_.reset();
        issue_.emplace(menu_, blobs_, -static_cast<std::int32_t>(archive_.size()), palette_,
                       song_line_, checks_);
        archive_object_.reset();
        archive_object_.emplace(pc(), *issue_, work_->buffer, *work_area_);
    }

    ContentArchive& archive() { return *archive_object_; }
    // Stream i as the reader asks for it: "the text p1-r00 "…"" in the reasons.
    StreamItem item(std::size_t i) const { return row_stream(*issue_, i); }
    WorkBuffer& buffer() { return work_->buffer; }
    const std::vector<std::uint32_t>& offsets() const { return offsets_; }
    const Bytes& archive_bytes() const { return archive_; }

    // The bytes that the last extraction put into the work buffer.
    Bytes work_data_bytes() const {
        const auto begin = work_->buffer.begin() + work_data;
        return {begin, begin + archive_object_->work_fill()};
    }
    bool guard_untouched() const {
        return std::all_of(work_->guard.begin(), work_->guard.end(),
                           [](std::uint8_t b) { return b == guard_byte; });
    }

    // The reason of the fatal error that `extraction` ends with, or "" when it ends normally.
    template <class F>
    static std::string fatal_reason(F&& extraction) {
        try {
            extraction();
        } catch (const FatalError& error) {
            return error.reason.empty() ? "(empty reason)" : error.reason;
        }
        return "";
    }

    // Every DOS handle is free again: all fifteen file handles can be taken.
    void expect_all_handles_closed() {
        std::vector<std::uint16_t> taken;
        for (int i = 0; i < 15; ++i) {
            const DosResult r = pc().dos().open_file(program_file_name, 0);
            ASSERT_TRUE(r.ok()) << "handle " << i << " is still in use";
            taken.push_back(static_cast<std::uint16_t>(r.value));
        }
        for (const auto h : taken) pc().dos().close_file(h);
    }

  private:
    std::unique_ptr<GuardedWorkBuffer> work_ = std::make_unique<GuardedWorkBuffer>();
    std::unique_ptr<platform::ExplodeWorkArea> work_area_ =
        std::make_unique<platform::ExplodeWorkArea>();
    // "STREAM 7", padded with spaces.
    static std::array<std::uint8_t, menu_title_length> title(std::size_t i) {
        std::array<std::uint8_t, menu_title_length> t;
        t.fill(' ');
        const std::string text = "STREAM " + std::to_string(i);
        std::copy(text.begin(), text.end(), t.begin());
        return t;
    }
    MenuTable menu_{};
    BlobTable blobs_{};
    Palette palette_{};
    SongLine song_line_{};
    IssueChecks checks_{};
    std::optional<IssueData> issue_;
    Bytes archive_;
    std::vector<std::uint32_t> offsets_;
    std::optional<ContentArchive> archive_object_;
};

} // namespace zq::test
