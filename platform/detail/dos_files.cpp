/*
 * Carries out the DOS file calls on the host's current directory. A DOS name first becomes an
 * upper-case 8.3 host name in `host_name_for`, then `existing_file` finds the spelling it has on
 * disk. Handles are indexes into `slots_`: `create`, `create_unique` and `open` fill a slot with a
 * host descriptor and its rights, `read`, `write` and `seek` work through it, and `close` clears
 * it. Host errors are turned into DOS error codes on the way back.
 */
#include "platform/detail/dos_files.h"

#include "platform/dos.h"

#include "data/codepage.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zq {

namespace {

// The slash, backslash and colon in this set are what keeps folders and drives out of a name. The
// dot is absent because `host_name_for` treats it separately.
constexpr std::string_view invalid_name_characters = "\"*+,/:;<=>?[\\]|";
// Attribute bits 08h (volume label) and 10h (directory), neither of which a plain file can be
// created with.
constexpr std::uint8_t volume_or_directory = 0x18;
constexpr std::size_t largest_transfer = 0xFFFF; // CX is 16 bits

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Folds ASCII letters alone, so the bytes of a UTF-8 name from 80h up pass unchanged, just as they
// do when `host_name_for` builds a name.
std::string ascii_upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), upper);
    return s;
}

// `missing` is the caller's choice because ENOENT means different things: no such file when
// opening, a bad path when creating. Whatever has no case of its own, a full disk included,
// becomes AccessDenied.
DosError error_from_errno(int e, DosError missing) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return missing;
    case EMFILE:
    case ENFILE:
        return DosError::TooManyOpenFiles;
    default:
        return DosError::AccessDenied;
    }
}

// The entry of that name in the current directory, whatever the case of its letters; a link
// counts as the entry it is, whatever it points to.
std::optional<std::string> existing_file(const std::string& name) {
    std::error_code ec;
    // An exact match wins over entries that differ in case and spares the directory scan.
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
    for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
        std::string candidate = entry.path().filename().string();
        // Folds the candidate alone, so `name` must already be in upper case, as the names from
        // `host_name_for` and `unique_name` are.
        if (ascii_upper(candidate) == name) return candidate;
    }
    return std::nullopt;
}

// One write bit of the three is enough: this models the DOS read-only attribute, not whether this
// user may write.
bool has_write_permission(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// A file that DOS may delete: not a directory, and without the read-only attribute.
bool is_writable_file(const std::string& path) {
    // `stat` follows links, so a link is judged by its target, and one whose target is gone does
    // not pass.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && has_write_permission(info);
}

// The entry itself, not what a link points to: nothing when there is none.
std::optional<struct stat> entry_status(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

bool is_plain_file(const std::optional<struct stat>& info) {
    return info && S_ISREG(info->st_mode);
}

// The mode binds later opens, not the descriptor that creates the file, so a new read-only file
// can still be filled through its first handle.
mode_t creation_mode(std::uint8_t attribute) {
    return (attribute & Dos::read_only_attribute) ? 0444 : 0644;
}

// What a rename moves: the plain file of the old name and the host name it goes to; or why not.
struct Move {
    // `from` and `to` are usable only while `refused` is empty. `from` has the spelling found on
    // disk, `to` the upper-case form, which need not exist yet.
    std::string from;
    std::string to;
    std::optional<DosError> refused;
};
Move names_of_move(std::string_view old_dos_name, std::string_view new_dos_name) {
    const auto old_name = host_name_for(old_dos_name);
    if (!old_name) return {.refused = DosError::FileNotFound};
    const auto new_name = host_name_for(new_dos_name);
    if (!new_name) return {.refused = DosError::PathNotFound};
    const auto old_path = existing_file(*old_name);
    if (!old_path) return {.refused = DosError::FileNotFound};
    if (!is_plain_file(entry_status(*old_path))) return {.refused = DosError::AccessDenied};
    return {*old_path, *new_name, std::nullopt};
}

// 5Ah's names: eight hexadecimal digits of a counter, the first from 0 in every run.
constexpr std::uint32_t unique_name_tries = 4096;
std::string unique_name(std::uint32_t number) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string name(8, '0');
    // Fills from the right, four bits a digit: 26 gives "0000001A". Eight digits hold the full 32
    // bits.
    for (std::size_t i = name.size(); i-- > 0; number >>= 4) name[i] = digits[number & 0xF];
    return name;
}

} // namespace

