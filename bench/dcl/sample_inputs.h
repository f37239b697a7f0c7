#pragma once
// The benchmark's inputs, made by the benchmark itself and shaped like an issue's content.
#include <cstddef>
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

// Whole-size inputs for throughput and memory that does not grow: `size` bytes (by default about
// 18 MB) of each kind, every picture and module of them different.
inline constexpr std::size_t large_input_size = 18'000'000;
// Prose as article_text's, without its end-of-file byte.
Bytes large_text(std::size_t size = large_input_size);
// 640×480 PCX files one after another, each with its own sun and noise.
Bytes large_pcx(std::size_t size = large_input_size);
// Modules one after another, each with its own notes and waves, longer than module_file's.
Bytes large_module(std::size_t size = large_input_size);

} // namespace zq::bench
