#pragma once
// What a DOS call hands back: the carry flag and AX (DX:AX for a file position), and BX where a
// memory call that failed for lack of room reports the largest block it could give; and the name
// that 5Ah made.
#include <cstdint>
#include <string>

namespace zq {

enum class DosError : std::uint16_t {
    InvalidFunction = 0x01,
    FileNotFound = 0x02,
    PathNotFound = 0x03,
    TooManyOpenFiles = 0x04,
    AccessDenied = 0x05,
    InvalidHandle = 0x06,
    ArenaTrashed = 0x07,
    InsufficientMemory = 0x08,
    InvalidBlock = 0x09,
    InvalidAccessCode = 0x0C,
    SeekError = 0x19,
};

struct DosResult {
    bool carry = false;      // set: the call failed and `value` is the DOS error code
    std::uint32_t value = 0; // AX: a handle, a count, a segment; DX:AX: a file position
    std::uint16_t bx = 0;    // 48h and 4Ah refused for lack of memory: the largest that fits

    bool ok() const { return !carry; }
    DosError error() const { return static_cast<DosError>(value); }

    static DosResult success(std::uint32_t v) { return {false, v, 0}; }
    static DosResult failure(DosError e, std::uint16_t largest = 0) {
        return {true, static_cast<std::uint32_t>(e), largest};
    }
};

// 5Ah, create unique file: the handle in AX and the name that DOS made up.
struct UniqueFile {
    DosResult result;
    std::string name; // 8.3, in the current directory
};

} // namespace zq
