// zq49 web OUTDIR [--bundle DIR]: the web edition's site of the issue in the current folder: every
// file of the web reader's bundle as it is, and the text edition in OUTDIR/text/. Nothing is
// written unless the whole site can be.
#include "tools/command.h"
#include "tools/site_folder.h"
#include "tools/text_edition.h"

#include "issue/builder/file_io.h"

#include <string>

namespace zq::tools {

namespace fs = std::filesystem;

namespace {

// The bundle of the build this tool belongs to.
constexpr const char* built_bundle = ZQ49_WEB_BUNDLE;

std::vector<SiteFile> bundle_files(const fs::path& bundle) {
    std::error_code ec;
    if (!fs::is_directory(bundle, ec))
        throw ToolError("there is no web reader bundle in " + bundle.string() +
                        " (the web tree of the build makes it; --bundle DIR names another)");
    if (!fs::is_regular_file(bundle / "index.html", ec))
        throw ToolError(bundle.string() + " holds no index.html: it is not a web reader bundle");
    std::vector<SiteFile> files;
    for (auto it = fs::recursive_directory_iterator(bundle, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const fs::path path = it->path().lexically_relative(bundle);
        if (*path.begin() == text_edition_folder)
            throw ToolError(it->path().string() + " is in the way of the text edition, which " +
                            "goes in the site's " + text_edition_folder + "/");
        if (it->is_directory()) continue;
        if (!it->is_regular_file())
            throw ToolError(it->path().string() + " is neither a file nor a folder");
        files.push_back({path, read_file_bytes(it->path())});
    }
    if (ec) throw ToolError("cannot read the bundle " + bundle.string() + ": " + ec.message());
    return files;
}

} // namespace

int run_web(Arguments arguments) {
    std::optional<fs::path> outdir;
    fs::path bundle = built_bundle;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--bundle") {
            if (i + 1 == arguments.size()) throw UsageError("--bundle needs a folder");
            bundle = arguments[++i];
        } else if (argument.starts_with("-")) {
            throw UsageError("unknown option " + std::string(argument));
        } else if (outdir) {
            throw UsageError("takes one output folder");
        } else {
            outdir = argument;
        }
    }
    if (!outdir) throw UsageError("needs an output folder");

    std::vector<SiteFile> site = bundle_files(bundle);
    IssueItems items;
    for (SiteFile& file : text_edition(items)) site.push_back(std::move(file));
    if (items.damaged() != 0) throw ToolError(items.damage_summary("met; no site written"));
    write_site_folder(*outdir, site);
    return 0;
}

} // namespace zq::tools
