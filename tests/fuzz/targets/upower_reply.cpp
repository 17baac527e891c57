// UPower's answers to the battery source, without a bus: the bytes describe
// a D-Bus message body, which is built with sd-bus (so it is a message sd-bus
// itself accepts, of any shape) and read as the source reads a GetAll reply
// or a PropertiesChanged signal; the properties read are then mapped to a
// reading and a time.
//
// One line each:
//   NAME SIGNATURE WORDS...   an entry of the a{sv} dictionary: its name and
//                             a variant of that signature holding the words
//   raw SIGNATURE WORDS...    the body is this value instead of the dictionary
//   interface NAME            the body is a PropertiesChanged signal's, for NAME
//   invalidated NAME          a name the signal invalidates
// Words fill the signature's values in order: a number or a text for each
// basic value, a count (at most 16) before an array's elements, and a
// signature before a variant's value. A body sd-bus will not build (a bad
// object path or signature) is no input: the source only ever reads
// messages sd-bus took.
//
// What must hold: the reading's level is unknown or a fraction from 0 to 1,
// and a time is one the battery could mean (above 0, at most 10 days to
// empty or 20 hours to full).
#include "platform/device/UPowerProperties.h"

#include <systemd/sd-bus.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMostElements = 16;
constexpr int kDeepest = 16;

// A bus that never connects, only so that sd-bus makes messages: one end of
// a socket pair, its authentication started and never answered.
sd_bus* messageFactory() {
    static sd_bus* bus = [] {
        int ends[2];
        sd_bus* b = nullptr;
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) < 0 || sd_bus_new(&b) < 0 ||
            sd_bus_set_fd(b, ends[0], ends[0]) < 0 || sd_bus_start(b) < 0)
            std::abort();
        return b;
    }();
    return bus;
}

// Where the complete type that starts at sig[at] ends (one past it), or
// npos when the signature is cut.
size_t completeTypeEnd(const std::string& sig, size_t at) {
    if (at >= sig.size()) return std::string::npos;
    if (sig[at] == 'a') return completeTypeEnd(sig, at + 1);
    if (sig[at] != '(' && sig[at] != '{') return at + 1;
    const char close = sig[at] == '(' ? ')' : '}';
    for (size_t next = at + 1; next < sig.size();) {
        if (sig[next] == close) return next + 1;
        next = completeTypeEnd(sig, next);
        if (next == std::string::npos) return next;
    }
    return std::string::npos;
}

class BodyBuilder {
public:
    BodyBuilder(sd_bus_message* m, std::istringstream& words) : m_(m), words_(words) {}

    // Appends one value of the complete type sig; false when sd-bus refused
    // it or the words ran out.
    bool append(const std::string& sig, int depth = 0) {
        if (sig.empty() || depth > kDeepest) return false;
        const char type = sig[0];
        if (type == 'a' || type == '(' || type == '{' || type == 'v') {
            const char container = type == '(' ? 'r' : type == '{' ? 'e' : type;
            std::string contents = type == 'a' ? sig.substr(1) : sig.substr(1, sig.size() - 2);
            if (type == 'v' && !(words_ >> contents)) return false;
            if (sd_bus_message_open_container(m_, container, contents.c_str()) < 0) return false;
            if (!appendContents(type, contents, depth)) return false;
            return sd_bus_message_close_container(m_) >= 0;
        }
        std::string word;
        if (!(words_ >> word)) return false;
        return appendBasic(type, word) >= 0;
    }

private:
    bool appendContents(char type, const std::string& contents, int depth) {
        if (type == 'v') return append(contents, depth + 1);
        if (type == 'a') {
            int count = 0;
            if (!(words_ >> count) || count < 0 || count > kMostElements) return false;
            for (int k = 0; k < count; ++k)
                if (!append(contents, depth + 1)) return false;
            return true;
        }
        for (size_t at = 0; at < contents.size();) {
            const size_t end = completeTypeEnd(contents, at);
            if (end == std::string::npos || !append(contents.substr(at, end - at), depth + 1)) return false;
            at = end;
        }
        return true;
    }

