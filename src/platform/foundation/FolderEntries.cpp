/*
 * Lists a folder through a descriptor opened with flags that opendir() does not offer.
 */
#include "platform/foundation/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace zvp {

std::vector<std::string> visibleFolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return names;
    // On success the stream owns fd and closedir() closes it; on failure fd must be closed here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

}  // namespace zvp
