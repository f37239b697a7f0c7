#pragma once
// The run-length code of a PCX picture, decoded chunk by chunk straight into display memory. The
// decoder knows no rows: pixels go one after another from screen address 0, across banks, and a
// run cut by a chunk's end continues in the next chunk.
#include "common/palette.h"
#include "common/work_buffer.h"
#include "platform/pc.h"
#include "screen/screen.h"

#include <cstdint>
#include <span>

namespace zq {

struct PcxDecodeState {
    enum class Phase : std::uint8_t {
        CodeByte,  // the next byte is a pixel or a run's code
        ValueByte, // the previous chunk ended with a run's code: the next byte is its value
    };

    std::uint16_t chunk_length = 0;
    std::uint16_t previous_chunk_length = 0;
    std::uint8_t header_pending = 1;
    std::uint16_t out_offset = 0;
    std::uint16_t out_bank = 0;
    Phase phase = Phase::CodeByte;
    std::uint16_t run_count = 0;
    std::uint16_t clear_below = 0;
};

class PcxDecoder {
  public:
    static constexpr std::size_t header_size = 128;
    static constexpr std::size_t palette_size = 768;

    PcxDecoder(Pc& pc, Screen& screen, WorkBuffer& work_buffer);

    // A new picture: the state as the table of PcxDecodeState gives it.
    void reset() { state_ = {}; }

    // Stages one chunk of the decompressed file at the WorkBuffer's data offset and decodes it.
    // A chunk holds at most 4,096 bytes.
    void picture_write(std::span<const std::uint8_t> chunk);
    // Decodes the chunk staged in the WorkBuffer, chunk_length bytes from its data offset.
    void decode_pcx_chunk();

    // The picture's 8-bit palette: the last 768 bytes of the file, from the last chunk, or from
    // the tail of the chunk before it and the whole last chunk.
    std::span<const std::uint8_t, palette_size> picture_palette();
    // The picture's palette into the DAC at once, each component cut to six bits.
    void load_palette();
    // Black from row 349 to the end of bank 4: what a picture of 350 rows leaves below it.
    void clear_rows_below();

    const PcxDecodeState& state() const { return state_; }

  private:
    void handle_header();
    void put_pixel(std::uint8_t value);
    void put_run(std::uint8_t value, std::uint16_t count);

    Pc& pc_;
    Screen& screen_;
    WorkBuffer& work_buffer_;
    PcxDecodeState state_;
    std::array<std::uint8_t, palette_size> palette_scratch_{};
};

} // namespace zq
