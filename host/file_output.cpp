#include "host/file_output.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zq::host {

void write_whole_file(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::filesystem::path part = path;
    part += ".part";
    const auto fail = [&](const std::string& reason) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        throw std::runtime_error("cannot write " + path.string() + ": " + reason);
    };
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) fail(std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) fail(std::strerror(errno));
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    if (error) fail(error.message());
}

} // namespace zq::host
