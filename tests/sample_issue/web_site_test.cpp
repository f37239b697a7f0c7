// `zq49 web` on the sample issue: the bundle copied as it is, the text edition's links all landing
// on files of the site, each article page holding the exported text to the byte, and the refusals
// that write nothing.
#include "data/codepage.h"
#include "sample_issue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace zq::test {
namespace {

// A bundle of a few files, one of them binary, as the web tree would leave it.
const std::map<std::string, std::string> fixture_bundle{
    {"index.html", "<!DOCTYPE html>\n<title>the web reader</title>\n"},
    {"zq49.js", "console.log('zq49');\n"},
    {"zq49.wasm", std::string("\0asm\x01\0\0\0\xff\r\n", 11)},
};

// The bytes are taken from the whole range of each string, so the zero bytes of the binary entry
// go along with the rest. Its string is built with an explicit length of 11 for the same reason.
void write_bundle(const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& [name, text] : fixture_bundle)
        write_file(folder / name, Bytes(text.begin(), text.end()));
}

std::string text_of_file(const fs::path& file) {
    const Bytes bytes = read_bytes(file);
    return {bytes.begin(), bytes.end()};
}

// Decodes in one pass from left to right and never looks again at what it wrote, so "&amp;lt;"
// becomes "&lt;" and not "<". Replacing one entity after another over the whole text could decode
// twice.
std::string unescaped(std::string text) {
    static const std::vector<std::pair<std::string, std::string>> entities{
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto entity = std::find_if(entities.begin(), entities.end(), [&](const auto& e) {
            return text.compare(i, e.first.size(), e.first) == 0;
        });
        // An ampersand that starts none of the five entities is copied as it stands.
        if (entity == entities.end()) {
            out += text[i++];
        } else {
            out += entity->second;
            i += entity->first.size();
        }
    }
    return out;
}

std::string without_tags(const std::string& html) {
    // Tags have to go before the entities are decoded: an escaped "&lt;b&gt;" is text, and
    // decoding it first would make it a tag to be deleted.
    return unescaped(std::regex_replace(html, std::regex("<[^>]*>"), ""));
}

// What a browser makes the text of <pre id="article">: the markup inside it, less the newline that
// follows the start tag.
std::string article_markup(const std::string& page) {
    const std::string start = "<pre id=\"article\">";
    const auto begin = page.find(start);
    // When the start tag is missing, begin is npos and this search finds nothing either, so the
    // check below covers both cases before any arithmetic on the positions.
    const auto end = page.find("</pre>", begin);
    if (begin == std::string::npos || end == std::string::npos) return "(no article block)";
    std::string inside = page.substr(begin + start.size(), end - begin - start.size());
    // Only one newline goes. An article that begins with an empty line stands as two newlines
    // after the tag, and the second is its own text.
    if (inside.starts_with("\n")) inside.erase(0, 1);
    return inside;
}

// The range is 52 code points long: 26 bold capitals from U+1D400, then 26 bold small letters from
// U+1D41A.
bool is_heavy(char32_t c) {
    return c >= 0x1D400 && c <= 0x1D433;
}

// The code points of a text.
std::u32string characters(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // The decoder moves i past the character it read, which is what carries this loop forward.
        const auto c = decode_utf8(utf8, i);
        if (!c) return U"(malformed)";
        out += *c;
    }
    return out;
}

// Collects the first group of every match in text order, so the pattern needs at least one group.
// A dot does not match a line break here, and a ".*?" capture therefore stays within one line.
std::vector<std::string> captures(const std::string& html, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex form(pattern);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), form);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

std::string percent_decoded(const std::string& href) {
    std::string out;
    for (std::size_t i = 0; i < href.size(); ++i) {
        // Both digits have to be there, so a "%" too near the end is copied as it is. "%23" is
        // read as hexadecimal 35, a "#"; i moves on by two here and by one more in the loop.
        if (href[i] == '%' && i + 2 < href.size()) {
            out += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += href[i];
        }
    }
    return out;
}

