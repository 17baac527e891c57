/*
 * Works out the texts that describe the device: system version, model, machine and computer name.
 * The command line comes before the stored configuration, and the defaults or the system's own
 * files come last.
 */
#include "app/DefaultDeviceTexts.h"

#include "app/CommandLine.h"
#include "platform/device/ComputerName.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/BoundedRead.h"

#include <sstream>
#include <sys/utsname.h>

namespace zvp {

std::string systemVersionText() {
    // A description of the system is a few hundred bytes.
    const FileText text = readBoundedFile("/etc/os-release", 64 * 1024);
    std::istringstream osRelease(text.text);
    std::string line;
    while (std::getline(osRelease, line)) {
        if (line.rfind("VERSION_ID=", 0) != 0) continue;
        std::string value = line.substr(11);
        // VERSION_ID="24.04" gives 24.04; the size test keeps a lone quote from counting as a
        // pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!value.empty()) return value;
    }
    struct utsname name{};
    // Reached when no usable VERSION_ID was found: the kernel release stands in.
    if (uname(&name) == 0) return name.release;
    return "0";
}

std::string modelText(const CommandLine& cl, const Config& config) {
    return cl.model.value_or(config.get("model", kDefaultModel));
}

std::string machineText(const CommandLine& cl, const Config& config) {
    return cl.machine.value_or(config.get("machine", kDefaultMachine));
}

// Asks without the default, which would make every model look chosen.
bool isModelChosen(const CommandLine& cl, const Config& config) { return cl.model || !config.get("model").empty(); }

std::string computerNameText(const CommandLine& cl, const Config& config) {
    if (cl.machine) return *cl.machine;
    // Also read without a default, so an unset machine goes on to the firmware's name and then the
    // host name instead of stopping at kDefaultMachine.
    if (std::string machine = config.get("machine"); !machine.empty()) return machine;
    if (auto name = firmwareComputerName(cl.battery.dmiFolder)) return *name;
    const std::filesystem::path machineInfo =
        cl.dmi ? std::filesystem::path(*cl.dmi) / "machine-info" : std::filesystem::path(kMachineInfoFile);
    return prettyHostName(machineInfo).value_or("");
}

}  // namespace zvp
