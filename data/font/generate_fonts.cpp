// Build-time tool: writes the C++ source of the program font and the text-mode font, made from
// the console fonts given on the command line (the first one preferred).
// Usage: zq_font_generator OUTPUT.cpp FONT.psf.gz [MORE.psf.gz ...]
#include "data/font/font_builder.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using zq::FontBytes;

// Reads a gzip'd (or plain) file whole.
std::vector<std::uint8_t> read_compressed(const std::string& path) {
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in)
        throw std::runtime_error("cannot open " + path +
                                 " (the console fonts come with the Debian package "
                                 "console-setup-linux)");
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[16384];
    int got = 0;
    while ((got = gzread(in, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + got);
    const bool failed = got < 0;
    gzclose(in);
    if (failed) throw std::runtime_error(path + " is not a readable gzip file");
    return data;
}

zq::PsfFont load_font(const std::string& path) {
    const auto file = read_compressed(path);
    try {
        return zq::parse_psf(file);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

void write_table(std::ostream& out, const char* name, const FontBytes& font) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out << "const std::array<std::uint8_t, " << font.size() << "> " << name << " = {{\n";
    for (std::size_t code = 0; code < 256; ++code) {
        out << "    /* " << digits[code >> 4] << digits[code & 15] << "h */";
        for (int r = 0; r < zq::glyph_rows; ++r) {
            const std::uint8_t b = font[code * zq::glyph_rows + r];
            out << " 0x" << digits[b >> 4] << digits[b & 15] << ',';
        }
        out << '\n';
    }
    out << "}};\n";
}

std::string render_source(const zq::FontTables& tables, const std::vector<std::string>& fonts) {
    std::ostringstream out;
    out << "// Generated at build time by zq_font_generator from";
    for (const auto& font : fonts) out << ' ' << std::filesystem::path(font).filename().string();
    out << ". Do not edit.\n#include \"data/fonts.h\"\n\nnamespace zq {\n\n";
    write_table(out, "font_table", tables.program);
    out << '\n';
    write_table(out, "text_mode_font", tables.text_mode);
    out << "\n} // namespace zq\n";
    return out.str();
}

// Writes beside the target and renames, so a failed run never leaves half a file in its place.
void write_file(const std::filesystem::path& target, const std::string& text) {
    const std::filesystem::path partial = target.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::filesystem::remove(partial);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, target);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: zq_font_generator OUTPUT.cpp FONT.psf.gz [MORE.psf.gz ...]\n";
        return 2;
    }
    try {
        const std::vector<std::string> paths(argv + 2, argv + argc);
        std::vector<zq::PsfFont> fonts;
        for (const auto& path : paths) fonts.push_back(load_font(path));
        write_file(argv[1], render_source(zq::build_font_tables(fonts), paths));
    } catch (const std::exception& e) {
        std::cerr << "zq_font_generator: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
