#pragma once
// The issue's text edition: plain HTML pages in Hungarian that need no script. text/index.html
// lists the five menu pages as the menu table orders them; each article has a page whose <pre
// id="article"> holds exactly the text `zq49 export` writes for it, each picture a page that shows
// its PNG, and each file row offers its file for download.
#include "tools/issue_items.h"
#include "tools/site_folder.h"

#include <vector>

namespace zq::tools {

inline constexpr const char* text_edition_folder = "text";

// The pages and files, their paths under text/. A damaged stream is reported and counted by
// `items`, and its row left out.
std::vector<SiteFile> text_edition(IssueItems& items);

} // namespace zq::tools
