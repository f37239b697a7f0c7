/*
 * Writes a set of files so that a refusal or failure leaves as little behind as possible. All
 * checks on folders and file places run first, while nothing has been made. Then missing folders
 * are made from the outside in, the files are staged, and one commit puts them in place. Only
 * after that does MadeFolders give up its right to remove the new folders.
 */
#include "tools/site_folder.h"

#include "tools/command.h"

#include <set>

namespace zq::tools {

namespace fs = std::filesystem;

namespace {

// The folders the files go in, each after the one it is in.
std::vector<fs::path> folders_of(const fs::path& root, const std::vector<SiteFile>& files) {
    // Paths compare element by element, so a folder sorts before those inside it: site comes
    // before site/text. The set also drops duplicates from files that share a folder. File paths
    // must be relative, since the walk up ends at the empty path.
    std::set<fs::path> folders{root};
    for (const SiteFile& file : files)
        for (fs::path folder = file.path.parent_path(); !folder.empty();
             folder = folder.parent_path())
            folders.insert(root / folder);
    return {folders.begin(), folders.end()};
}

void check_folder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    // Comes before the test of ec, which is set for a missing folder as well; a missing one is
    // fine and is made later.
    if (status.type() == fs::file_type::not_found) return;
    if (ec) throw ToolError("cannot look at " + folder.string() + ": " + ec.message());
    if (fs::is_symlink(status))
        throw ToolError(folder.string() + " is a link; the site is written into real folders only");
    if (!fs::is_directory(status))
        throw ToolError(folder.string() + " is in the way: it is not a folder");
}

void check_file_place(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(file, ec)))
        throw ToolError(file.string() + " is a folder, where the site has a file");
}

bool exists_here(const fs::path& path) {
    std::error_code ec;
    // The link itself is looked at, so one that points nowhere still counts as present.
    return fs::exists(fs::symlink_status(path, ec));
}

// Folders made by this run, gone again when it fails (those that stayed empty).
class MadeFolders {
  public:
    ~MadeFolders() {
        // Innermost folders go first, as remove refuses a folder that is not empty. That error is
        // ignored, which leaves folders with content alone.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);
        }
    }
    void make(const fs::path& folder) {
        // A folder that was there before is not recorded, so a failed run does not remove it.
        if (exists_here(folder)) return;
        std::error_code ec;
        if (!fs::create_directory(folder, ec) && ec)
            throw ToolError("cannot make the folder " + folder.string() + ": " + ec.message());
        made_.push_back(folder);
    }
    void keep() { made_.clear(); }

  private:
    std::vector<fs::path> made_;
};

} // namespace

void write_site_folder(const fs::path& named, const std::vector<SiteFile>& files) {
    // "site/" would look through a link called site.
    fs::path folder = named.lexically_normal();
    // Normalizing keeps the trailing slash, which shows as an empty file name; the parent of site/
    // is site. The root folder has no relative part and stays as it is.
    if (folder.filename().empty() && folder.has_relative_path()) folder = folder.parent_path();
    const std::vector<fs::path> folders = folders_of(folder, files);
    for (const fs::path& f : folders) check_folder(f);
    for (const SiteFile& file : files) check_file_place(folder / file.path);

    // Declared before staged and so destroyed after it, when the folders are to be empty again.
    MadeFolders made;
    std::vector<fs::path> missing_above;
    for (fs::path above = folder.parent_path(); !above.empty() && !exists_here(above);
         above = above.parent_path())
        missing_above.insert(missing_above.begin(), above);
    // Outermost first, as create_directory makes one level only: for a/b/site with a missing, a is
    // made and then a/b.
    for (const fs::path& f : missing_above) made.make(f);
    for (const fs::path& f : folders) made.make(f);

    StagedFiles staged;
    for (const SiteFile& file : files) staged.stage(folder / file.path, file.bytes);
    staged.commit();
    made.keep();
}

} // namespace zq::tools
