#pragma once
// The benchmark's inputs, made by the benchmark itself and shaped like an issue's content.
#include <cstdint>
#include <vector>

namespace zq::bench {

using Bytes = std::vector<std::uint8_t>;

// About 30 KB of Hungarian-looking prose in code page 437, CR LF lines, like an article.
Bytes article_text();
// A 640×480 256-colour PCX file: header, run-length pixels and the palette.
Bytes pcx_picture();
// A 4-channel module: header, patterns of note events, 8-bit sampled waves.
Bytes module_file();

} // namespace zq::bench
