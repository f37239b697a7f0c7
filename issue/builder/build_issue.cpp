#include "issue/builder/build_issue.h"

#include "issue/builder/issue_error.h"
#include "issue/builder/issue_outputs.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

std::string make_escaped(const fs::path& path) {
    std::string out;
    for (const char c : fs::absolute(path).lexically_normal().string()) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

std::string depfile_text(const fs::path& target, const std::vector<fs::path>& inputs) {
    std::string out = make_escaped(target) + ":";
    for (const auto& input : inputs) out += " \\\n  " + make_escaped(input);
    return out + "\n";
}

} // namespace

PackedIssue build_issue(const BuildOptions& options) {
    const CheckedIssue checked = check_issue(options.manifest, options.include_dirs);
    PackedIssue packed = pack_issue(checked);

    std::error_code ec;
    fs::create_directories(options.outdir, ec);
    if (ec) throw IssueError(options.outdir.string(), "cannot create the folder: " + ec.message());
    StagedFiles files;
    const fs::path archive = options.outdir / archive_file_name;
    files.stage(archive, packed.archive);
    files.stage(options.outdir / tables_source_name,
                as_bytes(tables_source(packed, options.manifest.filename().string())));
    files.stage(options.outdir / issue_json_name,
                as_bytes(issue_json(packed, checked.song_title, checked.song_credit)));
    if (options.depfile)
        files.stage(*options.depfile, as_bytes(depfile_text(archive, checked.inputs)));
    files.commit();
    return packed;
}

} // namespace zq
