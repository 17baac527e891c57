#include "app/DeviceIdentifier.h"

#include "platform/foundation/BoundedRead.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/services/Digest.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zvp {

namespace {

using Id128 = std::array<uint8_t, 16>;

// This program's key for the derivation. Changing it changes every
// identifier already reported.
constexpr Id128 kApplicationKey = {0x7c, 0x2e, 0x91, 0x5a, 0xd4, 0x0b, 0x4f, 0x63,
                                   0x8a, 0x1f, 0x36, 0xc9, 0xe2, 0x75, 0x0d, 0xb8};
// An id file is one line of 32 digits; anything much longer is not one.
constexpr size_t kIdFileMaxBytes = 256;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string hexText(const uint8_t* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

// The id of a file in the machine-id format: 32 hexadecimal digits, then at
// most a line break. An id of zeros is none ("not yet set", as systemd reads it).
std::optional<Id128> readIdFile(const std::filesystem::path& file) {
    const FileText content = readBoundedFile(file, kIdFileMaxBytes);
    if (!content.ok()) return std::nullopt;
    const std::string& text = content.text;
    if (text.size() < 32 || (text.size() > 32 && text.substr(32) != "\n")) return std::nullopt;
    Id128 id{};
    for (size_t i = 0; i < id.size(); ++i) {
        const int high = hexValue(text[2 * i]), low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        id[i] = uint8_t(high << 4 | low);
    }
    if (id == Id128{}) return std::nullopt;
    return id;
}

std::optional<Id128> randomId(std::string* error) {
    Id128 id{};
    size_t done = 0;
    while (done < id.size()) {
        const ssize_t n = getrandom(id.data() + done, id.size() - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = std::string("no random bytes: ") + std::strerror(errno);
            return std::nullopt;
        }
        done += size_t(n);
    }
    if (id == Id128{}) id[0] = 1;  // zeros would read back as no id
    return id;
}

// The program's own id, kept in file: read, or made when the file is
// missing or holds no id. Two starts that make one at once keep the first.
std::optional<Id128> ownId(const std::filesystem::path& file, std::string* error) {
    if (std::optional<Id128> kept = readIdFile(file)) return kept;
    const std::optional<Id128> made = randomId(error);
    if (!made) return std::nullopt;
    const bool missing = readBoundedFile(file, kIdFileMaxBytes).status == FileText::Status::Missing;
    if (writeFileAtomically(file, hexText(made->data(), made->size()) + "\n",
                            missing ? ExistingFile::Keep : ExistingFile::Replace, error)) {
        consoleLog("device: this machine has no machine id; its identifier comes from " + file.string() +
                   ", made for this program");
        return made;
    }
    if (std::optional<Id128> other = readIdFile(file)) return other;  // another start made it meanwhile
    return std::nullopt;
}

// As systemd's sd_id128_get_machine_app_specific() does with the machine id.
std::string derivedIdentifier(const Id128& base) {
    const std::string hmac = hmacSha256Hex(std::string_view(reinterpret_cast<const char*>(base.data()), base.size()),
                                           std::string_view(reinterpret_cast<const char*>(kApplicationKey.data()),
                                                            kApplicationKey.size()),
                                           HexCase::Upper);
    if (hmac.size() < 32) return {};  // said by the digest
    std::string id = hmac.substr(0, 32);
    // The version (4) and the variant (binary 10) of a random UUID.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    id[12] = '4';
    id[16] = kDigits[8 + (hexValue(id[16]) & 0x3)];
    return id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4) + "-" +
           id.substr(20, 12);
}

}  // namespace

std::string appSpecificDeviceIdentifier(const std::filesystem::path& machineIdFile,
                                        const std::filesystem::path& ownIdFile) {
    if (std::optional<Id128> machine = readIdFile(machineIdFile)) return derivedIdentifier(*machine);
    std::string error;
    if (std::optional<Id128> own = ownId(ownIdFile, &error)) return derivedIdentifier(*own);
    consoleLog("device: no machine id in " + machineIdFile.string() + " and no identifier of our own can be kept (" +
               error + "); no identifier");
    return {};
}

}  // namespace zvp
