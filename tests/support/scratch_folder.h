#pragma once
// Folders of a test's own: a fresh one under the system's temporary folder, gone with all it
// holds when the test is done; and the current folder changed for a while.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zq::test {

// `folder` is the current folder while this lives; then the one before is again.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path before_;
};

class ScratchFolder {
  public:
    // Entered: the current folder too, while it lives (the emulated DOS sees only that one).
    enum class Enter : bool { No, Yes };
    // The folder's name starts with `prefix`; the rest makes it unique.
    explicit ScratchFolder(std::string_view prefix, Enter enter = Enter::No);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
    std::optional<InFolder> inside_;
};

// A whole file's bytes (none when it cannot be read), and a file written with exactly these.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace zq::test
