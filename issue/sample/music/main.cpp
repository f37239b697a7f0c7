// Composes the sample issue's two modules into the folder given: intro.mod and main.mod.
#include "issue/sample/music/songs.h"

#include "host/file_output.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

// Composes both songs and writes each as a module file into an existing folder, which it checks
// for but does not create. Returns 2 for a wrong argument count and 1, with a message, when a
// std::exception stops the work.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zq49_sample_music OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        if (!std::filesystem::is_directory(folder))
            throw std::runtime_error(folder.string() + " is not a folder");
        // Finished before the main song is composed, so a failure there does not undo this file.
        zq::host::write_whole_file(folder / "intro.mod",
                                   zq::write_module(zq::compose_intro_song()));
        zq::host::write_whole_file(folder / "main.mod", zq::write_module(zq::compose_main_song()));
    } catch (const std::exception& error) {
        std::cerr << "zq49_sample_music: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
