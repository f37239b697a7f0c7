// Composes the sample issue's two modules into the folder given: intro.mod and main.mod.
#include "issue/sample/music/songs.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Writes beside the target first, so a failed run never leaves a broken file in its place.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zq49_sample_music OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        if (!std::filesystem::is_directory(folder))
            throw std::runtime_error(folder.string() + " is not a folder");
        write_file(folder / "intro.mod", zq::write_module(zq::compose_intro_song()));
        write_file(folder / "main.mod", zq::write_module(zq::compose_main_song()));
    } catch (const std::exception& error) {
        std::cerr << "zq49_sample_music: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
