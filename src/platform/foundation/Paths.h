// Where the program keeps and finds its files.
//   home       $XDG_DATA_HOME/zelvora-pro, else ~/.local/share/zelvora-pro, or --home DIR
//              (~ is $HOME, else the password database's home; a relative XDG_* is ignored)
//   documents  home/Documents (custom themes, report markers)
//   store      home/settings.sqlite (the settings store)
//   deviceId   home/device-id (on a machine without a machine id, the id the device identifier comes from)
//   config     home/zelvora-pro.conf with --home, else $XDG_CONFIG_HOME/zelvora-pro/zelvora-pro.conf
//   resources  next to the binary in the build tree (resources/), else <prefix>/share/zelvora-pro/resources
//              beside the installed binary, else the folder the build was configured to install to
//   autostart  $XDG_CONFIG_HOME/autostart/zelvora-pro.desktop, else ~/.config/autostart/..., with or
//              without --home: the entry that starts the program at login; empty without a home
//   appIcon    the 128 px application icon of the icon theme beside the resources: build/icons in
//              the build tree, <prefix>/share/icons once installed; empty when there is none
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zvp {

struct AppPaths {
    std::filesystem::path home;
    std::filesystem::path documents;
    std::filesystem::path storeFile;
    std::filesystem::path deviceIdFile;
    std::filesystem::path configFile;
    std::filesystem::path resources;
    // Why Documents cannot hold the home's files (it is a file or a symbolic
    // link out of the home, or cannot be made), as a line for the log; empty
    // when it can. Set by createFolders. While set, nothing is written to
    // Documents or read from it.
    std::string documentsProblem;
    std::filesystem::path appIcon;
    std::filesystem::path autostartEntry;
    // Why there is no home (no --home, no HOME and none in the password
    // database), as a message; home, documents, storeFile and configFile are
    // then empty and the program must not start. Empty when there is one.
    std::string homeProblem;

    // homeOverride is --home; resourcesOverride is --resources (or $ZVP_RESOURCES).
    static AppPaths resolve(const std::optional<std::filesystem::path>& homeOverride,
                            const std::optional<std::filesystem::path>& resourcesOverride);

    // Creates home and Documents when missing, Documents with mode 0700 (an
    // existing one is made 0700 too). Returns false with a message
    // naming the home in *error when the home cannot be made or used; a
    // Documents that cannot be used only sets documentsProblem.
    bool createFolders(std::string* error = nullptr);
    // Whether resources is a folder that can be used; false with a message
    // naming it in *error. (Checked when the user chose the folder.)
    bool checkResources(std::string* error) const;
};

// The folder that holds the running binary.
std::filesystem::path executableDirectory();

// Where one of the program's modules (a library it loads by name) is, found
// from the program's own folder: the installed module folder
// (<prefix>/lib.../zelvora-pro beside <prefix>/bin), else beside the program
// or one folder up (the build tree and its tests), else the bare file name
// for the loader's search. A path of its own rather than the loader's
// run-path search, which a dlopen seen through a sanitizer's interceptor
// does not make.
std::filesystem::path modulePath(const char* fileName);

}  // namespace zvp
