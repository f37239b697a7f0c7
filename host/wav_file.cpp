/*
 * Encodes interleaved 16-bit stereo as little-endian PCM WAV, either whole in memory or piece by
 * piece into a temporary file. The streaming writer starts with a header for zero samples, places
 * each append by the count written so far, and in finish() rewrites the header with the final
 * length before the file takes its name. Its writes go through put(), and a failed one closes and
 * removes the temporary file. A negative descriptor marks a writer that has nothing left to close.
 */
#include "host/wav_file.h"

#include "host/file_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace zq::host {

namespace {

constexpr std::size_t header_bytes = 44;
constexpr std::uint32_t channels = 2;
constexpr std::uint32_t bytes_per_sample = 2;

class LittleEndian {
  public:
    explicit LittleEndian(std::vector<std::byte>& out) : out_(out) {}
    void tag(std::string_view four) {
        for (char c : four) out_.push_back(static_cast<std::byte>(c));
    }
    void u16(std::uint32_t v) { bytes(v, 2); }
    void u32(std::uint32_t v) { bytes(v, 4); }

  private:
    void bytes(std::uint32_t v, int count) {
        // Lowest byte first, whatever the machine's own order: 0x1234 as two bytes gives 34 12.
        for (int i = 0; i < count; ++i) out_.push_back(static_cast<std::byte>(v >> (8 * i)));
    }
    std::vector<std::byte>& out_;
};

void put_header(std::vector<std::byte>& out, std::size_t samples, int rate) {
    const auto data_size = static_cast<std::uint32_t>(samples * bytes_per_sample);
    LittleEndian le(out);
    le.tag("RIFF");
    // The RIFF size leaves out its own field and the tag before it, 8 of the 44 header bytes: 4
    // samples are 8 data bytes, so 44 here.
    le.u32(36 + data_size);
    le.tag("WAVE");
    le.tag("fmt ");
    le.u32(16);
    le.u16(1); // PCM
    le.u16(channels);
    le.u32(static_cast<std::uint32_t>(rate));
    le.u32(static_cast<std::uint32_t>(rate) * channels * bytes_per_sample);
    le.u16(channels * bytes_per_sample);
    le.u16(16);
    le.tag("data");
    le.u32(data_size);
}

void put_samples(std::vector<std::byte>& out, std::span<const std::int16_t> stereo) {
    LittleEndian le(out);
    for (std::int16_t s : stereo) le.u16(static_cast<std::uint16_t>(s));
}

} // namespace

std::vector<std::byte> encode_wav(std::span<const std::int16_t> stereo, int rate) {
    std::vector<std::byte> out;
    out.reserve(header_bytes + stereo.size() * bytes_per_sample);
    put_header(out, stereo.size(), rate);
    put_samples(out, stereo);
    return out;
}

void write_wav(const std::filesystem::path& path, std::span<const std::int16_t> stereo, int rate) {
    write_whole_file(path, encode_wav(stereo, rate));
}

// If the header write throws, no destructor runs for the half-built object; fail() has by then
// closed and removed the temporary file itself.
WavWriter::WavWriter(std::filesystem::path path, int rate) : path_(std::move(path)), rate_(rate) {
    auto [fd, name] = create_beside(path_);
    fd_ = fd;
    temporary_ = std::move(name);
    std::vector<std::byte> header;
    put_header(header, 0, rate_);
    put(header, 0);
}

WavWriter::~WavWriter() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temporary_.c_str());
}

void WavWriter::fail() {
    // Saved first, because close and unlink may overwrite errno before the message is made.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    throw FileWriteError(path_, std::strerror(error));
}

// Writes at an absolute offset, so the header and earlier samples can be rewritten without moving
// an append position. pwrite may take only part of the bytes; the loop goes on with the rest, and
// retries when a signal interrupts it.
void WavWriter::put(std::span<const std::byte> bytes, std::size_t offset) {
    if (fd_ < 0) throw FileWriteError(path_, "already failed");
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(put));
        offset += static_cast<std::size_t>(put);
    }
}

void WavWriter::append(std::span<const std::int16_t> stereo) {
    std::vector<std::byte> bytes;
    bytes.reserve(stereo.size() * bytes_per_sample);
    put_samples(bytes, stereo);
    put(bytes, header_bytes + written_ * bytes_per_sample);
    // Counted only after put() succeeds, so written_ never covers samples that failed to reach the
    // file.
    written_ += stereo.size();
}

void WavWriter::append_silence(std::size_t count) {
    // One block of at most 32768 samples is reused, so a long silence needs no buffer of its own
    // length.
    const std::vector<std::int16_t> silence(std::min<std::size_t>(count, 32 * 1024), 0);
    while (count > 0) {
        const std::size_t part = std::min(count, silence.size());
        append(std::span(silence).first(part));
        count -= part;
    }
}

void WavWriter::mix_into(std::size_t at, std::span<const std::int16_t> stereo) {
    // Cuts off what would reach past the last sample written: with 100 written and `at` 90, at
    // most 10 are mixed. An `at` beyond the end leaves a count of 0.
    const std::size_t count = std::min(stereo.size(), written_ - std::min(at, written_));
    std::vector<std::byte> bytes(count * bytes_per_sample);
    const auto offset = static_cast<off_t>(header_bytes + at * bytes_per_sample);
    const ssize_t got = ::pread(fd_, bytes.data(), bytes.size(), offset);
    if (got != static_cast<ssize_t>(bytes.size())) {
        // A short read sets no errno, so fail() is given one to report.
        if (got >= 0) errno = EIO;
        fail();
    }
    std::vector<std::int16_t> mixed(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto low = std::to_integer<std::uint16_t>(bytes[2 * i]);
        const auto high = std::to_integer<std::uint16_t>(bytes[2 * i + 1]);
        // The cast to 16 bits signed restores the sign: bytes FF FF become -1, not 65535.
        const int old = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
        // The sum is taken as int and clamped, so 30000 + 10000 gives 32767 instead of wrapping to
        // a negative sample.
        mixed[i] = static_cast<std::int16_t>(std::clamp(old + stereo[i], -32768, 32767));
    }
    bytes.clear();
    put_samples(bytes, mixed);
    put(bytes, static_cast<std::size_t>(offset));
}

void WavWriter::finish() {
    std::vector<std::byte> header;
    put_header(header, written_, rate_);
    put(header, 0);
    // Closed before the rename, since close can still report a failed write; the file then never
    // takes its final name.
    if (::close(fd_) != 0) {
        fd_ = -1;
        const int error = errno;
        ::unlink(temporary_.c_str());
        throw FileWriteError(path_, std::strerror(error));
    }
    fd_ = -1;
    put_in_place(temporary_, path_);
}

} // namespace zq::host
