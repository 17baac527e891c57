#include "platform/device/ComputerName.h"

#include "platform/foundation/BoundedRead.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <string_view>

namespace zvp {

namespace {

// A DMI attribute is one short line; machine-info a few.
constexpr size_t kAttributeMaxBytes = 4096;
constexpr size_t kMachineInfoMaxBytes = 64 * 1024;
// Longer than any maker's model name: what is longer is no name.
constexpr size_t kLongestName = 200;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A text fit to be shown as a name: UTF-8, no control characters, not too long.
std::optional<std::string> usableName(const std::string& text) {
    std::string name = trimmed(text);
    if (name.empty() || name.size() > kLongestName || !isValidUtf8(name)) return std::nullopt;
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return std::nullopt;
    return name;
}

// What firmware writes where the maker filled in nothing.
bool isPlaceholder(const std::string& text) {
    static constexpr std::array<std::string_view, 14> kPlaceholders = {
        "to be filled by o.e.m.", "system product name", "system manufacturer", "system version",
        "default string",         "not specified",       "not applicable",      "none",
        "o.e.m.",                 "oem",                 "invalid",             "unknown",
        "0123456789",             "x.x"};
    const std::string lower = lowerCase(text);
    return std::find(kPlaceholders.begin(), kPlaceholders.end(), lower) != kPlaceholders.end();
}

std::optional<std::string> readDmi(const std::filesystem::path& dmiFolder, const char* attribute) {
    const FileText file = readBoundedFile(dmiFolder / attribute, kAttributeMaxBytes);
    if (!file.ok()) return std::nullopt;
    const std::optional<std::string> text = usableName(file.text.substr(0, file.text.find('\n')));
    if (!text || isPlaceholder(*text)) return std::nullopt;
    return text;
}

// The short names of makers whose firmware gives a company's full name.
std::string makerName(const std::string& vendor) {
    struct Maker {
        std::string_view firmware, shown;
    };
    static constexpr Maker kMakers[] = {
        {"lenovo", "Lenovo"},   {"dell inc.", "Dell"},  {"hewlett-packard", "HP"},
        {"hp", "HP"},           {"asustek computer inc.", "ASUS"}, {"acer", "Acer"},
        {"apple inc.", "Apple"}, {"microsoft corporation", "Microsoft"},
        {"micro-star international co., ltd.", "MSI"}, {"samsung electronics co., ltd.", "Samsung"},
        {"toshiba", "Toshiba"}, {"lg electronics", "LG"}, {"huawei", "Huawei"},
    };
    const std::string lower = lowerCase(vendor);
    for (const Maker& maker : kMakers)
        if (lower == maker.firmware) return std::string(maker.shown);
    return vendor;
}

}  // namespace

std::optional<std::string> firmwareComputerName(const std::filesystem::path& dmiFolder) {
    const std::optional<std::string> vendor = readDmi(dmiFolder, "sys_vendor");
    const std::string maker = vendor ? makerName(*vendor) : "";
    // Lenovo's product_name is a machine type ("20XW004GUS"); its
    // product_version holds the name on the lid.
    std::optional<std::string> model;
    if (maker == "Lenovo") model = readDmi(dmiFolder, "product_version");
    if (!model) model = readDmi(dmiFolder, "product_name");
    if (!model) return std::nullopt;
    if (maker.empty() || lowerCase(*model).starts_with(lowerCase(maker))) return model;
    return maker + " " + *model;
}

std::optional<std::string> prettyHostName(const std::filesystem::path& machineInfoFile) {
    const FileText file = readBoundedFile(machineInfoFile, kMachineInfoMaxBytes);
    if (!file.ok()) return std::nullopt;
    std::istringstream lines(file.text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("PRETTY_HOSTNAME=")) continue;
        std::string value = trimmed(line.substr(16));
        // A value in shell quotes, as hostnamectl writes it; \" and \\ inside.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            const std::string quoted = value.substr(1, value.size() - 2);
            value.clear();
            for (size_t i = 0; i < quoted.size(); ++i) {
                if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
                value += quoted[i];
            }
        }
        return usableName(value);
    }
    return std::nullopt;
}

}  // namespace zvp
