/*
 * Turns the issue's streams into files that ordinary programs can open. Row items and blobs alike
 * are fetched through take, which lets only undamaged bytes on to the conversion that their kind
 * needs. Articles become UTF-8 text, pictures end in indexed_png with their own palette, and files
 * and modules keep their bytes. A damaged stream costs only its own item: it is reported, counted
 * and left out while the rest goes on. The count grows over the calls of row and blobs, so
 * damage_summary tells the whole story only after the last of them.
 */
#include "tools/issue_items.h"

#include "host/png_file.h"

#include "issue/builder/background_picture.h"
#include "issue/builder/font_text.h"
#include "issue/builder/intro_picture.h"
#include "issue/builder/issue_error.h"
#include "issue/builder/pcx_picture.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace zq::tools {

namespace {

// Indexed pictures keep their colour indexes in the PNG, with their palette.
Bytes indexed_png(int width, int height, std::span<const std::uint8_t> pixels,
                  const std::array<std::uint8_t, 768>& palette) {
    host::Frame frame;
    frame.width = width;
    frame.height = height;
    // The span must hold at least width * height bytes; what follows them is ignored. The intro
    // picture relies on this, as its span runs to the end of the blob and only the first 64,000
    // bytes are pixels.
    frame.pixels.assign(pixels.begin(),
                        pixels.begin() + static_cast<std::ptrdiff_t>(width) * height);
    frame.colours = palette;
    const std::vector<std::byte> png = host::encode_png(frame);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data());
    return Bytes(bytes, bytes + png.size());
}

Bytes png_of_pcx(std::span<const std::uint8_t> pcx, const std::string& what) {
    const IndexedImage image = decode_pcx(pcx, what);
    return indexed_png(image.width, image.height, image.pixels, image.palette);
}

std::array<std::uint8_t, 768> eight_bit(std::span<const std::uint8_t> six_bit) {
    std::array<std::uint8_t, 768> out{};
    // Scales 0..63 to 0..255 with whole-number division: 63 gives 255, and 32 gives 8160 / 63 =
    // 129. The mask drops the two high bits, so a stray value cannot go over 255. The input must
    // hold at least 768 bytes.
    std::transform(six_bit.begin(), six_bit.begin() + 768, out.begin(),
                   [](std::uint8_t c) { return static_cast<std::uint8_t>((c & 63) * 255 / 63); });
    return out;
}

} // namespace

std::optional<std::string> reader_file_name(const MenuEntry& entry) {
    if (file_row_name_fault(entry.title)) return std::nullopt;
    return file_row_name(entry.title);
}

std::optional<Bytes> IssueItems::take(const StreamItem& item) {
    CheckedStream stream = in_.program.stream(item);
    if (!stream.damage) return std::move(stream.bytes);
    std::cerr << damage_line(*stream.damage);
    ++damaged_;
    return std::nullopt;
}

std::optional<ItemFile> IssueItems::row(std::size_t index) {
    const MenuEntry& entry = in_.tables.menu[index];
    // A label has no stream to ask for, so it leaves before take.
    if (entry.item_kind() == ItemKind::Label) return std::nullopt;
    auto bytes = take(row_stream(in_.tables.data(), index));
    if (!bytes) return std::nullopt;
    const std::string label = row_label(index);
    switch (entry.item_kind()) {
    case ItemKind::Text: {
        const std::string text = article_to_utf8(*bytes);
        return ItemFile{label + ".txt", Bytes(text.begin(), text.end())};
    }
    case ItemKind::Picture:
        return ItemFile{label + ".png", png_of_pcx(*bytes, label)};
    case ItemKind::File: {
        const auto name = reader_file_name(entry);
        // With a plain name the result is like p1-r16-ZQ49INFO.TXT, without one like p1-r16.bin.
        // The label in front keeps two rows with the same title apart.
        return ItemFile{label + (name ? "-" + *name : ".bin"), std::move(*bytes)};
    }
    case ItemKind::Label:
        break;
    }
    return std::nullopt;
}

std::vector<ItemFile> IssueItems::blobs() {
    const auto blob = [&](BlobIndex b) { return take(blob_stream(in_.tables.data(), b)); };
    std::vector<ItemFile> files;
    if (const auto title = blob(title_picture_blob))
        files.push_back({"title.png", png_of_pcx(*title, "title picture")});
    if (auto module = blob(intro_module_blob)) files.push_back({"intro.mod", std::move(*module)});
    if (auto module = blob(main_module_blob)) files.push_back({"main.mod", std::move(*module)});
    if (const auto pic = blob(intro_picture_blob)) {
        // Must come before the two subspan calls below, which do not check their offsets.
        check_intro_picture(*pic, "intro picture");
        files.push_back(
            {"intro.png", indexed_png(320, 200, std::span(*pic).subspan(intro_pixels_at),
                                      eight_bit(std::span(*pic).subspan(intro_palette_at)))});
    }
    if (const auto background = blob(background_blob)) {
        // Unlike a damaged stream, a short background ends the whole call with an exception,
        // because subspan would not notice the missing bytes. The colours below come from the menu
        // palette in the tables, not from the blob.
        if (background->size() < background_file_size)
            throw IssueError(program_file_name, "the background is cut short");
        files.push_back(
            {"background.png",
             indexed_png(640, 480,
                         std::span(*background)
                             .subspan(background_body_at, background_width * background_height),
                         eight_bit(in_.tables.menu_palette))});
    }
    return files;
}

std::string IssueItems::damage_summary(const std::string& what) const {
    return std::to_string(damaged_) +
           (damaged_ == 1 ? " damaged stream was " : " damaged streams were ") + what;
}

} // namespace zq::tools
