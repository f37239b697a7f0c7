#pragma once
// Files read and written a piece at a time, for commands whose data need not fit in memory. "-"
// names standard input or output. A file is written, as by file_io.h, beside its final place under
// a temporary name and renamed over it only when finished; one not finished is removed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::tools {

class ChunkedInput {
  public:
    // Throws ToolError when the file cannot be opened.
    explicit ChunkedInput(std::string_view path);
    ~ChunkedInput();
    ChunkedInput(const ChunkedInput&) = delete;
    ChunkedInput& operator=(const ChunkedInput&) = delete;

    // Up to buffer.size() bytes at the start of buffer; 0 only at the end of the file. Throws
    // ToolError when the file cannot be read.
    std::size_t read(std::span<std::uint8_t> buffer);
    // "standard input" or the path, for messages.
    const std::string& name() const { return name_; }

  private:
    int fd_;
    std::string name_;
    std::vector<std::uint8_t> buffer_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

class ChunkedOutput {
  public:
    // Throws ToolError when the file cannot be created.
    explicit ChunkedOutput(std::string_view path);
    // Removes the temporary file unless finish() has put it in place.
    ~ChunkedOutput();
    ChunkedOutput(const ChunkedOutput&) = delete;
    ChunkedOutput& operator=(const ChunkedOutput&) = delete;

    // Throws ToolError when the bytes cannot be written.
    void write(std::span<const std::uint8_t> bytes);
    // Writes what is buffered and gives the file its name. Throws ToolError when it cannot.
    void finish();

  private:
    void flush();

    std::string target_;
    std::filesystem::path temporary_; // empty for standard output, and once finished
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
};

} // namespace zq::tools
