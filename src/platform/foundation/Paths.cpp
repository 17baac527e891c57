#include "platform/foundation/Paths.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDirs.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#ifndef ZVP_INSTALL_RESOURCES
#define ZVP_INSTALL_RESOURCES "/usr/local/share/zelvora-pro/resources"
#endif

namespace fs = std::filesystem;

// Every std::filesystem call here takes an error_code: a path that is too
// long, loops through symbolic links or passes a folder that cannot be
// entered must give a message, not an exception.

namespace zvp {

namespace {

std::optional<fs::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

// The path made absolute against the working folder; as given when even
// that is unknown (the folder was removed).
fs::path absolutePath(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    return ec ? path : result;
}

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

fs::path executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    fs::path here = fs::current_path(ec);
    return ec ? fs::path(".") : here;
}

fs::path modulePath(const char* fileName) {
    const fs::path here = executableDirectory();
    for (const fs::path& folder : {here.parent_path() / ZVP_INSTALL_MODULES, here, here.parent_path()}) {
        std::error_code ec;
        const fs::path module = folder / fileName;
        if (fs::is_regular_file(module, ec)) return module;
    }
    return fileName;
}

AppPaths AppPaths::resolve(const std::optional<fs::path>& homeOverride,
                           const std::optional<fs::path>& resourcesOverride) {
    AppPaths paths;
    if (homeOverride) {
        paths.home = absolutePath(*homeOverride);
        paths.configFile = paths.home / "zelvora-pro.conf";
    } else {
        // Without a home of the user's, nothing is put in a shared folder
        // instead, where another user could have planted a configuration.
        const std::optional<fs::path> home = userHome();
        std::optional<fs::path> data = xdgBaseFolder("XDG_DATA_HOME");
        if (!data && home) data = *home / ".local/share";
        std::optional<fs::path> config = xdgBaseFolder("XDG_CONFIG_HOME");
        if (!config && home) config = *home / ".config";
        if (data && config) {
            paths.home = absolutePath(*data / "zelvora-pro");
            paths.configFile = absolutePath(*config / "zelvora-pro" / "zelvora-pro.conf");
        } else {
            paths.homeProblem = "no home folder: HOME is not set and the password database gives none for user " +
                                std::to_string(getuid()) + "; name one with --home DIR";
        }
    }
    // The desktop's autostart folder, whatever the home: the desktop looks there alone.
    std::optional<fs::path> config = xdgBaseFolder("XDG_CONFIG_HOME");
    if (!config)
        if (const std::optional<fs::path> userFolder = userHome()) config = *userFolder / ".config";
    if (config) paths.autostartEntry = absolutePath(*config / "autostart" / "zelvora-pro.desktop");
    if (paths.homeProblem.empty()) {
        paths.documents = paths.home / "Documents";
        paths.storeFile = paths.home / "settings.sqlite";
        paths.deviceIdFile = paths.home / "device-id";
    }

    if (auto chosen = resourcesOverride ? resourcesOverride : environmentPath("ZVP_RESOURCES")) {
        paths.resources = absolutePath(*chosen);
    } else if (fs::path beside = executableDirectory() / "resources"; isDirectory(beside)) {
        paths.resources = beside;  // the build tree
    } else if (fs::path shared = executableDirectory().parent_path() / "share/zelvora-pro/resources";
               isDirectory(shared)) {
        paths.resources = shared;  // installed under any prefix
    } else {
        paths.resources = ZVP_INSTALL_RESOURCES;
    }
    const fs::path themeIcon = "hicolor/128x128/apps/zelvora-pro.png";
    for (const fs::path& icons : {paths.resources.parent_path() / "icons",                  // the build tree
                                  paths.resources.parent_path().parent_path() / "icons"}) {  // <prefix>/share
        std::error_code ec;
        if (fs::is_regular_file(icons / themeIcon, ec)) {
            paths.appIcon = icons / themeIcon;
            break;
        }
    }
    return paths;
}

bool AppPaths::createFolders(std::string* error) {
    std::error_code ec;
    fs::create_directories(home, ec);
    // create_directories reports success for an existing path of any type.
    if (!ec && !fs::is_directory(home, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        if (error) *error = "cannot use " + home.string() + " as the home folder: " + ec.message();
        return false;
    }

    // Documents must be a folder of the home itself: through a symbolic link
    // the program would write themes outside its home.
    documentsProblem.clear();
    const std::string unused = "; custom themes are neither read nor kept";
    const fs::file_status status = fs::symlink_status(documents, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        documentsProblem = "cannot examine " + documents.string() + ": " + ec.message() + unused;
    } else if (!fs::exists(status)) {
        if (!fs::create_directory(documents, ec) && ec)
            documentsProblem = "cannot make " + documents.string() + ": " + ec.message() + unused;
    } else if (fs::is_symlink(status)) {
        const fs::path target = fs::read_symlink(documents, ec);
        documentsProblem = documents.string() + " is a symbolic link to " + target.string() +
                           ", not a folder of the home" + unused;
    } else if (!fs::is_directory(status)) {
        documentsProblem = documents.string() + " is not a folder" + unused;
    }
    if (documentsProblem.empty()) {
        // Documents holds the user's themes and the report markers: the user's alone.
        fs::permissions(documents, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) consoleLog("cannot make " + documents.string() + " private: " + ec.message());
    }
    return true;
}

bool AppPaths::checkResources(std::string* error) const {
    std::error_code ec;
    if (!fs::is_directory(resources, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        *error = "cannot use " + resources.string() + " as the resources folder: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace zvp
