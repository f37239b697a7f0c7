#pragma once
// The extended-memory block that holds the menu background picture: filled once from the
// program's own file at start-up, copied into display memory by every redraw that clears the
// screen, and given back when the program ends.
#include "archive/issue_data.h"
#include "common/work_buffer.h"
#include "platform/pc.h"
#include "platform/xms.h"
#include "screen/held_resources.h"
#include "screen/pointer.h"
#include "screen/screen.h"

#include <cstdint>

namespace zq {

class ContentArchive;

inline constexpr std::uint16_t background_store_kb = 302;

class XmsStore final : public HeldResources {
  public:
    XmsStore(Pc& pc, Screen& screen, Pointer& pointer, WorkBuffer& work_buffer,
             const IssueData& issue);

    // Finds the driver, reports, checks the free memory and takes the block; ends the program
    // with code 1 when any of that fails.
    void xms_init();
    // xms_init, then the background's pixels from the program file into the block. A file that
    // cannot be opened or read is a fatal error.
    void fill_background_store(ContentArchive& archive);
    // The picture into display memory; bank 0 in the window and current_bank 0 afterwards.
    void restore_background();
    // As restore_background, after telling the pointer that its saved pixels are gone.
    void redraw_background();
    void xms_free();

    bool block_held() const { return block_held_; }
    std::uint16_t handle() const { return handle_; }

    // HeldResources: the card menu's Esc frees the block if there is one.
    void release_held() override;

  private:
    [[noreturn]] void fail_start_up(std::span<const std::uint8_t> message);
    void move_piece(std::uint16_t window_offset, std::uint16_t paragraphs);

    Pc& pc_;
    Screen& screen_;
    Pointer& pointer_;
    WorkBuffer& work_buffer_;
    const IssueData& issue_;

    FarPointer driver_entry_{};
    std::uint16_t handle_ = 0;
    bool block_held_ = false;
    std::uint32_t block_offset_ = 0;
    std::uint8_t bank_counter_ = 0;
    std::uint16_t remaining_ = 0; // paragraphs still to copy during a restore
};

} // namespace zq
