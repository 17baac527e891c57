// The name this computer goes by, as its firmware describes it (DMI) or as
// its owner named it. Read once at start; every file is read bounded, so a
// missing, unreadable, huge or FIFO file counts as absent.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zvp {

inline constexpr const char* kMachineInfoFile = "/etc/machine-info";

// The maker and model from the DMI folder's sys_vendor and product_name (or
// product_version where the maker keeps the marketing name there, as Lenovo
// does, its product_name being a type number): "Dell XPS 13 9310",
// "Lenovo ThinkPad X1 Carbon Gen 9". A maker's name the model already
// starts with is not repeated. The placeholders firmware leaves unfilled
// ("To be filled by O.E.M.", "System Product Name", "Default string", an
// empty text, ...) and text that is not UTF-8 or holds control characters
// count as absent; without a model there is no name.
std::optional<std::string> firmwareComputerName(const std::filesystem::path& dmiFolder);

// PRETTY_HOSTNAME of a machine-info file ("Jane's Laptop"), unquoted.
std::optional<std::string> prettyHostName(const std::filesystem::path& machineInfoFile);

}  // namespace zvp
