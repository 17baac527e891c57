// The headless script language as the program runs it: the bytes are a
// script for a freshly launched headless program, with every command of the
// driver; wait and screenshot are kept to the fuzzer's scratch folder and
// budget (ScratchCommands.h). (script_language.cpp tries scripts on a bare
// window alone, many times faster.)
// campaign: timed (each input costs a whole program, so the long campaign
// gives this target a time rather than a million runs)
#include "FuzzHome.h"
#include "HeadlessApp.h"
#include "ScratchCommands.h"

#include "platform/automation/ScriptRunner.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

constexpr double kMaxVirtualSeconds = 120;

zvp::fuzzing::FuzzHome& scratch() {
    static zvp::fuzzing::FuzzHome home;
    return home;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvp::fuzzing::HeadlessApp app(scratch().freshHome());
    if (!app.launch()) return 0;
    zvp::ScriptRunner runner;
    app.registerCommands(runner);
    zvp::fuzzing::keepToScratch(runner, app.loop(), app.window(), scratch().root() / "shot.png", kMaxVirtualSeconds);

    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(script, "<fuzz>");
    return 0;
}
