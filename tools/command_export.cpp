// zq49 export OUTDIR: every item of ZQ#49.EXE in the current folder as a file of its own: articles
// as UTF-8 text, pictures as PNG, file rows as they are; and the title picture, intro picture,
// background and modules.
#include "tools/command.h"
#include "tools/issue_in_folder.h"

#include "host/png_file.h"

#include "issue/builder/background_picture.h"
#include "issue/builder/font_text.h"
#include "issue/builder/intro_picture.h"
#include "issue/builder/issue_error.h"
#include "issue/builder/pcx_picture.h"
#include "issue/builder/row_label.h"

#include <algorithm>

namespace zq::tools {

namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
    StagedFiles out;
    out.stage(file, bytes);
    out.commit();
}

// Indexed pictures keep their colour indexes in the PNG, with their palette.
void write_indexed_png(const fs::path& file, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       const std::array<std::uint8_t, 768>& palette) {
    host::Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(pixels.begin(),
                        pixels.begin() + static_cast<std::ptrdiff_t>(width) * height);
    frame.colours = palette;
    host::write_png(file, frame);
}

void export_pcx(const fs::path& file, std::span<const std::uint8_t> pcx, const std::string& what) {
    const IndexedImage image = decode_pcx(pcx, what);
    write_indexed_png(file, image.width, image.height, image.pixels, image.palette);
}

std::array<std::uint8_t, 768> eight_bit(std::span<const std::uint8_t> six_bit) {
    std::array<std::uint8_t, 768> out{};
    std::transform(six_bit.begin(), six_bit.begin() + 768, out.begin(),
                   [](std::uint8_t c) { return static_cast<std::uint8_t>((c & 63) * 255 / 63); });
    return out;
}

void export_blobs(const IssueInFolder& in, const fs::path& outdir) {
    const auto& blobs = in.tables.blobs;
    export_pcx(outdir / "title.png",
               in.program.explode_at(blobs[title_picture_blob], "title picture"), "title picture");
    write_bytes(outdir / "intro.mod",
                in.program.explode_at(blobs[intro_module_blob], "intro module"));
    write_bytes(outdir / "main.mod", in.program.explode_at(blobs[main_module_blob], "main module"));
    const Bytes pic = in.program.explode_at(blobs[intro_picture_blob], "intro picture");
    check_intro_picture(pic, "intro picture");
    write_indexed_png(outdir / "intro.png", 320, 200, std::span(pic).subspan(intro_pixels_at),
                      eight_bit(std::span(pic).subspan(intro_palette_at)));
    const auto background = in.program.from(blobs[background_blob]);
    if (background.size() < background_file_size)
        throw IssueError(program_file_name, "the background is cut short");
    write_indexed_png(outdir / "background.png", 640, 480,
                      background.subspan(background_body_at, background_width * background_height),
                      eight_bit(in.tables.menu_palette));
}

void export_row(const IssueInFolder& in, std::size_t index, const fs::path& outdir) {
    const MenuEntry& entry = in.tables.menu[index];
    const std::string label = row_label(index);
    switch (entry.item_kind()) {
    case ItemKind::Text: {
        const std::string text = article_to_utf8(in.program.explode_at(entry.offset(), label));
        write_bytes(outdir / (label + ".txt"), as_bytes(text));
        break;
    }
    case ItemKind::Picture:
        export_pcx(outdir / (label + ".png"), in.program.explode_at(entry.offset(), label), label);
        break;
    case ItemKind::File: {
        const bool plain = !file_row_name_fault(entry.title);
        const std::string name = label + (plain ? "-" + file_row_name(entry.title) : ".bin");
        write_bytes(outdir / name, in.program.explode_at(entry.offset(), label));
        break;
    }
    case ItemKind::Label:
        break;
    }
}

} // namespace

int run_export(Arguments arguments) {
    if (arguments.size() != 1) throw UsageError("needs an output folder");
    {
        const IssueInFolder in;
        const fs::path outdir(arguments[0]);
        std::error_code ec;
        fs::create_directories(outdir, ec);
        if (ec) throw IssueError(outdir.string(), "cannot create the folder: " + ec.message());
        for (std::size_t i = 0; i < in.tables.menu.size(); ++i) export_row(in, i, outdir);
        export_blobs(in, outdir);
    }
    return 0;
}

} // namespace zq::tools
