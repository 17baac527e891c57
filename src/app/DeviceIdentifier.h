// The device identifier the launch reports and the advertising network send:
// derived for this program alone, so that it cannot be matched with what
// other programs send, and the id it comes from never leaves the machine.
//
// It comes from the machine id, derived the way systemd derives an
// application-specific id: the HMAC-SHA-256 of this program's key under the
// machine id, whose first 16 bytes are made a version-4 UUID. A machine
// without a machine id (a fresh container, say) gets an id of the program's
// own instead: 16 random bytes, made once and kept in the data folder with
// mode 0600, and derived in the same way.
//
// Main thread, at start. Deriving loads OpenSSL's libcrypto: ask only when
// something will send the identifier.
#pragma once

#include <filesystem>
#include <string>

namespace zvp {

inline constexpr const char* kMachineIdFile = "/etc/machine-id";

// Upper-case 8-4-4-4-12 UUID text. machineIdFile holds the machine id (32
// hexadecimal digits); when it holds none, ownIdFile holds the program's own
// id, made there (or made again, when what it holds is no id). Empty, with a
// line in the console log, when there is neither and none can be kept.
std::string appSpecificDeviceIdentifier(const std::filesystem::path& machineIdFile,
                                        const std::filesystem::path& ownIdFile);

}  // namespace zvp
