/*
 * Finds a user's folder by scanning shell-style assignments in a configuration file, falling back
 * to a path under home when the scan yields nothing. userDir gathers home and the configuration
 * folder, then hands both to userDirFor, which reads the file and passes its text to
 * userDirFromUserDirs. That parser touches neither disk nor environment. It skips a line it cannot
 * accept, so one bad line does not spoil the rest.
 */
#include "platform/foundation/UserDirs.h"

#include "platform/foundation/BoundedRead.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace zvp {

namespace {

constexpr size_t kMaxUserDirsBytes = 64 * 1024;

std::string_view trimmed(std::string_view s) {
    const size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The value between double quotes, with backslash escapes undone, as the
// shell that the file is written for reads it.
std::optional<std::string> unquoted(std::string_view value) {
    if (value.size() < 2 || value.front() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        // An escaped quote does not close the value: "a\" runs to its end without a closing quote
        // and gives nothing.
        if (c == '\\' && i + 1 < value.size()) {
            out += value[++i];
        } else if (c == '"') {
            if (!trimmed(value.substr(i + 1)).empty()) return std::nullopt;
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

std::optional<std::filesystem::path> userDirFromUserDirs(std::string_view text, std::string_view key,
                                                         const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (line.substr(0, key.size()) != key) continue;
        const std::string_view rest = trimmed(line.substr(key.size()));
        // The prefix test alone would let a line for XDG_MUSIC_DIRS match the key XDG_MUSIC_DIR;
        // there rest starts with S, so the line is skipped.
        if (rest.empty() || rest.front() != '=') continue;
        const std::optional<std::string> value = unquoted(trimmed(rest.substr(1)));
        if (!value) continue;
        std::filesystem::path folder;
        // $HOME must end the value or be followed by a slash, so $HOMEX/a is skipped. Index 6
        // steps over the slash, since joining home with /Music would yield /Music alone.
        if (value->rfind("$HOME", 0) == 0 && (value->size() == 5 || (*value)[5] == '/')) {
            folder = home / value->substr(value->size() > 5 ? 6 : 5);
        } else if (!value->empty() && value->front() == '/') {
            folder = *value;
        } else {
            continue;  // relative paths are not allowed in the file
        }
        folder = folder.lexically_normal();
        // The last assignment wins, as it would for the shell.
        found = folder;
    }
    // Tested after the loop, so a last assignment to home also cancels earlier ones. Both
    // spellings are needed: with home /home/u, "$HOME" joins to /home/u/ while a literal "/home/u"
    // has no trailing slash.
    if (found && (found->empty() || *found == home.lexically_normal() ||
                  *found == (home / "").lexically_normal()))
        return std::nullopt;
    return found;
}

std::filesystem::path userDirFor(std::string_view key, const std::filesystem::path& fallback,
                                 const std::filesystem::path& home, const std::filesystem::path& configHome) {
    // A regular file only: a FIFO in its place must not stall the start.
    const FileText file = readBoundedFile(configHome / "user-dirs.dirs", kMaxUserDirsBytes);
    if (file.ok())
        if (std::optional<std::filesystem::path> folder = userDirFromUserDirs(file.text, key, home)) return *folder;
    return home / fallback;
}

std::optional<std::filesystem::path> userHome() {
    if (const char* variable = std::getenv("HOME"); variable && *variable) return std::filesystem::path(variable);
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the buffer was too small. Starting from 16384 it doubles up to 1048576, and if
    // that fails too, found is still null.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir || !*found->pw_dir) return std::nullopt;
    // pw_dir points into buffer, so the path must copy it before buffer is destroyed.
    return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> xdgBaseFolder(const char* variable) {
    const char* value = std::getenv(variable);
    // An empty value fails here too, as its first character is the terminator.
    if (!value || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path userDir(std::string_view key, const std::filesystem::path& fallback) {
    const std::filesystem::path home = userHome().value_or("/");
    const std::filesystem::path configHome = xdgBaseFolder("XDG_CONFIG_HOME").value_or(home / ".config");
    return userDirFor(key, fallback, home, configHome);
}

}  // namespace zvp
