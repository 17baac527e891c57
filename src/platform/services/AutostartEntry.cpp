/*
 * Turns login start on by writing a desktop entry file and off by deleting it, so the file itself
 * is the state and the object caches nothing about it. The command is escaped twice, per argument
 * for the Exec line and then as a desktop entry string, before contents() sets it into fixed text.
 * setEnabled() hands that text to writeFileAtomically() and gives its reasons through error, which
 * must not be null.
 */
#include "platform/services/AutostartEntry.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

#include <system_error>

namespace fs = std::filesystem;

namespace zvp {

namespace {

// Characters that make an argument need quotes on an Exec line.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// One argument: quoted when it must be, with ", `, $ and \ escaped inside
// the quotes; "%" is doubled, as a lone one starts a field code.
std::string execArgument(const std::string& arg) {
    const bool quoted = arg.find_first_of(kReserved) != std::string::npos;
    std::string out = quoted ? "\"" : "";
    for (char c : arg) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
        // Doubled with or without quotes: 50% becomes 50%%, although % alone does not call for
        // quotes.
        if (c == '%') out += '%';
    }
    if (quoted) out += '"';
    return out;
}

}  // namespace

std::optional<std::string> desktopExecValue(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& arg : argv) {
        if (arg.empty()) return std::nullopt;
        // Unsigned, since with a signed char the bytes of non-ASCII UTF-8 text would be negative
        // and be refused as control characters.
        for (unsigned char c : arg)
            if (c < 0x20 || c == 0x7f) return std::nullopt;
        if (!line.empty()) line += ' ';
        line += execArgument(arg);
    }
    if (line.empty()) return std::nullopt;
    // The value is a string of the entry, where a backslash is written twice.
    std::string value;
    // Runs after execArgument, so one backslash in an argument ends up as four: a\b is "a\\b" on
    // the line and "a\\\\b" in the file.
    for (char c : line) {
        value += c;
        if (c == '\\') value += '\\';
    }
    return value;
}

AutostartEntry::AutostartEntry(fs::path file, std::vector<std::string> command)
    : file_(std::move(file)), command_(std::move(command)) {}

// Follows a symbolic link and counts a failed lookup as off; the file's text is not compared with
// the command.
bool AutostartEntry::isEnabled() const {
    std::error_code ec;
    return !file_.empty() && fs::is_regular_file(file_, ec);
}

std::optional<std::string> AutostartEntry::contents() const {
    const std::optional<std::string> exec = desktopExecValue(command_);
    if (!exec) return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Zelvora Pro\n"
           "Comment=Keep watching the battery from the tray\n"
           "Exec=" + *exec + "\n"
           "Icon=zelvora-pro\n"
           "Terminal=false\n"
           "NoDisplay=true\n";
}

bool AutostartEntry::setEnabled(bool enabled, std::string* error) {
    if (file_.empty()) {
        *error = "there is no home folder to keep an autostart entry in";
        return false;
    }
    std::error_code ec;
    if (!enabled) {
        // Looks at the path itself, so a link or a folder there is refused, not deleted.
        const fs::file_status status = fs::symlink_status(file_, ec);
        if (!fs::exists(status)) return true;
        if (!fs::is_regular_file(status)) {
            *error = file_.string() + " is not a file of ours";
            return false;
        }
        if (!fs::remove(file_, ec)) {
            *error = "cannot remove " + file_.string() + ": " + ec.message();
            return false;
        }
        trace::emit("autostart off " + file_.string());
        return true;
    }
    // Built before the folder is made, so a command that cannot be written leaves the disk
    // untouched.
    const std::optional<std::string> text = contents();
    if (!text) {
        *error = "the program's command line cannot be written in an autostart entry";
        return false;
    }
    const fs::path folder = file_.parent_path();
    fs::create_directories(folder, ec);
    // create_directories reports success for an existing path of any type.
    if (!ec && !fs::is_directory(folder, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        *error = "cannot use " + folder.string() + " for the autostart entry: " + ec.message();
        return false;
    }
    if (!writeFileAtomically(file_, *text, ExistingFile::Replace, error)) return false;
    trace::emit("autostart on " + file_.string());
    return true;
}

}  // namespace zvp
