/*
 * An exception that keeps the file, reason and line apart for callers, while what() gives them as
 * one message.
 */
#pragma once
// A rejected input: the file it concerns, the line for texts, and why.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace zq {

class IssueError : public std::runtime_error {
  public:
    // The base is built first, so format() reads both strings before they are moved into the
    // members.
    IssueError(std::string file, std::string reason, std::size_t line = 0)
        : std::runtime_error(format(file, reason, line)), file_(std::move(file)),
          reason_(std::move(reason)), line_(line) {}

    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }
    std::size_t line() const { return line_; }

  private:
    static std::string format(const std::string& file, const std::string& reason,
                              std::size_t line) {
        return file + (line ? ":" + std::to_string(line) : std::string{}) + ": " + reason;
    }
    std::string file_;
    std::string reason_;
    std::size_t line_;
};

} // namespace zq
