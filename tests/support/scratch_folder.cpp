/*
 * Gives tests a folder to work in and whole-file byte access. A scratch folder may hold a folder
 * change as a member, so entering and leaving follow its lifetime. The destructors take the
 * error_code overloads, since an exception leaving a destructor would end the test program.
 */
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zq::test {

namespace fs = std::filesystem;

InFolder::InFolder(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
}

InFolder::~InFolder() {
    std::error_code ignored;
    fs::current_path(before_, ignored);
}

ScratchFolder::ScratchFolder(std::string_view prefix, Enter enter) {
    // mkdtemp overwrites the six X's in place, so they must come last and the string must be
    // writable: prefix "a" becomes "a-" plus six characters.
    std::string pattern = (fs::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder " + pattern);
    path_ = pattern;
    if (enter == Enter::Yes) inside_.emplace(path_);
}

ScratchFolder::~ScratchFolder() {
    inside_.reset(); // out of the folder before it goes
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream failed, so this one check reports both.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace zq::test