    int appendBasic(char type, const std::string& word) {
        const long long i = std::strtoll(word.c_str(), nullptr, 0);
        const unsigned long long u = std::strtoull(word.c_str(), nullptr, 0);
        switch (type) {
            case 'y': { const uint8_t v = uint8_t(u); return sd_bus_message_append_basic(m_, type, &v); }
            case 'b': { const int v = int(i != 0); return sd_bus_message_append_basic(m_, type, &v); }
            case 'n': { const int16_t v = int16_t(i); return sd_bus_message_append_basic(m_, type, &v); }
            case 'q': { const uint16_t v = uint16_t(u); return sd_bus_message_append_basic(m_, type, &v); }
            case 'i': { const int32_t v = int32_t(i); return sd_bus_message_append_basic(m_, type, &v); }
            case 'u': { const uint32_t v = uint32_t(u); return sd_bus_message_append_basic(m_, type, &v); }
            case 'x': { const int64_t v = i; return sd_bus_message_append_basic(m_, type, &v); }
            case 't': { const uint64_t v = u; return sd_bus_message_append_basic(m_, type, &v); }
            case 'd': { const double v = std::strtod(word.c_str(), nullptr); return sd_bus_message_append_basic(m_, type, &v); }
            case 's': case 'o': case 'g': return sd_bus_message_append_basic(m_, type, word.c_str());
            default: return -1;  // a file descriptor, or no type at all
        }
    }

    sd_bus_message* m_;
    std::istringstream& words_;
};

// The body the description gives; false when it could not be sealed.
bool buildBody(sd_bus_message* m, const std::string& description, bool* signal) {
    std::istringstream lines(description);
    std::string line, interface;
    std::vector<std::string> invalidated;
    std::vector<std::string> entries;
    std::string raw;
    bool hasInterface = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, rest;
        if (!(words >> first)) continue;
        std::getline(words, rest);
        if (first == "interface") {
            hasInterface = true;
            interface = rest.empty() ? "" : rest.substr(1);
        } else if (first == "invalidated") {
            invalidated.push_back(rest.empty() ? "" : rest.substr(1));
        } else if (first == "raw") {
            raw = rest;
        } else {
            entries.push_back(line);
        }
    }
    *signal = hasInterface;
    if (hasInterface && sd_bus_message_append_basic(m, 's', interface.c_str()) < 0) return false;
    if (!raw.empty()) {
        std::istringstream words(raw);
        std::string sig;
        words >> sig;
        BodyBuilder(m, words).append(sig);
    } else if (sd_bus_message_open_container(m, 'a', "{sv}") >= 0) {
        for (const std::string& entry : entries) {
            std::istringstream words(entry);
            std::string name, sig;
            words >> name >> sig;
            if (sd_bus_message_open_container(m, 'e', "sv") < 0) break;
            if (sd_bus_message_append_basic(m, 's', name.c_str()) < 0 ||
                sd_bus_message_open_container(m, 'v', sig.c_str()) < 0 || !BodyBuilder(m, words).append(sig) ||
                sd_bus_message_close_container(m) < 0 || sd_bus_message_close_container(m) < 0)
                break;
        }
    }
    // Whatever was left open is closed, so that what was appended is sealed.
    while (sd_bus_message_close_container(m) >= 0) {
    }
    if (hasInterface && raw.empty() && sd_bus_message_open_container(m, 'a', "s") >= 0) {
        for (const std::string& name : invalidated)
            if (sd_bus_message_append_basic(m, 's', name.c_str()) < 0) break;
        sd_bus_message_close_container(m);
    }
    return sd_bus_message_seal(m, 1, 0) >= 0 && sd_bus_message_rewind(m, 1) >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sd_bus_message* m = nullptr;
    if (sd_bus_message_new_signal(messageFactory(), &m, "/org/freedesktop/UPower/devices/DisplayDevice",
                                  "org.freedesktop.DBus.Properties", "PropertiesChanged") < 0)
        std::abort();
    bool signal = false;
    if (buildBody(m, std::string(reinterpret_cast<const char*>(data), size), &signal)) {
        zvp::UPowerProperties props;
        if (signal)
            zvp::readUPowerPropertiesChanged(m, props);
        else
            zvp::readUPowerProperties(m, props);

        const zvp::BatteryReading reading = props.reading();
        assert((reading.level == -1.0f || (reading.level >= 0 && reading.level <= 1)) && "a level out of 0..1");
        const zvp::BatteryTime time = props.time();
        if (time.toEmptySeconds)
            assert(*time.toEmptySeconds > 0 && *time.toEmptySeconds <= 10 * 86400 && "a time to empty past belief");
        if (time.toFullSeconds)
            assert(*time.toFullSeconds > 0 && *time.toFullSeconds <= 20 * 3600 && "a time to full past belief");
    }
    sd_bus_message_unref(m);
    return 0;
}
