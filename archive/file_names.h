#pragma once
// The fixed file names held in the program's data, each ending with a NUL as DOS wants it. All
// of them live in the current directory.
namespace zq {

// The program's own file: the image, then the content archive.
inline constexpr char program_file_name[] = "ZQ#49.EXE";
// Save-mode names; whoever uses them overwrites the digits in a copy of their own.
inline constexpr char text_save_name[] = "ZQ49TEXT.000";
inline constexpr char picture_save_name[] = "ZQ49G000.PCX";
// The two music modules unpacked at start-up, and the sound player's saved state.
inline constexpr char intro_module_name[] = "PELBRAXO.MOD";
inline constexpr char main_module_name[] = "ZQ#49_1.MOD";
inline constexpr char player_snapshot_name[] = "$$$$ZQ49.TMP";

} // namespace zq
