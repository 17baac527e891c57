// Starting the program when the user logs in: the desktop's autostart entry
// (a desktop entry in $XDG_CONFIG_HOME/autostart, as the XDG Autostart
// specification has it) that runs a given command. The entry is on while
// its file is there.
//
// Main thread; every call returns at once (a few small file operations).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zvp {

class AutostartEntry {
public:
    // file: where the entry is kept (AppPaths::autostartEntry); empty: the
    // user has no such folder. command: the program and its arguments.
    AutostartEntry(std::filesystem::path file, std::vector<std::string> command);

    const std::filesystem::path& file() const { return file_; }
    bool isEnabled() const;

    // Writes the entry (whole, or not at all) or removes it, traced as
    // "autostart on FILE" or "autostart off FILE". False with the reason in
    // *error when that cannot be done (the folder is a file or read-only,
    // the command cannot be written in an entry); nothing changed then.
    bool setEnabled(bool enabled, std::string* error);

    // The entry's text; none when the command cannot be written in one.
    std::optional<std::string> contents() const;

private:
    std::filesystem::path file_;
    std::vector<std::string> command_;
};

// The value of a desktop entry's Exec key that runs argv: each argument
// quoted where it needs to be, with the escapes of the Desktop Entry
// Specification; none when an argument holds a control character or is
// empty, which an Exec line cannot carry.
std::optional<std::string> desktopExecValue(const std::vector<std::string>& argv);

}  // namespace zvp
