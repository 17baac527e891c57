#include "platform/foundation/Paths.h"

#include "platform/foundation/Log.h"

#include <cstdlib>
#include <system_error>

#ifndef ZVP_INSTALL_RESOURCES
#define ZVP_INSTALL_RESOURCES "/usr/local/share/zelvora-pro/resources"
#endif

namespace fs = std::filesystem;

namespace zvp {

namespace {

std::optional<fs::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

fs::path userHome() {
    if (auto home = environmentPath("HOME")) return *home;
    return fs::temp_directory_path();
}

}  // namespace

fs::path executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

AppPaths AppPaths::resolve(const std::optional<fs::path>& homeOverride,
                           const std::optional<fs::path>& resourcesOverride) {
    AppPaths paths;
    if (homeOverride) {
        paths.home = fs::absolute(*homeOverride);
        paths.configFile = paths.home / "zelvora-pro.conf";
    } else {
        fs::path data = environmentPath("XDG_DATA_HOME").value_or(userHome() / ".local/share");
        paths.home = data / "zelvora-pro";
        fs::path config = environmentPath("XDG_CONFIG_HOME").value_or(userHome() / ".config");
        paths.configFile = config / "zelvora-pro" / "zelvora-pro.conf";
    }
    paths.documents = paths.home / "Documents";
    paths.storeFile = paths.home / "settings.sqlite";

    if (auto chosen = resourcesOverride ? resourcesOverride : environmentPath("ZVP_RESOURCES")) {
        paths.resources = fs::absolute(*chosen);
    } else if (fs::path beside = executableDirectory() / "resources"; fs::is_directory(beside)) {
        paths.resources = beside;  // the build tree
    } else if (fs::path shared = executableDirectory().parent_path() / "share/zelvora-pro/resources";
               fs::is_directory(shared)) {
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

bool AppPaths::createFolders() const {
    std::error_code ec;
    fs::create_directories(documents, ec);
    if (ec) {
        consoleLog("cannot create " + documents.string() + ": " + ec.message());
        return false;
    }
    // Documents holds the user's themes and the report markers: the user's alone.
    fs::permissions(documents, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) consoleLog("cannot make " + documents.string() + " private: " + ec.message());
    return true;
}

}  // namespace zvp
