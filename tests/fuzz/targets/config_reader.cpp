// The configuration file as the program reads it at start: the bytes are the
// file's content, read by Config::load and asked for every key the program
// uses; then a headless program launches on that home, its device profile
// taken from the texts the file gives.
// campaign: timed (each input costs a whole program, so the long campaign
// gives this target a time rather than a million runs)
#include "FuzzHome.h"
#include "HeadlessApp.h"

#include "app/CommandLine.h"
#include "app/DefaultDeviceTexts.h"
#include "app/SlowDevice.h"
#include "platform/foundation/Config.h"

#include <cassert>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

zvp::fuzzing::FuzzHome& scratch() {
    static zvp::fuzzing::FuzzHome home;
    return home;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path home = scratch().freshHome();
    const std::filesystem::path file = home / "zelvora-pro.conf";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    const zvp::Config config = zvp::Config::load(file);
    const zvp::CommandLine noOptions;
    const std::string model = zvp::modelText(noOptions, config);
    const std::string machine = zvp::machineText(noOptions, config);
    zvp::isSlowDevice(model, machine);
    for (const char* key : {"os_version", "model", "machine"}) {
        // A value is one line of the file: no line break survives the reader.
        const std::string value = config.get(key);
        assert(value.find('\n') == std::string::npos && "a configuration value spans lines");
        assert(value.size() <= size && "a configuration value is longer than the file");
    }

    zvp::fuzzing::HeadlessApp app(home);
    app.launch();
    app.loop().advanceBy(5);
    return 0;
}
