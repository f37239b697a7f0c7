#pragma once
// Input read and output written piece by piece, so that a command's memory does not grow with its
// files. "-" names standard input or output. The output goes to a temporary file (beside its
// final place, or an unnamed one for standard output) and reaches its name only when complete.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

namespace zq::tools {

// Passes the file's bytes to `take` in pieces of up to a megabyte. Throws ToolError when the file
// cannot be read.
void read_in_pieces(std::string_view path,
                    const std::function<void(std::span<const std::uint8_t>)>& take);

class StreamedOutput {
  public:
    // Throws ToolError when the temporary file cannot be made.
    explicit StreamedOutput(std::string_view path);
    // Without commit(), the temporary file goes and the target stays as it was.
    ~StreamedOutput();
    StreamedOutput(const StreamedOutput&) = delete;
    StreamedOutput& operator=(const StreamedOutput&) = delete;

    // Throws ToolError when the bytes cannot be written.
    void write(std::span<const std::uint8_t> bytes);
    // The whole output takes its place. Throws ToolError.
    void commit();

  private:
    std::string_view path_;
    std::filesystem::path temporary_; // empty for standard output
    int fd_ = -1;
};

} // namespace zq::tools
