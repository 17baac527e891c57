#include "app/DefaultDeviceTexts.h"

#include <fstream>
#include <sys/utsname.h>

namespace zvp {

std::string systemVersionText() {
    std::ifstream osRelease("/etc/os-release");
    std::string line;
    while (std::getline(osRelease, line)) {
        if (line.rfind("VERSION_ID=", 0) != 0) continue;
        std::string value = line.substr(11);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!value.empty()) return value;
    }
    struct utsname name{};
    if (uname(&name) == 0) return name.release;
    return "0";
}

}  // namespace zvp
