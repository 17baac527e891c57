// zelvora-pro: options, then what they ask for. The status line, the store
// commands, --help and --version run here, with the command line, paths,
// configuration, the settings store and the battery sources alone; a window
// or a headless run is the program module's (app/ProgramModule.h), loaded
// only then, so that nothing else maps SDL and its companions.
#include "app/CommandLine.h"
#include "app/ProgramModule.h"
#include "app/StatusReport.h"
#include "app/StoreTool.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ProgramVersion.h"
#include "platform/foundation/SharedLibrary.h"

#include <cstdio>

using namespace zvp;

namespace {

// Loads the program module for good and runs it; 1 with the loader's
// reason when it cannot be loaded. The process still has one thread here.
// Its functions are bound at their first calls, as they were when the
// program linked its libraries: binding them all at once, in SDL and every
// library it brings, would cost a start about an eighth more instructions.
int runProgramModule(const CommandLine& cl, const AppPaths& paths, const Config& config) {
    const std::filesystem::path module = modulePath(kProgramModuleFile);
    std::string why = std::string("it has no ") + kProgramModuleFunction;
    void* library = openSharedLibrary(module.c_str(), &why, Binding::AtFirstCall);
    ZvpRunProgram run = nullptr;
    if (!library || !resolveSymbol(library, kProgramModuleFunction, run)) {
        std::fprintf(stderr, "zelvora-pro: cannot load the program module %s: %s\n", module.c_str(), why.c_str());
        return 1;
    }
    const ZvpProgramStart start{&cl, &paths, &config};
    return run(&start);
}

}  // namespace

int main(int argc, char** argv) {
    shareOneHeap();
    std::string error;
    std::optional<CommandLine> parsed = parseCommandLine(argc, argv, &error);
    if (!parsed) {
        std::fprintf(stderr, "zelvora-pro: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (cl.version) {
        std::printf("zelvora-pro %s\n", kProgramVersion);
        return 0;
    }

    AppPaths paths = AppPaths::resolve(cl.home ? std::optional<std::filesystem::path>(*cl.home) : std::nullopt,
                                       cl.resources ? std::optional<std::filesystem::path>(*cl.resources)
                                                    : std::nullopt);
    if (!paths.homeProblem.empty()) {
        std::fprintf(stderr, "zelvora-pro: %s\n", paths.homeProblem.c_str());
        return 2;
    }
    // Before any folder is made: the status writes nothing.
    if (cl.status) return runStatus(cl, paths, Config::load(paths.configFile));
    std::string pathError;
    if (!paths.createFolders(&pathError) || (cl.resources && !paths.checkResources(&pathError))) {
        std::fprintf(stderr, "zelvora-pro: %s\n", pathError.c_str());
        return 2;
    }
    Config config = Config::load(paths.configFile);
    if (cl.printDefaults || !cl.setDefaults.empty()) return runStoreTool(cl, paths, config);
    if (!paths.documentsProblem.empty()) consoleLog(paths.documentsProblem);

    trace::setEnabled(cl.trace);
    return runProgramModule(cl, paths, config);
}
