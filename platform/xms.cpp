/*
 * Serves the XMS calls from host memory: blocks_ maps each handle to its own vector, and free_kb_
 * falls in allocate and rises in free by the block's size. move checks both sides, lets resolve
 * turn each into a Place, then copies the bytes directly, or through the Vga when a side is the
 * display window. The driver calls charge time before anything else and report failure if no
 * driver is configured.
 */
#include "platform/xms.h"

#include "platform/detail/costs.h"
#include "platform/detail/memory_arena.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zq {

namespace {
constexpr std::uint32_t display_window_start = 0xA0000;
// The driver sits in DOS's own block, as a device driver loaded from CONFIG.SYS does.
constexpr FarPointer driver_entry{0x0900, 0x0010};
} // namespace

Xms::Xms(Machine& machine, MemoryArena& arena, Vga& vga)
    : machine_(machine), arena_(arena), vga_(vga), free_kb_(machine.config().xms_free_kb) {}

std::uint8_t Xms::installation_check() {
    machine_.work(costs::xms_call);
    return present() ? 0x80 : 0x00;
}

FarPointer Xms::entry() {
    machine_.work(costs::xms_call);
    return present() ? driver_entry : FarPointer{};
}

XmsResult Xms::version() {
    machine_.work(costs::xms_call);
    if (!present()) return failure(xms_error::not_implemented);
    return {0x0300, 0x0395, 0x0001}; // XMS 3.0, driver revision 3.95, HMA present
}

XmsResult Xms::query_free() {
    machine_.work(costs::xms_call);
    if (!present()) return failure(xms_error::not_implemented);
    const auto kb = static_cast<std::uint16_t>(std::min<std::uint32_t>(free_kb_, 0xFFFF));
    if (kb == 0) return {0, xms_error::all_memory_allocated, 0};
    // Largest block and total are the same, since separately stored blocks cannot fragment the
    // free memory.
    return {kb, 0, kb};
}

XmsResult Xms::allocate(std::uint16_t kilobytes) {
    machine_.work(costs::xms_call);
    if (!present()) return failure(xms_error::not_implemented);
    // Zero kilobytes passes this test and still uses up a handle, with an empty block.
    if (kilobytes > free_kb_) return failure(xms_error::all_memory_allocated);
    if (blocks_.size() >= handle_count) return failure(xms_error::all_handles_used);
    while (next_handle_ == 0 || blocks_.contains(next_handle_)) ++next_handle_;
    // The loop above skips handles still in use and 0, which means conventional memory in a move;
    // after FFFFh the counter wraps to 0 and goes on at 1.
    const std::uint16_t handle = next_handle_++;
    blocks_.emplace(handle, std::vector<std::uint8_t>(static_cast<std::size_t>(kilobytes) * 1024));
    free_kb_ -= kilobytes;
    return {1, 0, handle};
}

XmsResult Xms::free(std::uint16_t handle) {
    machine_.work(costs::xms_call);
    if (!present()) return failure(xms_error::not_implemented);
    const auto it = blocks_.find(handle);
    if (it == blocks_.end()) return failure(xms_error::invalid_handle);
    free_kb_ += static_cast<std::uint32_t>(it->second.size() / 1024);
    blocks_.erase(it);
    return {1, 0, 0};
}

std::span<const std::uint8_t> Xms::block(std::uint16_t handle) const {
    const auto it = blocks_.find(handle);
    if (it == blocks_.end()) return {};
    return it->second;
}

// Tries the handle, then the host buffer, then a segment:offset address, and fills place only on
// success.
bool Xms::resolve(const XmsMoveSide& side, std::uint32_t length, Place& place) {
    // Returns false for a bad offset; the handle has been checked already.
    const auto fits = [length](std::uint64_t offset, std::uint64_t size) {
        // The first test keeps the subtraction from wrapping below zero. With size 1024 and offset
        // 1000, length 24 fits and 26 does not.
        return offset <= size && length <= size - offset;
    };
    if (side.handle != 0) {
        auto& bytes = blocks_.at(side.handle);
        if (!fits(side.offset, bytes.size())) return false;
        place.bytes = std::span(bytes).subspan(side.offset, length);
        return true;
    }
    if (side.buffer.data() != nullptr) {
        if (!fits(side.offset, side.buffer.size())) return false;
        place.bytes = side.buffer.subspan(side.offset, length);
        return true;
    }
    // A000:0010 arrives as A0000010h and becomes A0000h + 10h = A0010h, 10h bytes past the start
    // of the display window.
    const std::uint32_t linear = (side.offset >> 16) * 16 + (side.offset & 0xFFFF);
    if (fits(linear, MemoryArena::size)) {
        place.bytes = arena_.bytes(linear, length);
        return true;
    }
    if (linear >= display_window_start && fits(linear - display_window_start, Vga::window_size)) {
        place.window = true;
        place.window_offset = static_cast<std::uint16_t>(linear - display_window_start);
        return true;
    }
    return false;
}

XmsResult Xms::move(const XmsMove& move) {
    machine_.work(costs::xms_call);
    if (!present()) return failure(xms_error::not_implemented);
    if (move.length % 2 != 0) return failure(xms_error::invalid_length);
    // Both handles are checked before either offset, so a bad handle is reported ahead of a bad
    // offset; the at() in resolve relies on this.
    if (move.source.handle != 0 && !blocks_.contains(move.source.handle))
        return failure(xms_error::invalid_source_handle);
    if (move.destination.handle != 0 && !blocks_.contains(move.destination.handle))
        return failure(xms_error::invalid_destination_handle);
    Place from;
    Place to;
    if (!resolve(move.source, move.length, from)) return failure(xms_error::invalid_source_offset);
    if (!resolve(move.destination, move.length, to))
        return failure(xms_error::invalid_destination_offset);

    machine_.work(static_cast<Nanos>(move.length) * costs::xms_move_byte);
    if (!from.window && !to.window) {
        // memmove, because both sides may lie in the same block and overlap. The test avoids
        // passing a null pointer for an empty run.
        if (move.length > 0) std::memmove(to.bytes.data(), from.bytes.data(), move.length);
    } else if (from.window && !to.window) {
        vga_.read_window(from.window_offset, to.bytes);
    } else if (!from.window) {
        vga_.write_window(to.window_offset, from.bytes);
    } else {
        // Window to window goes through a buffer in pieces; 10000 bytes move as 4096, 4096 and
        // 1808.
        std::array<std::uint8_t, 4096> chunk{};
        for (std::uint32_t done = 0; done < move.length;) {
            const auto n = std::min<std::uint32_t>(chunk.size(), move.length - done);
            const auto piece = std::span(chunk).first(n);
            // The sum fits 16 bits because resolve kept offset plus length within the 64 KB
            // window.
            vga_.read_window(static_cast<std::uint16_t>(from.window_offset + done), piece);
            vga_.write_window(static_cast<std::uint16_t>(to.window_offset + done),
                              std::span<const std::uint8_t>(piece));
            done += n;
        }
    }
    return {1, 0, 0};
}

} // namespace zq
