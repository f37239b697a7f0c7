/*
 * Takes the extended-memory block that holds the background and gives it back. xms_init must come
 * first: it stores the handle and sets block_held_, which release_held checks before it calls
 * xms_free. A failed step goes to fail_start_up, which does not return.
 */
#include "xms/xms_store.h"

#include "xms/xms_messages.h"

namespace zq {

namespace {
constexpr std::uint8_t driver_installed = 0x80;
// A short visible moment after "XMS filling: ", counted, not timed.
constexpr std::uint32_t filling_pause_iterations = 64'000;

template <std::size_t N>
std::span<const std::uint8_t> bytes_of(const CodedText<N>& text) {
    // The span points into text, so text must outlive it.
    return {text.data(), text.size};
}
} // namespace

XmsStore::XmsStore(Pc& pc, Screen& screen, Pointer& pointer, WorkBuffer& work_buffer,
                   const IssueData& issue)
    : pc_(pc), screen_(screen), pointer_(pointer), work_buffer_(work_buffer), issue_(issue) {}

void XmsStore::fail_start_up(std::span<const std::uint8_t> message) {
    pc_.dos().write_string(message);
    pc_.dos().terminate(1);
}

void XmsStore::xms_init() {
    Xms& xms = pc_.xms();
    if (xms.installation_check() != driver_installed)
        fail_start_up(bytes_of(xms_messages::init_error));
    driver_entry_ = xms.entry();
    xms.version(); // fetched, never looked at

    pc_.dos().write_string(bytes_of(xms_messages::init_ok));
    pc_.timer().spin(filling_pause_iterations);

    if (xms.query_free().dx < background_store_kb)
        fail_start_up(bytes_of(xms_messages::not_enough));
    const XmsResult block = xms.allocate(background_store_kb);
    // DX above is the total free, perhaps split over several blocks, so 302 KB can pass that test
    // and still be refused here.
    if (!block.ok()) fail_start_up(bytes_of(xms_messages::not_enough));
    handle_ = block.dx;
    block_held_ = true;
}

// Does not test block_held_; handle_ keeps its old value afterwards.
void XmsStore::xms_free() {
    pc_.xms().free(handle_);
    block_held_ = false;
}

void XmsStore::release_held() {
    // xms_free clears the flag, so a second call does nothing.
    if (block_held_) xms_free();
}

} // namespace zq
