// What the device calls itself on Linux when neither an option nor the
// configuration file says: the tablet class (its charging rate and activity
// list suit a laptop best) and this system's version number.
#pragma once

#include <string>

namespace zvp {

struct CommandLine;
class Config;

inline constexpr const char* kDefaultModel = "iPad";
inline constexpr const char* kDefaultMachine = "iPad2,1";

// VERSION_ID of /etc/os-release ("12"), else the kernel release ("6.1.0-18-amd64").
std::string systemVersionText();

// The model and hardware model texts: the option, else the configuration, else the default.
std::string modelText(const CommandLine& cl, const Config& config);
std::string machineText(const CommandLine& cl, const Config& config);

// Whether a model was chosen (--model, or the configuration's model): its
// phone or tablet profile then holds even where the battery reports its capacity.
bool isModelChosen(const CommandLine& cl, const Config& config);
// The name of this computer: the hardware model text when one was chosen,
// else the firmware's (of --dmi DIR), else the pretty host name (of
// DIR/machine-info with --dmi); empty when none is known.
std::string computerNameText(const CommandLine& cl, const Config& config);

}  // namespace zvp
