// zq49 export OUTDIR: every item of ZQ#49.EXE in the current folder as a file of its own: articles
// as UTF-8 text, pictures as PNG, file rows as they are; and the title picture, intro picture,
// background and modules.
#include "tools/command.h"
#include "tools/issue_in_folder.h"

#include "host/png_file.h"

#include "archive/stream_item.h"
#include "issue/builder/background_picture.h"
#include "issue/builder/font_text.h"
#include "issue/builder/intro_picture.h"
#include "issue/builder/issue_error.h"
#include "issue/builder/pcx_picture.h"

#include <algorithm>
#include <iostream>
#include <optional>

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

// The items of the issue in this folder, each into a file of OUTDIR; a damaged stream is reported
// on standard error as the reader words it, and gets no file.
class Export {
  public:
    explicit Export(const fs::path& outdir) : outdir_(outdir) {}

    void row(std::size_t index);
    void blobs();
    std::size_t damaged() const { return damaged_; }

  private:
    std::optional<Bytes> take(const StreamItem& item) {
        CheckedStream stream = in_.program.stream(item);
        if (!stream.damage) return std::move(stream.bytes);
        std::cerr << damage_line(*stream.damage);
        ++damaged_;
        return std::nullopt;
    }
    StreamItem blob(BlobIndex b) const { return blob_stream(in_.tables.data(), b); }

    const IssueInFolder in_;
    fs::path outdir_;
    std::size_t damaged_ = 0;
};

void Export::blobs() {
    if (const auto title = take(blob(title_picture_blob)))
        export_pcx(outdir_ / "title.png", *title, "title picture");
    if (const auto module = take(blob(intro_module_blob)))
        write_bytes(outdir_ / "intro.mod", *module);
    if (const auto module = take(blob(main_module_blob)))
        write_bytes(outdir_ / "main.mod", *module);
    if (const auto pic = take(blob(intro_picture_blob))) {
        check_intro_picture(*pic, "intro picture");
        write_indexed_png(outdir_ / "intro.png", 320, 200, std::span(*pic).subspan(intro_pixels_at),
                          eight_bit(std::span(*pic).subspan(intro_palette_at)));
    }
    if (const auto background = take(blob(background_blob))) {
        if (background->size() < background_file_size)
            throw IssueError(program_file_name, "the background is cut short");
        write_indexed_png(outdir_ / "background.png", 640, 480,
                          std::span(*background)
                              .subspan(background_body_at, background_width * background_height),
                          eight_bit(in_.tables.menu_palette));
    }
}

void Export::row(std::size_t index) {
    const MenuEntry& entry = in_.tables.menu[index];
    if (entry.item_kind() == ItemKind::Label) return;
    const auto bytes = take(row_stream(in_.tables.data(), index));
    if (!bytes) return;
    const std::string label = row_label(index);
    switch (entry.item_kind()) {
    case ItemKind::Text:
        write_bytes(outdir_ / (label + ".txt"), as_bytes(article_to_utf8(*bytes)));
        break;
    case ItemKind::Picture:
        export_pcx(outdir_ / (label + ".png"), *bytes, label);
        break;
    case ItemKind::File: {
        const bool plain = !file_row_name_fault(entry.title);
        write_bytes(outdir_ / (label + (plain ? "-" + file_row_name(entry.title) : ".bin")),
                    *bytes);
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
        const fs::path outdir(arguments[0]);
        Export out(outdir);
        std::error_code ec;
        fs::create_directories(outdir, ec);
        if (ec) throw IssueError(outdir.string(), "cannot create the folder: " + ec.message());
        for (std::size_t i = 0; i < menu_entry_count; ++i) out.row(i);
        out.blobs();
        if (out.damaged() != 0)
            throw ToolError(std::to_string(out.damaged()) +
                            (out.damaged() == 1 ? " damaged stream was" : " damaged streams were") +
                            " not exported");
    }
    return 0;
}

} // namespace zq::tools
