#pragma once
// zq49 build: check every input of an issue, pack it, and write its outputs into a folder, all or
// nothing.
#include "issue/builder/packed_issue.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace zq {

struct BuildOptions {
    std::filesystem::path manifest;
    std::filesystem::path outdir;
    std::vector<std::filesystem::path> include_dirs;
    // A make-style list of the inputs, for the build system to rerun the builder when one changes.
    std::optional<std::filesystem::path> depfile;
};

// Throws IssueError at the first failing input; nothing is written then.
PackedIssue build_issue(const BuildOptions& options);

} // namespace zq
