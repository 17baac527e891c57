// A power-supply folder in a temporary directory, laid out as the kernel's
// /sys/class/power_supply: one folder per supply with one file per attribute.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace zvp::testing {

using Attributes = std::map<std::string, std::string>;

class FakePowerSupply {
public:
    FakePowerSupply() {
        std::string pattern = (std::filesystem::temp_directory_path() / "power_supply.XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "cannot make a temporary folder";
        root_ = pattern;
    }
    ~FakePowerSupply() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FakePowerSupply(const FakePowerSupply&) = delete;
    FakePowerSupply& operator=(const FakePowerSupply&) = delete;

    std::string folder() const { return root_.string(); }

    // A file naming the machine as its firmware would, beside the supplies
    // (as a file, not a folder, it is no supply); empty names no machine.
    std::string productNameFile(const std::string& name) const {
        const auto file = root_ / "product_name";
        std::ofstream(file) << name << '\n';
        return file.string();
    }

    // Writes each attribute as a file with a trailing newline, as sysfs does.
    void add(const std::string& supply, const Attributes& attributes) {
        std::filesystem::create_directories(root_ / supply);
        for (const auto& [name, value] : attributes) set(supply, name, value);
    }
    void set(const std::string& supply, const std::string& name, const std::string& value) {
        std::ofstream(root_ / supply / name) << value << (value.empty() ? "" : "\n");
    }

private:
    std::filesystem::path root_;
};

}  // namespace zvp::testing
