/*
 * Sets up a complete issue that builds without error, so that a single change by a test is the
 * only thing a build can object to. The constructor writes the input files at once but keeps the
 * manifest in memory, where tests edit it. build() writes the manifest out just before building,
 * so edits count up to that moment, and returns an IssueError as text; other exceptions pass
 * through to the test.
 */
#include "tests/issue/builder/issue_workspace.h"

#include "issue/builder/build_issue.h"
#include "issue/builder/issue_error.h"

namespace zq::test {

namespace fs = std::filesystem;

IssueWorkspace::IssueWorkspace() {
    using nlohmann::json;
    write("a.txt", "Első sor\nMásodik sor, ő és ű\n");
    write("b.txt", "Nincs vége");
    write("p.pcx", fixture::make_small_picture());
    write("files/tool.com", "\xB4\x4C\xCD\x21");
    write("title.pcx", fixture::make_title_picture());
    write("intro.mod", fixture::make_module(4));
    write("main.mod", fixture::make_module(1));
    write("intro.pic", fixture::make_intro_picture());
    write("background.pbm", fixture::make_background());
    // The pages are spelled as json::array() because a plain empty pair of braces would become
    // null, not an empty page.
    manifest = {
        {"pages",
         {json::array(
              {{{"title", " PRÓBA"}, {"kind", 0}},
               {{"title", "Szöveg"}, {"kind", 1}, {"file", "a.txt"}},
               {{"title", "Kép"}, {"kind", 2}, {"file", "p.pcx"}},
               {{"title", "TOOL.COM    eszköz"}, {"kind", 3}, {"file", "files/tool.com"}},
               {{"title", "Jel nélkül"}, {"kind", 1}, {"file", "b.txt"}, {"end_marker", false}}}),
          json::array(), json::array(), json::array(), json::array()}},
        {"title_picture", "title.pcx"},
        {"intro_module", "intro.mod"},
        {"main_module", "main.mod"},
        {"intro_picture", "intro.pic"},
        {"background", "background.pbm"},
        {"song", {{"title", "Dal"}, {"credit", "Szerző"}}},
    };
}

void IssueWorkspace::write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const fs::path path = root_ / name;
    // Names such as "files/tool.com" need their subfolder first; an existing folder is no error.
    fs::create_directories(path.parent_path());
    write_file(path, bytes);
}

std::optional<std::string> IssueWorkspace::build() const {
    write("manifest.json", manifest.dump(2));
    try {
        build_issue({manifest_path(), outdir(), {}, std::nullopt});
    } catch (const IssueError& e) {
        return e.what();
    }
    return std::nullopt;
}

} // namespace zq::test
