#include "host/wav_file.h"

#include "host/file_output.h"

#include <string_view>

namespace zq::host {

namespace {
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
        for (int i = 0; i < count; ++i) out_.push_back(static_cast<std::byte>(v >> (8 * i)));
    }
    std::vector<std::byte>& out_;
};
} // namespace

std::vector<std::byte> encode_wav(std::span<const std::int16_t> stereo, int rate) {
    constexpr std::uint32_t channels = 2;
    constexpr std::uint32_t bytes_per_sample = 2;
    const auto data_size = static_cast<std::uint32_t>(stereo.size() * bytes_per_sample);
    std::vector<std::byte> out;
    out.reserve(44 + data_size);
    LittleEndian le(out);
    le.tag("RIFF");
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
    for (std::int16_t s : stereo) le.u16(static_cast<std::uint16_t>(s));
    return out;
}

void write_wav(const std::filesystem::path& path, std::span<const std::int16_t> stereo, int rate) {
    write_whole_file(path, encode_wav(stereo, rate));
}

} // namespace zq::host
