// zq49 export OUTDIR: every item of ZQ#49.EXE in the current folder as a file of its own: articles
// as UTF-8 text, pictures as PNG, file rows as they are; and the title picture, intro picture,
// background and modules.
#include "tools/command.h"
#include "tools/issue_items.h"

#include "issue/builder/issue_error.h"

namespace zq::tools {

namespace fs = std::filesystem;

namespace {

void write_item(const fs::path& outdir, const ItemFile& item) {
    StagedFiles out;
    out.stage(outdir / item.name, item.bytes);
    out.commit();
}

} // namespace

int run_export(Arguments arguments) {
    if (arguments.size() != 1) throw UsageError("needs an output folder");
    const fs::path outdir(arguments[0]);
    // A damaged stream gets no file; the others are written all the same.
    IssueItems items;
    std::error_code ec;
    fs::create_directories(outdir, ec);
    if (ec) throw IssueError(outdir.string(), "cannot create the folder: " + ec.message());
    for (std::size_t i = 0; i < menu_entry_count; ++i)
        if (const auto item = items.row(i)) write_item(outdir, *item);
    for (const ItemFile& item : items.blobs()) write_item(outdir, item);
    if (items.damaged() != 0) throw ToolError(items.damage_summary("not exported"));
    return 0;
}

} // namespace zq::tools
