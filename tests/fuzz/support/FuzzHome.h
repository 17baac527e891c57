// A scratch folder for one fuzz process on a memory file system (the store's
// durable commits cost nothing there), with a fresh home for each input.
// Inputs never name a path outside it: the targets map their few path
// tokens to files in here.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zvp::fuzzing {

class FuzzHome {
public:
    FuzzHome() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "zvp-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~FuzzHome() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    FuzzHome(const FuzzHome&) = delete;
    FuzzHome& operator=(const FuzzHome&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // An empty home folder, the previous input's removed.
    std::filesystem::path freshHome() {
        std::error_code ec;
        const std::filesystem::path home = root_ / "home";
        std::filesystem::remove_all(home, ec);
        std::filesystem::create_directories(home / "Documents", ec);
        return home;
    }

private:
    std::filesystem::path root_;
};

}  // namespace zvp::fuzzing