// A manifest title as the contents page shows it: trimmed, the heavy letters as the letters they
// embolden.
std::string plain_title(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        // A malformed title throws here, as value() has nothing to return.
        const char32_t c = decode_utf8(utf8, i).value();
        // U+1D40C is 12 past the bold A and becomes "M"; U+1D41E is 4 past the bold a and becomes
        // "e". Other characters are copied with all their bytes, so accented letters stay whole.
        if (is_heavy(c))
            out += static_cast<char>(c < 0x1D41A ? 'A' + (c - 0x1D400) : 'a' + (c - 0x1D41A));
        else
            out += utf8.substr(start, i - start);
    }
    // A title that is empty or all spaces has no first character to cut from and gives an empty
    // string.
    const auto first = out.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// One export and one site of the same program file, made once for the tests below.
struct Site {
    std::unique_ptr<ScratchFolder> folder;
    CommandResult result;

    explicit Site(std::unique_ptr<ScratchFolder> program_folder)
        : folder(std::move(program_folder)) {
        // The bundle has to be on disk before the command runs, as the site is made from it. The
        // folder is declared before the result and so is already set when this body begins.
        write_bundle(*folder / "bundle");
        // The "&&" starts the site only after a successful export, so the one exit code stands for
        // both commands.
        result = run_in(folder->path(), zq49_command() + " export exported && " + zq49_command() +
                                            " web site --bundle bundle");
    }
    fs::path site() const { return *folder / "site"; }
    fs::path text() const { return site() / "text"; }
    fs::path exported() const { return *folder / "exported"; }
};

// The sites are static and built once, but this check runs on each request: after a failed build
// every test that asks for the site throws with the command's output.
const Site& checked(const Site& made) {
    if (made.result.exit_code != 0) throw std::runtime_error("zq49: " + made.result.output);
    return made;
}

const Site& sample_site() {
    static const Site made(fresh_program_folder("web"));
    return checked(made);
}

// A small issue with what the sample lacks: an article that begins with an empty line and holds
// markup characters, a plain label row, and a file row whose name has '#' and '%' in it. Its
// pictures and songs are the sample's.
const Site& edge_site() {
    const auto make = [] {
        auto folder = std::make_unique<ScratchFolder>("zq-web-edges");
        const auto write = [&](const fs::path& name, const std::string& text) {
            fs::create_directories((*folder / name).parent_path());
            write_file(*folder / name, Bytes(text.begin(), text.end()));
        };
        // The leading newline tests that the page keeps an article's own empty first line; the
        // markup characters and heavy letters test escaping and bold together.
        write("src/edge.txt", "\nFirst: <b> & </b> > 1\n  𝐌𝐞𝐠𝐚 end\n");
        write("src/a.txt", "a file\n");
        // The first label begins with a space, which makes it a section heading; the other two
        // labels do not. The four empty pages are given because the manifest is laid out in five.
        write("src/manifest.json", R"({"pages": [[
            {"title": " 𝐌𝐞𝐠𝐚 <ROVAT> & más", "kind": 0},
            {"title": "===============================", "kind": 0},
            {"title": "Cikk <1> & \"2\"", "kind": 1, "file": "edge.txt"},
            {"title": "Csak egy sor", "kind": 0},
            {"title": "A#B%C.TX    egy fájl", "kind": 3, "file": "a.txt"}], [], [], [], []],
          "title_picture": "title.pcx", "intro_module": "intro.mod", "main_module": "main.mod",
          "intro_picture": "intro.pic", "background": "background.pbm",
          "song": {"title": "dal", "credit": "szerző"}})");
        // The article and file come from src, while the pictures and modules named in the manifest
        // are found through the included folder.
        const CommandResult built =
            run_in(folder->path(), zq49_command() + " build src/manifest.json packed --include " +
                                       quoted(sample_generated().string()));
        if (built.exit_code != 0) throw std::runtime_error("zq49 build: " + built.output);
        // The tools read the archive from the program file's end; what stands before it is theirs
        // to skip.
        const Bytes archive = read_bytes(*folder / "packed" / "archive.bin");
        // Two bytes ahead of the archive are enough to make its start differ from the start of the
        // file, so the tools have to count back from the end.
        Bytes program{'M', 'Z'};
        program.insert(program.end(), archive.begin(), archive.end());
        write_file(*folder / "ZQ#49.EXE", program);
        fs::copy_file(*folder / "packed" / "issue.json", *folder / "issue.json");
        // The folder's ownership passes to the static site, which keeps it in place for the later
        // tests.
        return folder;
    };
    static const Site made(make());
    return checked(made);
}

