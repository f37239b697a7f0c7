#pragma once
// The decompression kit: its explode routine as the program calls it. Input is pulled through the
// read callback in requests of 2,048 bytes; output is pushed through the write callback in chunks
// of exactly 4,096 bytes and one last chunk with the rest (0 to 4,095 bytes, delivered also when
// empty). Every bit of the decoder's state lives in the caller's work area.
#include "dcl/explode.h"
#include "dcl/function_ref.h"

#include <array>
#include <cstdint>

namespace zq::platform {

// Asked for *count bytes (always 2,048), places up to that many in buffer and returns how many;
// 0 means that no more input exists. The callback leaves *count as it is.
using ExplodeRead = dcl::FunctionRef<std::uint16_t(std::uint8_t* buffer, std::uint16_t* count)>;
// Takes *count decoded bytes from buffer; the kit ignores any answer. The buffer lies in the work
// area and still serves as history: read it, never change it.
using ExplodeWrite = dcl::FunctionRef<void(std::uint8_t* buffer, std::uint16_t* count)>;

inline constexpr std::uint16_t explode_read_request = 2048;
inline constexpr std::uint16_t explode_write_chunk = 4096;

// Needs no initialisation; nothing in it survives from one call to the next.
struct ExplodeWorkArea {
    dcl::ExplodeWorkspace decoder;
    std::array<std::uint8_t, 35256 - sizeof(dcl::ExplodeWorkspace)> unused; // the size is fixed
};
static_assert(sizeof(ExplodeWorkArea) == 35256);

// 0 when the whole stream was decoded and delivered, nonzero otherwise (the value of the
// dcl::ExplodeError found, for whoever wants to tell failures apart).
std::uint16_t explode(ExplodeRead read, ExplodeWrite write, ExplodeWorkArea& work_area);

} // namespace zq::platform