// Differs from the original: a name with a folder or drive part is no name here.
std::optional<std::string> host_name_for(std::string_view dos_name) {
    // DOS names end at the first NUL, so whatever follows it in the caller's buffer is dropped.
    if (const auto nul = dos_name.find('\0'); nul != std::string_view::npos)
        dos_name = dos_name.substr(0, nul);
    while (!dos_name.empty() && dos_name.back() == ' ') dos_name.remove_suffix(1);
    if (dos_name.empty() || dos_name == "." || dos_name == "..") return std::nullopt;
    for (const char c : dos_name) {
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        if (invalid_name_characters.find(c) != std::string_view::npos) return std::nullopt;
    }
    // Splits at the first dot; a second dot or a leading one is refused. "NAME." is accepted and
    // becomes "NAME", as an empty extension adds no dot.
    const auto dot = dos_name.find('.');
    std::string_view base = dos_name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : dos_name.substr(dot + 1);
    if (base.empty() || extension.find('.') != std::string_view::npos) return std::nullopt;
    // Parts that are too long are cut, not refused: "longfilename.text" becomes "LONGFILE.TEX", so
    // different long names can mean the same file. The cut precedes the UTF-8 conversion, so it
    // counts DOS characters and cannot split a converted one.
    base = base.substr(0, 8);
    extension = extension.substr(0, 3);
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    while (!extension.empty() && extension.back() == ' ') extension.remove_suffix(1);

    std::string name;
    const auto append = [&name](std::string_view part) {
        for (const char c : part)
            name += byte_to_utf8(static_cast<std::uint8_t>(upper(c)), CodePage::Cp437);
    };
    append(base);
    if (!extension.empty()) {
        name += '.';
        append(extension);
    }
    return name;
}

DosFiles::~DosFiles() {
    for (auto& slot : slots_)
        if (slot.kind == Kind::File) ::close(slot.fd);
}

// Gives the lowest closed slot but does not reserve it; the caller must fill that slot before
// asking again.
std::optional<std::uint16_t> DosFiles::free_handle() const {
    for (std::size_t h = 0; h < slots_.size(); ++h)
        if (slots_[h].kind == Kind::Closed) return static_cast<std::uint16_t>(h);
    return std::nullopt;
}

// Devices count as open here, so callers still have to check the kind before they use the
// descriptor.
DosFiles::Slot* DosFiles::file(std::uint16_t handle) {
    if (handle >= slots_.size() || slots_[handle].kind == Kind::Closed) return nullptr;
    return &slots_[handle];
}

// Must be asked before `close`, which wipes the slot. A file from `create` qualifies even with no
// bytes written, one from `open` only after a write, and one from `create_unique` never, as its
// slot has no name.
std::optional<std::string> DosFiles::finished_by_close(std::uint16_t handle) const {
    if (handle >= slots_.size()) return std::nullopt;
    const Slot& slot = slots_[handle];
    if (slot.kind != Kind::File || !slot.written || slot.name.empty()) return std::nullopt;
    return slot.name;
}

std::optional<std::string> DosFiles::entry_for(std::string_view dos_name) const {
    const auto name = host_name_for(dos_name);
    return name ? existing_file(*name) : std::nullopt;
}

bool DosFiles::is_console(std::uint16_t handle) const {
    return handle < slots_.size() && slots_[handle].kind == Kind::Console;
}

bool DosFiles::is_device(std::uint16_t handle) const {
    return handle < slots_.size() &&
           (slots_[handle].kind == Kind::Console || slots_[handle].kind == Kind::NullDevice);
}

DosResult DosFiles::create(std::string_view dos_name, std::uint8_t attribute) {
    const auto name = host_name_for(dos_name);
    if (!name) return DosResult::failure(DosError::PathNotFound);
    if (attribute & volume_or_directory) return DosResult::failure(DosError::AccessDenied);
    const auto handle = free_handle();
    if (!handle) return DosResult::failure(DosError::TooManyOpenFiles);
    // Reuses the spelling on disk: creating "README.TXT" empties an existing "readme.txt" instead
    // of adding a second entry beside it.
    const std::string path = existing_file(*name).value_or(*name);
    // Differs from the original: a link, a directory or a device under the name is refused, so
    // that nothing is ever written outside the current directory.
    if (const auto before = entry_status(path); before && !is_plain_file(before))
        return DosResult::failure(DosError::AccessDenied);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          creation_mode(attribute));
    if (fd < 0) return DosResult::failure(error_from_errno(errno, DosError::PathNotFound));
    struct stat opened {};
    // Checks the opened file itself, since the entry may have changed after the look at its name.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return DosResult::failure(DosError::AccessDenied);
    }
    // Marked as written from the start, because creating has already emptied any earlier content.
    slots_[*handle] = {Kind::File, fd, true, true, true, path};
    return DosResult::success(*handle);
}

