/*
 * Builds the text edition in memory as a list of files and writes nothing itself. text_edition
 * walks the menu once in table order, and each row adds its line to Contents and, where it has an
 * item, its page or file to the list. Titles and article text are turned into HTML before they
 * reach page, link or Contents, which paste markup in unchanged. The contents page is made last,
 * when each row has had its turn.
 */
#include "tools/text_edition.h"

#include "tools/html_text.h"

#include "issue/builder/font_text.h"

#include <algorithm>
#include <string_view>

namespace zq::tools {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view issue_name = "ZYNOQUARTEL #49";

// In pre, pre-wrap keeps an article's own spaces and line breaks but lets long lines wrap on a
// narrow screen. The pixelated setting keeps a scaled picture from being blurred.
constexpr std::string_view stylesheet = R"(body {
  margin: 0 auto;
  max-width: 52rem;
  padding: 1rem;
  font-family: sans-serif;
  line-height: 1.5;
}
pre {
  white-space: pre-wrap;
  overflow-wrap: anywhere;
}
img {
  max-width: 100%;
  height: auto;
  image-rendering: pixelated;
}
)";

// The title is plain text and is escaped here; the body is finished markup and goes in as it is,
// so the caller must have escaped any text in it.
std::string page(std::string_view title, std::string_view body) {
    return std::string("<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>") +
           escaped_text(plain_letters(title)) +
           "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n" +
           std::string(body) + "</body>\n</html>\n";
}

SiteFile text_file(const std::string& name, Bytes bytes) {
    return {fs::path(text_edition_folder) / name, std::move(bytes)};
}

SiteFile text_file(const std::string& name, std::string_view text) {
    return text_file(name, Bytes(text.begin(), text.end()));
}

std::string title_of(const MenuEntry& entry) {
    std::string title = font_bytes_to_utf8(entry.title);
    const auto first = title.find_first_not_of(' ');
    // A title of spaces only gives an empty string; without this test substr would throw on npos.
    // Otherwise both ends are trimmed: two spaces, ABC and one space give first = 2, last = 4 and
    // a length of 3.
    if (first == std::string::npos) return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

std::string title_html(const MenuEntry& entry) {
    return font_text_html(title_of(entry), HeavyLetters::Plain);
}

// A label row is a heading when it begins with a space, as the menu's section labels do; a blank
// row and a separator of '=' only shape the menu's columns.
enum class LabelForm { Layout, Heading, Item };
LabelForm label_form(const MenuEntry& entry) {
    const auto& t = entry.title;
    // all_of is also true for an empty title, so front below is reached only when there is a first
    // byte. A title has to be all spaces or all '=' to count as layout; one that mixes them goes
    // on to the test of its first byte.
    const bool layout = std::all_of(t.begin(), t.end(), [](std::uint8_t c) { return c == ' '; }) ||
                        std::all_of(t.begin(), t.end(), [](std::uint8_t c) { return c == '='; });
    if (layout) return LabelForm::Layout;
    return t.front() == ' ' ? LabelForm::Heading : LabelForm::Item;
}

// p1-r02.txt gives p1-r02, the base of the page's own name.
std::string stem_of(const ItemFile& file) {
    return fs::path(file.name).stem().string();
}

// The links are relative to the text folder, where these pages lie: index.html is the contents
// page beside them, and ../index.html is one level up.
const std::string navigation = "<nav><a href=\"index.html\">Tartalom</a> · "
                               "<a href=\"../index.html\">Vissza az olvasóhoz</a></nav>\n";

// The parser drops the newline that follows <pre>, so that a text's own first newline stays.
std::string article_page(const MenuEntry& entry, const ItemFile& text) {
    // A view of the item's bytes without a copy; the item must outlive it, which it does as page
    // builds its own string.
    const std::string_view utf8(reinterpret_cast<const char*>(text.bytes.data()),
                                text.bytes.size());
    return page(title_of(entry) + " – " + std::string(issue_name),
                navigation + "<main>\n<h1>" + title_html(entry) + "</h1>\n<pre id=\"article\">\n" +
                    font_text_html(utf8, HeavyLetters::AsWritten) + "</pre>\n</main>\n");
}

std::string picture_page(const MenuEntry& entry, const ItemFile& picture) {
    // The title appears three times in different forms: as plain text for page to escape, as
    // markup in the heading, and escaped for an attribute in alt. The picture is linked by its
    // bare name because it lies in the same folder as the page.
    return page(title_of(entry) + " – " + std::string(issue_name),
                navigation + "<main>\n<h1>" + title_html(entry) + "</h1>\n<img src=\"" +
                    href_of_file(picture.name) + "\" alt=\"" +
                    escaped_attribute(plain_letters(title_of(entry))) + "\">\n</main>\n");
}

// The contents page: a section per menu page, a heading per section label, and a list of the
// rows under it.
class Contents {
  public:
    // Pages must be begun in order from 0: each later one first closes the section before it, and
    // an open list has to be closed before that. Page 0 gets the id oldal-1, as readers count from
    // 1.
    void begin_page(std::size_t page) {
        end_list();
        if (page > 0) html_ += "</section>\n";
        const std::string id = "oldal-" + std::to_string(page + 1);
        html_ += "<section aria-labelledby=\"" + id + "\">\n<h2 id=\"" + id + "\">" +
                 std::to_string(page + 1) + ". oldal</h2>\n";
    }
    void heading(const std::string& html) {
        end_list();
        html_ += "<h3>" + html + "</h3>\n";
    }
    void item(const std::string& html) {
        // The list opens with its first item, so a heading or page without items leaves no empty
        // list behind.
        if (!in_list_) html_ += "<ul>\n";
        in_list_ = true;
        html_ += "<li>" + html + "</li>\n";
    }
    // Closes the last section, which begin_page leaves open, so at least one page must have been
    // begun. html_ is kept as it is, and a second call would close the section twice only in its
    // own result.
    std::string finish() {
        end_list();
        return page(std::string(issue_name) + " – szöveges kiadás",
                    "<header>\n<h1>" + std::string(issue_name) +
                        "</h1>\n<p>Szöveges kiadás. <a href=\"../index.html\">Vissza az "
                        "olvasóhoz</a></p>\n</header>\n<main>\n" +
                        html_ + "</section>\n</main>\n");
    }

  private:
    // May be called when no list is open, and then adds nothing; begin_page, heading and finish
    // rely on that.
    void end_list() {
        if (in_list_) html_ += "</ul>\n";
        in_list_ = false;
    }
    std::string html_;
    bool in_list_ = false;
};

// Only href is encoded here; text must already be markup.
std::string link(const std::string& href, const std::string& text) {
    return "<a href=\"" + href_of_file(href) + "\">" + text + "</a>";
}

} // namespace

