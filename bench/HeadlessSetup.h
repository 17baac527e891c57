// The start of a benchmark that runs the program headless: its home, and
// the services of a start that reaches nothing of the host (no network, no
// mail program, no sound), on a virtual clock from a fixed date. The caller
// gives the battery and the device.
#pragma once

#include "app/Program.h"

#include <filesystem>

namespace zvp::bench {

inline ProgramSetup headlessSetup(const std::filesystem::path& home) {
    ProgramSetup setup;
    setup.headless = true;
    setup.startTime = 1'766'000'000.0;
    setup.services.seed = 1;
    setup.services.musicFolder = home / "Music";
    setup.services.picturesFolder = home / "Pictures";
    setup.services.networkUp = false;
    setup.services.mail = MailHandoff::HandOff::None;
    setup.services.asoundFolder = "/nonexistent";
    return setup;
}

}  // namespace zvp::bench