UniqueFile DosFiles::create_unique(std::uint8_t attribute) {
    if (attribute & volume_or_directory) return {DosResult::failure(DosError::AccessDenied), {}};
    const auto handle = free_handle();
    if (!handle) return {DosResult::failure(DosError::TooManyOpenFiles), {}};
    for (std::uint32_t tries = 0; tries < unique_name_tries; ++tries) {
        // The counter advances even when the name is taken, so later calls do not try the same
        // names again.
        std::string name = unique_name(next_unique_++);
        if (existing_file(name)) continue; // taken, whatever the case of its letters
        // O_EXCL makes the check and the creation one step, so a file that appears after the look
        // above is never opened or emptied.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              creation_mode(attribute));
        if (fd < 0 && errno == EEXIST) continue; // another program was quicker
        if (fd < 0)
            return {DosResult::failure(error_from_errno(errno, DosError::PathNotFound)), {}};
        slots_[*handle] = {Kind::File, fd, true, true};
        return {DosResult::success(*handle), std::move(name)};
    }
    return {DosResult::failure(DosError::AccessDenied), {}};
}

DosResult DosFiles::open(std::string_view dos_name, std::uint8_t access) {
    struct Access {
        int flags;
        bool readable;
        bool writable;
    };
    constexpr std::array<Access, 3> modes = {{
        {O_RDONLY, true, false},
        {O_WRONLY, false, true},
        {O_RDWR, true, true},
    }};
    // Access 42h gives 2, read and write; 3 to 7 have no row in the table and are refused.
    const std::uint8_t mode = access & 0x07; // the sharing bits above are not enforced
    if (mode >= modes.size()) return DosResult::failure(DosError::InvalidAccessCode);
    const auto name = host_name_for(dos_name);
    if (!name) return DosResult::failure(DosError::FileNotFound);
    const auto path = existing_file(*name);
    if (!path) return DosResult::failure(DosError::FileNotFound);
    std::error_code ec;
    // This test follows links, so a link to a plain file can be opened, but for reading only.
    if (!std::filesystem::is_regular_file(*path, ec))
        return DosResult::failure(DosError::AccessDenied);
    const auto handle = free_handle();
    if (!handle) return DosResult::failure(DosError::TooManyOpenFiles);
    const int no_follow = modes[mode].writable ? O_NOFOLLOW : 0; // never write through a link
    const int fd = ::open(path->c_str(), modes[mode].flags | no_follow | O_CLOEXEC);
    if (fd < 0) return DosResult::failure(error_from_errno(errno, DosError::FileNotFound));
    slots_[*handle] = {Kind::File, fd, modes[mode].readable, modes[mode].writable, false, *path};
    return DosResult::success(*handle);
}

DosResult DosFiles::close(std::uint16_t handle) {
    Slot* slot = file(handle);
    if (!slot) return DosResult::failure(DosError::InvalidHandle);
    if (slot->kind == Kind::File) ::close(slot->fd);
    *slot = {};
    return DosResult::success(0);
}

