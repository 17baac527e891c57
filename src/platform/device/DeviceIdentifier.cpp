/*
 * Derives a 128-bit id from the machine id and the key below, and formats it as UUID text. The
 * same machine and key give the same text each time, so nothing needs to be stored.
 */
#include "platform/device/DeviceIdentifier.h"

#include "platform/foundation/Log.h"

#include <systemd/sd-id128.h>

#include <cstdio>
#include <cstring>

namespace zvp {

namespace {
// This application's key for the derivation. Changing it changes every
// identifier already reported.
constexpr sd_id128_t kApplicationId =
    SD_ID128_MAKE(7c, 2e, 91, 5a, d4, 0b, 4f, 63, 8a, 1f, 36, c9, e2, 75, 0d, b8);
}  // namespace

std::string appSpecificDeviceIdentifier() {
    sd_id128_t id;
    // A failure comes back as a negative errno value, hence the changed sign for strerror.
    const int r = sd_id128_get_machine_app_specific(kApplicationId, &id);
    if (r < 0) {
        consoleLog(std::string("device: no machine id (") + std::strerror(-r) + "), no identifier");
        return {};
    }
    const uint8_t* b = id.bytes;
    // 32 hex digits, 4 hyphens and the closing NUL.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12],
                  b[13], b[14], b[15]);
    return text;
}

}  // namespace zvp
