#include "issue/builder/checked_issue.h"

#include "issue/builder/background_picture.h"
#include "issue/builder/font_text.h"
#include "issue/builder/intro_picture.h"
#include "issue/builder/issue_error.h"
#include "issue/builder/manifest.h"
#include "issue/builder/module_file.h"
#include "issue/builder/pcx_picture.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

class InputReader {
  public:
    InputReader(const Manifest& manifest, const std::vector<fs::path>& include_dirs,
                CheckedIssue& issue)
        : manifest_(manifest), include_dirs_(include_dirs), issue_(issue) {}

    // The file and the name to give it in messages.
    std::pair<Bytes, std::string> read(const std::string& name, const std::string& where) {
        const fs::path path = find_input(name, manifest_, include_dirs_, where);
        issue_.inputs.push_back(path);
        return {read_file_bytes(path), path.string()};
    }

  private:
    const Manifest& manifest_;
    const std::vector<fs::path>& include_dirs_;
    CheckedIssue& issue_;
};

CheckedRow blank_row() {
    CheckedRow row;
    row.title.fill(' ');
    row.title_utf8.assign(menu_title_length, ' ');
    return row;
}

CheckedRow check_row(const ManifestRow& entry, const std::string& where, InputReader& inputs) {
    CheckedRow row;
    row.title = encode_menu_title(entry.title, where);
    row.title_utf8 = font_bytes_to_utf8(row.title);
    row.kind = static_cast<std::uint8_t>(entry.kind);
    if (row.kind == 0) return row;

    if (row.kind == 3)
        if (const auto fault = file_row_name_fault(row.title)) throw IssueError(where, *fault);
    auto [bytes, name] = inputs.read(*entry.file, where);
    switch (row.kind) {
    case 1: {
        auto text = convert_article(bytes, entry.end_marker);
        if (text.fault) throw IssueError(name, text.fault->reason, text.fault->line);
        if (text.bytes.size() > max_article_size)
            throw IssueError(name, "text is " + std::to_string(text.bytes.size()) +
                                       " bytes in the font's code page, at most " +
                                       std::to_string(max_article_size) + " fit the reader");
        row.content = std::move(text.bytes);
        break;
    }
    case 2:
        decode_pcx(bytes, name);
        row.content = std::move(bytes);
        break;
    default:
        row.content = std::move(bytes);
        break;
    }
    return row;
}

} // namespace

CheckedIssue check_issue(const fs::path& manifest_file, const std::vector<fs::path>& include_dirs) {
    CheckedIssue issue;
    issue.manifest = manifest_file;
    issue.inputs.push_back(manifest_file);
    const Manifest manifest = read_manifest(manifest_file);
    InputReader inputs(manifest, include_dirs, issue);
    const std::string manifest_name = manifest_file.string();

    for (std::size_t p = 0; p < manifest.pages.size(); ++p) {
        for (std::size_t r = 0; r < menu_rows_per_page; ++r) {
            const auto& page = manifest.pages[p];
            const std::string where =
                manifest_name + ": pages[" + std::to_string(p) + "][" + std::to_string(r) + "]";
            issue.rows[menu_index(p, r)] =
                r < page.size() ? check_row(page[r], where, inputs) : blank_row();
        }
    }

    const auto blob = [&](const std::string& name, const char* key) {
        return inputs.read(name, manifest_name + ": " + key);
    };
    {
        auto [bytes, name] = blob(manifest.title_picture, "title_picture");
        decode_pcx(bytes, name);
        issue.blobs[title_picture_blob] = std::move(bytes);
    }
    {
        auto [bytes, name] = blob(manifest.intro_module, "intro_module");
        check_module(bytes, name);
        issue.blobs[intro_module_blob] = std::move(bytes);
    }
    {
        auto [bytes, name] = blob(manifest.main_module, "main_module");
        check_module(bytes, name);
        issue.blobs[main_module_blob] = std::move(bytes);
    }
    {
        auto [bytes, name] = blob(manifest.intro_picture, "intro_picture");
        check_intro_picture(bytes, name);
        issue.blobs[intro_picture_blob] = std::move(bytes);
    }
    {
        auto [bytes, name] = blob(manifest.background, "background");
        issue.menu_palette = check_background(bytes, name);
        issue.blobs[background_blob] = std::move(bytes);
    }
    issue.song_line =
        make_song_line(manifest.song_title, manifest.song_credit, manifest_name + ": song");
    issue.song_title = manifest.song_title;
    issue.song_credit = manifest.song_credit;
    return issue;
}

} // namespace zq
