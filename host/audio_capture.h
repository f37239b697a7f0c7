#pragma once
// Sound gathered on one 48 kHz stereo timeline: each piece lands at its emulated time, gaps stay
// silent, and pieces that overlap are mixed as a card's output stage would. Kept whole in memory,
// or, streamed, written to a WAV file as it comes with only the last seconds kept.
#include "host/host.h"
#include "host/wav_file.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zq::host {

class AudioCapture {
  public:
    void add(std::span<const std::int16_t> stereo, Nanos at);
    // Interleaved left, right from emulated time 0; while streaming, only those not yet written.
    const std::vector<std::int16_t>& samples() const { return samples_; }

    // From here on the sound goes into `file`, which finish() completes.
    void stream_to(std::unique_ptr<WavWriter> file);
    bool streaming() const { return file_ != nullptr; }
    void finish();

  private:
    void write_out(std::size_t count);

    std::vector<std::int16_t> samples_;
    std::size_t written_ = 0; // interleaved samples before samples_[0], already in file_
    std::unique_ptr<WavWriter> file_;
};

// The sample frame (left-right pair) that plays at emulated time `at`.
std::int64_t sample_frame_at(Nanos at);

} // namespace zq::host
