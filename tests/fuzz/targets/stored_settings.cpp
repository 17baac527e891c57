// Settings read back from a store someone edited, in the whole program: the
// bytes describe an SQLite file (StoreDescription.h: its rows, and SQL of
// its schema such as triggers and views), which a headless program then
// opens and launches on (its load or first-launch sequence and first
// screen), runs for a while, prints as --print-defaults does, and closes.
// Whatever the file holds, the program must neither crash nor damage it:
// opened again, it is the same healthy store. (settings_store.cpp tries the
// same stores on the load alone, many times faster.)
// campaign: timed (each input costs a whole program, so the long campaign
// gives this target a time rather than a million runs)
#include "FuzzHome.h"
#include "HeadlessApp.h"
#include "StoreDescription.h"

#include "app/StoreTool.h"

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path home =
        zvp::fuzzing::DescribedHomes::shared().make(std::string(reinterpret_cast<const char*>(data), size));

    bool setAsideAtStart = false;
    {
        zvp::fuzzing::HeadlessApp app(home);
        setAsideAtStart = app.store().setAside().has_value();
        app.launch();
        app.loop().advanceBy(30);
        zvp::defaultsAsJson(app.store());
    }
    if (!setAsideAtStart) zvp::fuzzing::DescribedHomes::checkLeftHealthy(home);
    return 0;
}
