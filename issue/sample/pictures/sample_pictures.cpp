/*
 * Keeps one table that pairs each file name with a function returning the file's bytes, and writes
 * the chosen entries to a folder. Each maker paints a picture and passes it to the PCX, PBM or PIC
 * encoder. Names are all checked before any painting starts; then every chosen maker runs on its
 * own thread while the caller writes the results in table order.
 */
#include "issue/sample/pictures/sample_pictures.h"

#include "issue/sample/pictures/pbm_writer.h"
#include "issue/sample/pictures/pcx_writer.h"
#include "issue/sample/pictures/pic_writer.h"
#include "issue/sample/pictures/pictures.h"

#include "host/file_output.h"

#include <algorithm>
#include <array>
#include <future>
#include <stdexcept>
#include <string>

namespace zq::pictures {
namespace {

constexpr int full_height = 480;
constexpr int low_height = 200;

// Takes the picture and resolution as template arguments, so each instance is a plain function
// that fits the make pointer.
template <IndexedImage (*paint)(), int vertical_resolution>
std::vector<std::uint8_t> pcx() {
    return encode_pcx(paint(), vertical_resolution);
}

std::vector<std::uint8_t> background_file() {
    return encode_pbm(background_picture());
}
std::vector<std::uint8_t> intro_file() {
    return encode_pic(intro_picture());
}

constexpr std::array files = {
    GeneratedFile{"title.pcx", pcx<title_picture, full_height>},
    GeneratedFile{"plasma.pcx", pcx<plasma_picture, full_height>},
    GeneratedFile{"fractal.pcx", pcx<fractal_picture, full_height>},
    GeneratedFile{"landscape.pcx", pcx<landscape_picture, full_height>},
    GeneratedFile{"spheres.pcx", pcx<spheres_picture, full_height>},
    GeneratedFile{"pixelart.pcx", pcx<pixelart_picture, full_height>},
    GeneratedFile{"poster.pcx", pcx<poster_picture, full_height>},
    GeneratedFile{"tunnel.pcx", pcx<tunnel_picture, full_height>},
    // Drawn for a 640×480 screen: only the height differs, so the resolution field stays 480.
    GeneratedFile{"wide350.pcx", pcx<wide350_picture, full_height>},
    GeneratedFile{"lowres.pcx", pcx<lowres_picture, low_height>},
    GeneratedFile{"background.pbm", background_file},
    GeneratedFile{"intro.pic", intro_file},
};

} // namespace

std::span<const GeneratedFile> generated_files() {
    return files;
}

void write_generated_files(const std::filesystem::path& folder,
                           std::span<const std::string_view> names) {
    // Going through the table rather than through names means a name given twice is written once.
    // The pointers stay valid because files has static lifetime.
    std::vector<const GeneratedFile*> chosen;
    for (const GeneratedFile& f : files)
        if (names.empty() || std::find(names.begin(), names.end(), f.name) != names.end())
            chosen.push_back(&f);
    for (std::string_view name : names)
        if (std::none_of(files.begin(), files.end(),
                         [name](const GeneratedFile& f) { return f.name == name; }))
            throw std::invalid_argument("no generated file is called " + std::string(name));
    // The pictures are independent of one another: paint them side by side, write them in order.
    std::vector<std::future<std::vector<std::uint8_t>>> painted;
    // Makers run at the same time, so a new one must not change state it shares with another.
    for (const GeneratedFile* f : chosen)
        painted.push_back(std::async(std::launch::async, f->make));
    // get rethrows a maker's exception here, when earlier files are already written. The remaining
    // futures wait for their threads as they are destroyed.
    for (std::size_t i = 0; i < chosen.size(); ++i)
        host::write_whole_file(folder / std::string(chosen[i]->name), painted[i].get());
}

} // namespace zq::pictures