std::vector<SiteFile> text_edition(IssueItems& items) {
    std::vector<SiteFile> files{text_file("style.css", stylesheet)};
    Contents contents;
    const auto& menu = items.tables().menu;
    for (std::size_t i = 0; i < menu.size(); ++i) {
        // The first row of each page opens its section: row 0 opens page 0, and row
        // menu_rows_per_page opens page 1. This comes before the skips below, so a page that
        // starts with a label or a damaged item still gets its section.
        if (i % menu_rows_per_page == 0) contents.begin_page(i / menu_rows_per_page);
        const MenuEntry& entry = menu[i];
        if (entry.item_kind() == ItemKind::Label) {
            const LabelForm form = label_form(entry);
            if (form == LabelForm::Heading) contents.heading(title_html(entry));
            if (form == LabelForm::Item) contents.item(title_html(entry));
            continue;
        }
        auto item = items.row(i);
        // A damaged row adds neither a line nor a file, so the contents page has no link to
        // something that is not there.
        if (!item) continue;
        // An article in p1-r02.txt gets the page p1-r02.html. A picture's page takes its stem
        // likewise and stands beside the PNG without clashing, as the extensions differ.
        const std::string page_name = stem_of(*item) + ".html";
        switch (entry.item_kind()) {
        case ItemKind::Text:
            contents.item(link(page_name, title_html(entry)));
            files.push_back(text_file(page_name, article_page(entry, *item)));
            break;
        case ItemKind::Picture:
            contents.item(link(page_name, title_html(entry)) + " (kép)");
            files.push_back(text_file(page_name, picture_page(entry, *item)));
            // Comes after picture_page, and moves only the bytes; the name is copied into the
            // path.
            files.push_back(text_file(item->name, std::move(item->bytes)));
            break;
        case ItemKind::File: {
            // The file is stored under its item name, which begins with the row's label, but the
            // browser is offered the name the reader would write. When the title gives no plain
            // name, the item name serves for both.
            const std::string offered = reader_file_name(entry).value_or(item->name);
            contents.item("<a href=\"" + href_of_file(item->name) + "\" download=\"" +
                          escaped_attribute(offered) + "\">" + title_html(entry) +
                          "</a> (letölthető fájl)");
            files.push_back(text_file(item->name, std::move(item->bytes)));
            break;
        }
        case ItemKind::Label:
            break;
        }
    }
    files.push_back(text_file("index.html", contents.finish()));
    return files;
}

} // namespace zq::tools
