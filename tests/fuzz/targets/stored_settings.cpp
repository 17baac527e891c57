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

namespace {

struct Fixtures {
    zvp::fuzzing::FuzzHome scratch;
    zvp::fuzzing::StoreDescription description{scratch};
};

Fixtures& fixtures() {
    static Fixtures f;
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path home = fixtures().scratch.freshHome();
    const fs::path theme = home / "Documents" / "IMAGE_0001.PNG";
    zvp::fuzzing::writeOnePixelPng(theme);
    fixtures().description.write(home / "settings.sqlite", std::string(reinterpret_cast<const char*>(data), size),
                                 theme);

    bool setAsideAtStart = false;
    {
        zvp::fuzzing::HeadlessApp app(home);
        setAsideAtStart = app.store().setAside().has_value();
        app.launch();
        app.loop().advanceBy(30);
        zvp::defaultsAsJson(app.store());
    }
    // The program never damages a store: the file it leaves opens as it is.
    if (!setAsideAtStart) {
        const auto again = zvp::UserDefaults::open(home / "settings.sqlite");
        assert(!again->setAside() && "the program left a store it had opened unreadable");
        assert(again->condition() == zvp::StoreCondition::Durable && "the program left a store it cannot open");
    }
    return 0;
}