DosResult DosFiles::read(std::uint16_t handle, std::span<std::uint8_t> out) {
    Slot* slot = file(handle);
    if (!slot) return DosResult::failure(DosError::InvalidHandle);
    if (slot->kind != Kind::File) return DosResult::success(0); // devices: nothing to read
    if (!slot->readable) return DosResult::failure(DosError::AccessDenied);
    out = out.first(std::min(out.size(), largest_transfer));
    std::size_t done = 0;
    // The host may deliver less than asked, so the loop goes on until the buffer is full or the
    // file ends; a short count therefore means the end of the file. An error returns no count,
    // even if earlier rounds moved bytes.
    while (done < out.size()) {
        const ssize_t n = ::read(slot->fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosResult::failure(DosError::AccessDenied);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return DosResult::success(static_cast<std::uint32_t>(done));
}

DosResult DosFiles::write(std::uint16_t handle, std::span<const std::uint8_t> in) {
    Slot* slot = file(handle);
    if (!slot) return DosResult::failure(DosError::InvalidHandle);
    if (slot->kind != Kind::File) return DosResult::success(static_cast<std::uint32_t>(in.size()));
    if (!slot->writable) return DosResult::failure(DosError::AccessDenied);
    // Set before the attempt, so a write that fails or falls short still counts for
    // `finished_by_close`.
    slot->written = true;
    if (in.empty()) { // a write of nothing cuts the file at the file pointer
        const off_t at = ::lseek(slot->fd, 0, SEEK_CUR);
        if (at < 0 || ::ftruncate(slot->fd, at) != 0)
            return DosResult::failure(DosError::AccessDenied);
        return DosResult::success(0);
    }
    in = in.first(std::min(in.size(), largest_transfer));
    std::size_t done = 0;
    while (done < in.size()) {
        const ssize_t n = ::write(slot->fd, in.data() + done, in.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Success with a short count is the only sign of trouble here, so callers must compare the
        // count with what they asked for.
        if (n <= 0) break; // a full disk: DOS reports the shorter count
        done += static_cast<std::size_t>(n);
    }
    return DosResult::success(static_cast<std::uint32_t>(done));
}

DosResult DosFiles::seek(std::uint16_t handle, std::uint8_t method, std::int32_t distance) {
    Slot* slot = file(handle);
    if (!slot) return DosResult::failure(DosError::InvalidHandle);
    if (method > 2) return DosResult::failure(DosError::InvalidFunction);
    if (slot->kind != Kind::File) return DosResult::success(0);
    const off_t current = ::lseek(slot->fd, 0, SEEK_CUR);
    struct stat info {};
    if (current < 0 || ::fstat(slot->fd, &info) != 0)
        return DosResult::failure(DosError::SeekError);
    // Method 0 counts from the start, 1 from the current position, 2 from the end. In a 100-byte
    // file, method 2 with -10 gives 90, and with -101 gives -1, which is refused. The sum is made
    // in 64 bits so that it cannot wrap, and positions past the end are allowed.
    const std::array<std::int64_t, 3> bases = {0, current, info.st_size};
    const std::int64_t target = bases[method] + distance;
    // A position before the start of the file is refused and the pointer stays where it was.
    if (target < 0 || target > 0xFFFFFFFFll) return DosResult::failure(DosError::SeekError);
    ::lseek(slot->fd, static_cast<off_t>(target), SEEK_SET);
    return DosResult::success(static_cast<std::uint32_t>(target));
}

DosResult DosFiles::remove(std::string_view dos_name) {
    const auto name = host_name_for(dos_name);
    if (!name) return DosResult::failure(DosError::FileNotFound);
    const auto path = existing_file(*name);
    if (!path) return DosResult::failure(DosError::FileNotFound);
    if (!is_writable_file(*path)) return DosResult::failure(DosError::AccessDenied);
    if (::unlink(path->c_str()) != 0)
        return DosResult::failure(error_from_errno(errno, DosError::FileNotFound));
    return DosResult::success(0);
}

DosResult DosFiles::rename(std::string_view old_dos_name, std::string_view new_dos_name) {
    const Move move = names_of_move(old_dos_name, new_dos_name);
    if (move.refused) return DosResult::failure(*move.refused);
    // DOS never renames over a file; a new name that differs only in case is the same file.
    const auto taken = existing_file(move.to);
    // Without this test the host's rename would silently replace the other file.
    if (taken && *taken != move.from) return DosResult::failure(DosError::AccessDenied);
    if (::rename(move.from.c_str(), move.to.c_str()) != 0)
        return DosResult::failure(error_from_errno(errno, DosError::PathNotFound));
    return DosResult::success(0);
}

// Differs from the original: a finished file takes its name in one step, over whatever bore it.
DosResult DosFiles::replace(std::string_view old_dos_name, std::string_view new_dos_name) {
    const Move move = names_of_move(old_dos_name, new_dos_name);
    if (move.refused) return DosResult::failure(*move.refused);
    // The entry that bears the name already keeps its spelling; a link there is replaced.
    const std::string target = existing_file(move.to).value_or(move.to);
    if (const auto before = entry_status(target)) {
        // A host rename depends on the directory's permissions, not the target's, so the read-only
        // attribute has to be honoured here by hand.
        const bool read_only = S_ISREG(before->st_mode) && !has_write_permission(*before);
        if (S_ISDIR(before->st_mode) || read_only)
            return DosResult::failure(DosError::AccessDenied);
    }
    if (::rename(move.from.c_str(), target.c_str()) != 0)
        return DosResult::failure(error_from_errno(errno, DosError::PathNotFound));
    return DosResult::success(0);
}

} // namespace zq