// Functions rather than the sites themselves, so that each site is built when a test first asks
// for it. Built during static initialisation, a failing command would throw before any test could
// report it.
const std::vector<const Site* (*)()> both_sites{[] { return &sample_site(); },
                                                [] { return &edge_site(); }};

TEST(SampleWebSite, TheBundleIsCopiedAsItIs) {
    for (const auto& [name, text] : fixture_bundle)
        EXPECT_EQ(read_bytes(sample_site().site() / name), Bytes(text.begin(), text.end())) << name;
}

TEST(SampleWebSite, EveryLinkOfTheTextEditionLandsOnAFileOfTheSite) {
    for (const auto which : both_sites) {
        const Site& site = *which();
        int links = 0;
        for (const auto& entry : fs::directory_iterator(site.text())) {
            if (entry.path().extension() != ".html") continue;
            const std::string page = text_of_file(entry.path());
            SCOPED_TRACE(entry.path().string());
            EXPECT_NE(page.find("<html lang=\"hu\">"), std::string::npos);
            EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
            EXPECT_EQ(page.find("<script"), std::string::npos);
            // The raw string needs the "#" delimiter because the pattern itself contains a
            // parenthesis followed by a quote, which would end a plain one.
            for (const std::string& link : captures(page, R"#((?:href|src)="([^"]*)")#")) {
                // The link is HTML text around a percent-encoded path, so the entities are undone
                // first. Normalising then folds "text/../index.html" into "index.html".
                const fs::path target =
                    (site.text() / percent_decoded(unescaped(link))).lexically_normal();
                // A target outside the site gives a relative path that starts with "..", even when
                // a file happens to exist there.
                const fs::path inside = target.lexically_relative(site.site());
                EXPECT_FALSE(inside.empty() || *inside.begin() == "..")
                    << link << " leaves the site";
                EXPECT_TRUE(fs::is_regular_file(target)) << link;
                ++links;
            }
        }
        // A pattern that stopped matching would leave nothing to check; this keeps such a run from
        // passing.
        EXPECT_GT(links, 5);
        EXPECT_NE(text_of_file(site.text() / "index.html").find("href=\"../index.html\""),
                  std::string::npos)
            << "no way back to the reader";
    }
}

// The contents list the five pages as the menu does: a heading per page, one per section label,
// and the item rows' titles in table order, each a link; the file row offers its file under the
// name the reader gives it.
TEST(SampleWebSite, TheContentsFollowTheMenuTable) {
    std::vector<std::string> headings, items;
    for (int page = 0; page < 5; ++page) {
        headings.push_back(std::to_string(page + 1) + ". oldal");
        for (int row = 0; row < 36; ++row) {
            const SampleRow& r = sample_row(page, row);
            // A leading space is what makes a label a section heading. Blank rows and labels
            // without it add nothing, so the expected list holds just the page numbers and the
            // sections, in table order.
            if (r.kind == 0 && r.title.starts_with(" ")) headings.push_back(plain_title(r.title));
            if (r.kind != 0) items.push_back(plain_title(r.title));
        }
    }
    const std::string index = text_of_file(sample_site().text() / "index.html");
    std::vector<std::string> shown_headings;
    // Both heading levels are captured by one pattern, so they come in page order and the
    // comparison tests how sections are placed under their pages, too.
    for (const std::string& h : captures(index, R"(<h[23][^>]*>(.*?)</h[23]>)"))
        shown_headings.push_back(without_tags(h));
    EXPECT_EQ(shown_headings, headings);
    std::vector<std::string> links;
    for (const std::string& a : captures(index, R"(<li><a [^>]*>(.*?)</a>)"))
        links.push_back(without_tags(a));
    EXPECT_EQ(links, items);
    EXPECT_NE(index.find("download=\"ZQ49INFO.TXT\""), std::string::npos);
}

TEST(SampleWebSite, MarkupCharactersAndOddNamesKeepTheirMeaning) {
    const std::string index = text_of_file(edge_site().text() / "index.html");
    const std::vector<std::string> headings = captures(index, R"(<h3>(.*?)</h3>)");
    // Of the three labels in the edge issue only the first is a section heading, so one h3 is
    // expected. The line of equals signs must not become a second.
    ASSERT_EQ(headings.size(), 1u) << index;
    EXPECT_EQ(without_tags(headings[0]), "Mega <ROVAT> & más");
    EXPECT_NE(index.find("<li>Csak egy sor</li>"), std::string::npos) << index;
    // The name ends at the first blank of the title, and "#" and "%" stay as they are: this
    // attribute is a plain name, not a link to be percent-encoded.
    EXPECT_NE(index.find("download=\"A#B%C.TX\""), std::string::npos) << index;
    const std::vector<std::string> titles = captures(index, R"(<li><a [^>]*>(.*?)</a>)");
    ASSERT_EQ(titles.size(), 2u) << index;
    EXPECT_EQ(without_tags(titles[0]), "Cikk <1> & \"2\"");
}

// Each article's block reads as the exported text, and each picture and file is the exported one.
TEST(SampleWebSite, ArticlePagesHoldTheExportedTextByteForByte) {
    for (const auto which : both_sites) {
        const Site& site = *which();
        int articles = 0;
        for (const auto& entry : fs::directory_iterator(site.exported())) {
            const fs::path file = entry.path().filename();
            SCOPED_TRACE(entry.path().string());
            // Row exports begin with "p", which leaves out the title, intro, background and songs.
            // The extension is compared with its case, so a file that ends in ".TXT" goes to the
            // branch below and is compared as bytes.
            if (file.string().starts_with("p") && file.extension() == ".txt") {
                // "p1-r02.txt" has its page at "p1-r02.html".
                const fs::path page = site.text() / file.stem().concat(".html");
                EXPECT_EQ(without_tags(article_markup(text_of_file(page))),
                          text_of_file(entry.path()));
                ++articles;
            } else if (file.string().starts_with("p")) {
                EXPECT_EQ(read_bytes(site.text() / file), read_bytes(entry.path()));
            }
        }
        EXPECT_GT(articles, 0);
    }
}

// Heavy letters stand in <b>, and nothing but them (and what joins them) does.
TEST(SampleWebSite, HeavyLettersAndOnlyThoseAreBold) {
    int bold_runs = 0;
    for (const auto which : both_sites) {
        for (const auto& entry : fs::directory_iterator(which()->text())) {
            if (entry.path().extension() != ".html") continue;
            // A page without an article block gives a fixed note that has no bold tags and no
            // heavy letters, so it passes through both checks.
            const std::string markup = article_markup(text_of_file(entry.path()));
            SCOPED_TRACE(entry.path().string());
            const std::regex run("<b>(.*?)</b>");
            for (const std::string& inside : captures(markup, "<b>(.*?)</b>")) {
                ++bold_runs;
                // Spaces and ASCII punctuation may join heavy letters within one run. The test for
                // c < 0x80 comes first because ispunct is defined only for values that fit an
                // unsigned char.
                for (const char32_t c : characters(unescaped(inside)))
                    EXPECT_TRUE(is_heavy(c) || (c < 0x80 && std::ispunct(static_cast<int>(c))) ||
                                c == U' ')
                        << "U+" << std::hex << static_cast<unsigned>(c) << " in <b>" << inside;
            }
            // Removes each bold run with its content, so a heavy letter that is left must have
            // stood outside the tags.
            for (const char32_t c : characters(without_tags(std::regex_replace(markup, run, ""))))
                EXPECT_FALSE(is_heavy(c)) << "a heavy letter outside <b>";
        }
    }
    EXPECT_GE(bold_runs, 5);
}

// Everything in the folder, links as links, with what each holds.
std::map<std::string, std::string> listing(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // The link test comes first because is_regular_file follows links and would list the
        // target's content instead. The iterator does not enter linked folders by default, so what
        // lies behind a link is not listed under it.
        if (entry.is_symlink())
            out[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            out[name] = text_of_file(entry.path());
        else
            out[name] = "(folder)";
    }
    return out;
}

// A bit flipped in the first article's stream.
void damage_first_article(const fs::path& folder) {
    Bytes program = read_bytes(folder / "ZQ#49.EXE");
    const auto tables = nlohmann::json::parse(read_bytes(folder / "issue.json"));
    // The archive is the tail of the program file: with 1000 bytes in all and an archive of 900 it
    // starts at 100. Row offsets count from there.
    const std::size_t archive_start = program.size() - tables["archive_size"].get<std::size_t>();
    // The flip keeps the file's length, so the sizes and offsets in issue.json still fit and only
    // the stream's content is wrong. The stream has to be longer than 100 bytes for the flip to
    // land in it.
    program[archive_start + tables["rows"][2]["offset"].get<std::size_t>() + 100] ^= 0x01;
    write_file(folder / "ZQ#49.EXE", program);
}

TEST(SampleWebSite, RefusalsSayWhyAndWriteNothing) {
    struct Refusal {
        std::string what;
        std::function<void(const fs::path&)> set_up;
        std::string arguments;
        std::string message;
    };
    const auto make_folder = [](const char* name) {
        // The name is captured as a pointer, which is enough for the string literals passed in. A
        // nested path such as "site/text/index.html" is made with all its parents.
        return [name](const fs::path& f) { fs::create_directories(f / name); };
    };
    const std::vector<Refusal> refusals{
        {"no bundle", [](const fs::path&) {}, "site --bundle nowhere",
         "zq49 web: there is no web reader bundle in nowhere"},
        {"a bundle without its page",
         [](const fs::path& f) {
             fs::create_directories(f / "js-only");
             write_file(f / "js-only" / "zq49.js", Bytes{'x'});
         },
         "site --bundle js-only", "js-only holds no index.html"},
        {"the output folder is a file",
         [](const fs::path& f) {
             // The file has content so that the comparison of listings also shows that it was not
             // emptied or overwritten.
             write_file(f / "site", Bytes{'k', 'e', 'p', 't'});
         },
         "site --bundle bundle", "zq49 web: site is in the way: it is not a folder"},
        {"the output folder is a link",
         [&](const fs::path& f) {
             make_folder("elsewhere")(f);
             // A link's relative target counts from the folder that holds the link. A trailing
             // slash makes a path lookup follow the link, so this case passes "site/" and still
             // expects the refusal.
             fs::create_directory_symlink("elsewhere", f / "site");
         },
         "site/ --bundle bundle", "zq49 web: site is a link"},
        {"text/ within it is a link",
         [&](const fs::path& f) {
             make_folder("elsewhere")(f);
             make_folder("site")(f);
             // This link lies one level down, so its target needs the "../" to reach the folder
             // beside site.
             fs::create_directory_symlink("../elsewhere", f / "site" / "text");
         },
         "site --bundle bundle", "zq49 web: site/text is a link"},
        {"a folder where a page goes", make_folder("site/text/index.html"), "site --bundle bundle",
         "site/text/index.html is a folder, where the site has a file"},
        {"a damaged stream", damage_first_article, "site --bundle bundle",
         "zq49 web: 1 damaged stream was met; no site written"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        // Each case has its own folder, as what one sets up would get in the way of the next.
        const auto folder = fresh_program_folder("web-refusal");
        write_bundle(*folder / "bundle");
        refusal.set_up(folder->path());
        // Taken after the set-up and before the command, so that any file, folder or link the
        // refused run adds, changes or removes shows up as a difference.
        const auto before = listing(folder->path());
        const CommandResult run =
            run_in(folder->path(), zq49_command() + " web " + refusal.arguments);
        // Asks for exactly 1, so a crash or a command that was not found does not count as a
        // refusal.
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find(refusal.message), std::string::npos) << run.output;
        EXPECT_EQ(listing(folder->path()), before);
    }
}

} // namespace
} // namespace zq::test
