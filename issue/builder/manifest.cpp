/*
 * Parses a manifest, checks its shape and finds the files it names. read_manifest() hands the
 * parsed root to ManifestReader, which checks keys, types and counts and stops at the first fault,
 * giving its place in the document. File names are only checked there to be non-empty strings;
 * find_input() looks for them on disk, starting from the folder of the path stored in the
 * Manifest.
 */
#include "issue/builder/manifest.h"

#include "issue/builder/file_io.h"
#include "issue/builder/issue_error.h"

#include <nlohmann/json.hpp>

#include <set>

namespace zq {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Types are tested before each get(), so a wrong shape ends in an IssueError from fail() and not
// in a JSON library exception, which read_manifest() would not catch at this stage.
class ManifestReader {
  public:
    explicit ManifestReader(const fs::path& file) : name_(file.string()) {}

    [[noreturn]] void fail(const std::string& at, const std::string& reason) const {
        throw IssueError(name_, at + ": " + reason);
    }

    // Without this a misspelt optional key such as "end_marker" would be passed over and its
    // default used in silence.
    void only_keys(const json& object, const std::string& at,
                   const std::set<std::string>& allowed) const {
        for (const auto& [key, value] : object.items())
            if (!allowed.contains(key)) fail(at, "unknown key \"" + key + "\"");
    }

    // Row titles pass non_empty as false, so a row may have an empty title.
    std::string string_at(const json& object, const std::string& key, const std::string& at,
                          bool non_empty) const {
        const auto it = object.find(key);
        if (it == object.end()) fail(at, "\"" + key + "\" is missing");
        if (!it->is_string()) fail(at + "." + key, "must be a string");
        auto value = it->get<std::string>();
        if (non_empty && value.empty()) fail(at + "." + key, "must not be empty");
        return value;
    }

    // `at` is the row's place, such as pages[0][3], and prefixes its faults. The kind is settled
    // first, since it decides whether a file is required and whether an end marker may be given.
    ManifestRow row(const json& entry, const std::string& at) const {
        if (!entry.is_object()) fail(at, "a row must be an object");
        only_keys(entry, at, {"title", "kind", "file", "end_marker"});
        ManifestRow row;
        row.title = string_at(entry, "title", at, false);
        const auto kind = entry.find("kind");
        if (kind == entry.end()) fail(at, "\"kind\" is missing");
        // The range is tested on the wide type before narrowing: in a 32-bit int, 4,294,967,297
        // would come out as 1. A number written 1.0 is refused too.
        if (!kind->is_number_integer() || kind->get<long long>() < 0 || kind->get<long long>() > 3)
            fail(at + ".kind",
                 kind->dump() + " is not a kind (0 label, 1 text, 2 picture, 3 file)");
        row.kind = kind->get<int>();
        if (entry.contains("file")) row.file = string_at(entry, "file", at, true);
        if (row.kind == 0 && row.file) fail(at, "a label row (kind 0) has no file");
        if (row.kind != 0 && !row.file)
            fail(at, "a row of kind " + std::to_string(row.kind) + " needs a \"file\"");
        // When absent, the marker keeps ManifestRow's default of true.
        if (const auto marker = entry.find("end_marker"); marker != entry.end()) {
            if (!marker->is_boolean()) fail(at + ".end_marker", "must be true or false");
            if (row.kind != 1) fail(at + ".end_marker", "applies to text rows (kind 1) only");
            row.end_marker = marker->get<bool>();
        }
        return row;
    }

    Manifest read(const json& root, const fs::path& file) const {
        if (!root.is_object()) fail("manifest", "must be a JSON object");
        only_keys(root, "manifest",
                  {"pages", "title_picture", "intro_module", "main_module", "intro_picture",
                   "background", "song"});
        Manifest manifest;
        manifest.path = file;
        const auto pages = root.find("pages");
        if (pages == root.end()) fail("manifest", "\"pages\" is missing");
        if (!pages->is_array() || pages->size() != manifest.pages.size())
            fail("pages", "must list exactly 5 pages");
        for (std::size_t p = 0; p < manifest.pages.size(); ++p) {
            const std::string at = "pages[" + std::to_string(p) + "]";
            const auto& page = (*pages)[p];
            if (!page.is_array()) fail(at, "a page must be a list of rows");
            if (page.size() > 36)
                fail(at, "has " + std::to_string(page.size()) + " rows, a page holds 36");
            // A page may hold fewer than 36 rows, even none; those given keep their order.
            for (std::size_t r = 0; r < page.size(); ++r)
                manifest.pages[p].push_back(row(page[r], at + "[" + std::to_string(r) + "]"));
        }
        manifest.title_picture = string_at(root, "title_picture", "manifest", true);
        manifest.intro_module = string_at(root, "intro_module", "manifest", true);
        manifest.main_module = string_at(root, "main_module", "manifest", true);
        manifest.intro_picture = string_at(root, "intro_picture", "manifest", true);
        manifest.background = string_at(root, "background", "manifest", true);
        const auto song = root.find("song");
        if (song == root.end() || !song->is_object())
            fail("manifest", "\"song\" must be an object with \"title\" and \"credit\"");
        only_keys(*song, "song", {"title", "credit"});
        manifest.song_title = string_at(*song, "title", "song", true);
        manifest.song_credit = string_at(*song, "credit", "song", true);
        return manifest;
    }

  private:
    std::string name_;
};

} // namespace

Manifest read_manifest(const fs::path& file) {
    const Bytes bytes = read_file_bytes(file);
    json root;
    try {
        root = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error& e) {
        throw IssueError(file.string(), std::string("not valid JSON: ") + e.what());
    }
    return ManifestReader(file).read(root, file);
}

fs::path find_input(const std::string& name, const Manifest& manifest,
                    const std::vector<fs::path>& include_dirs, const std::string& where) {
    const fs::path given(name);
    // With an error code, is_regular_file() answers false instead of throwing, so an unreachable
    // candidate counts as absent and the search goes on.
    std::error_code ec;
    // An absolute path is tried as it stands and never looked up in the include folders.
    if (given.is_absolute()) {
        if (fs::is_regular_file(given, ec)) return given;
        throw IssueError(name, "not found (named by " + where + ")");
    }
    // The manifest's folder comes first and wins when an include folder has the same name: "a.txt"
    // named in issues/m.json is tried as issues/a.txt.
    std::vector<fs::path> candidates{manifest.path.parent_path() / given};
    for (const auto& dir : include_dirs) candidates.push_back(dir / given);
    for (const auto& candidate : candidates)
        if (fs::is_regular_file(candidate, ec)) return candidate;
    // The manifest's candidate is in the list in any case, so front() exists, and it is the path
    // the message shows.
    throw IssueError(candidates.front().string(),
                     "not found beside the manifest or in an include folder (named by " + where +
                         ")");
}

} // namespace zq
