#pragma once
// What the builder writes: the archive, the C++ source of the compiled-in tables, and issue.json
// (the same tables for the tools).
#include "issue/builder/packed_issue.h"

#include <filesystem>
#include <string>

namespace zq {

inline constexpr const char* archive_file_name = "archive.bin";
inline constexpr const char* tables_source_name = "issue_tables.cpp";
inline constexpr const char* issue_json_name = "issue.json";

std::string tables_source(const PackedIssue& issue, const std::string& manifest_name);
std::string issue_json(const PackedIssue& issue, const std::string& song_title,
                       const std::string& song_credit);

} // namespace zq
