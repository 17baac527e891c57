// The name of this computer from its firmware's DMI files, and the pretty
// host name its owner gave it.
#include "FakePowerSupply.h"

#include "platform/device/ComputerName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace zvp;
using zvp::testing::Attributes;
using zvp::testing::FakePowerSupply;

// The model is required and the maker optional: a placeholder maker leaves "NUC8i5BEH" alone,
// while an empty or placeholder model gives no name even beside a real maker. "Dell Inc." loses
// its suffix, and "HP EliteBook 840 G8" doesn't get a second "HP" in front. For Lenovo the
// product_version is preferred to the product_name when there is one. Text with invalid UTF-8 or a
// control character is refused whole, not trimmed.
TEST(ComputerName, TheFirmwaresMakerAndModelWithoutItsPlaceholders) {
    const struct {
        const char* what;
        // File name to content; an attribute left out is a file that doesn't exist, unlike one
        // with an empty value.
        Attributes files;
        std::optional<std::string> expected;
    } cases[] = {
        {"maker and model", {{"sys_vendor", "Dell Inc."}, {"product_name", "XPS 13 9310"}}, "Dell XPS 13 9310"},
        {"Lenovo's name in product_version",
         {{"sys_vendor", "LENOVO"}, {"product_name", "20XW004GUS"}, {"product_version", "ThinkPad X1 Carbon Gen 9"}},
         "Lenovo ThinkPad X1 Carbon Gen 9"},
        {"Lenovo without one", {{"sys_vendor", "LENOVO"}, {"product_name", "20XW004GUS"}}, "Lenovo 20XW004GUS"},
        {"a model that names its maker", {{"sys_vendor", "HP"}, {"product_name", "HP EliteBook 840 G8"}},
         "HP EliteBook 840 G8"},
        {"a maker of its own", {{"sys_vendor", "Framework"}, {"product_name", "Laptop (12th Gen Intel Core)"}},
         "Framework Laptop (12th Gen Intel Core)"},
        {"placeholders",
         {{"sys_vendor", "To be filled by O.E.M."}, {"product_name", "System Product Name"}}, std::nullopt},
        {"a placeholder maker", {{"sys_vendor", "Default string"}, {"product_name", "NUC8i5BEH"}}, "NUC8i5BEH"},
        {"an empty model", {{"sys_vendor", "ASUSTeK COMPUTER INC."}, {"product_name", ""}}, std::nullopt},
        {"a model that is not UTF-8", {{"sys_vendor", "Acer"}, {"product_name", "Swift \xff\xfe"}}, std::nullopt},
        {"a control character", {{"sys_vendor", "Acer"}, {"product_name", "Swift\x1b[2J"}}, std::nullopt},
        {"a name in another script", {{"sys_vendor", "Acer"}, {"product_name", "Swift 3 \xe6\x97\xa5\xe6\x9c\xac"}},
         "Acer Swift 3 \xe6\x97\xa5\xe6\x9c\xac"},
        {"no files", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a product_version from one can't leak into the next.
        FakePowerSupply dmi;  // a temporary folder with one file per attribute
        // The newline is part of the file, so the expected names also show that it is stripped; an
        // empty value leaves a file with just a newline.
        for (const auto& [name, value] : c.files) std::ofstream(std::filesystem::path(dmi.folder()) / name) << value << '\n';
        EXPECT_EQ(firmwareComputerName(dmi.folder()), c.expected);
    }

    FakePowerSupply dmi;
    const std::filesystem::path model = std::filesystem::path(dmi.folder()) / "product_name";
    // Opening a FIFO to read normally blocks until a writer comes, and none does here, so a plain
    // open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(model.c_str(), 0600), 0);
    EXPECT_EQ(firmwareComputerName(dmi.folder()), std::nullopt) << "a FIFO is not waited for";
}

// The key may stand on any line, its quotes are optional, and an escaped quote inside them becomes
// a plain one. An empty value counts as no name, the same as a missing key.
TEST(ComputerName, ThePrettyHostNameUnquoted) {
    const struct {
        const char* text;
        std::optional<std::string> expected;
    } cases[] = {
        {"PRETTY_HOSTNAME=\"Jane's \\\"Laptop\\\"\"\nCHASSIS=laptop\n", "Jane's \"Laptop\""},
        {"CHASSIS=laptop\nPRETTY_HOSTNAME=Workbench\n", "Workbench"},
        {"PRETTY_HOSTNAME=\"\"\n", std::nullopt},
        {"CHASSIS=laptop\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FakePowerSupply folder;
        const std::filesystem::path file = std::filesystem::path(folder.folder()) / "machine-info";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before it is read.
        std::ofstream(file) << c.text;
        EXPECT_EQ(prettyHostName(file), c.expected);
    }
    // A file that can't be found gives no name, not an error.
    EXPECT_EQ(prettyHostName("/nonexistent/machine-info"), std::nullopt);
}
