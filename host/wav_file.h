#pragma once
// Captured sound as a plain PCM WAV file: 16-bit stereo at the host's audio rate.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zq::host {

std::vector<std::byte> encode_wav(std::span<const std::int16_t> stereo, int rate);

// Throws std::runtime_error when the file cannot be written; a failed write leaves no file.
void write_wav(const std::filesystem::path& path, std::span<const std::int16_t> stereo, int rate);

// A WAV file written while its sound arrives, so that no run holds all of it: into a temporary
// file beside `path`, whose header learns the length and which takes the name at finish().
// Without finish() (an error, a run cut short) nothing is left. Errors throw FileWriteError.
class WavWriter {
  public:
    WavWriter(std::filesystem::path path, int rate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Samples from the end of what is written so far.
    void append(std::span<const std::int16_t> stereo);
    // `count` silent samples from the end of what is written so far.
    void append_silence(std::size_t count);
    // Samples mixed into what is written, from interleaved sample `at` on (within the file).
    void mix_into(std::size_t at, std::span<const std::int16_t> stereo);
    std::size_t samples_written() const { return written_; }
    void finish();

  private:
    void put(std::span<const std::byte> bytes, std::size_t offset);
    [[noreturn]] void fail();

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    int rate_;
    std::size_t written_ = 0; // interleaved samples
};

} // namespace zq::host
