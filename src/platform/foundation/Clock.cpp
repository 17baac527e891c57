/*
 * Reads the steady clock for intervals and the system clock for dates, both as seconds with their
 * fraction.
 */
#include "platform/foundation/Clock.h"

#include <chrono>

namespace zvp {

double RealClock::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::wallSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace zvp
