#include "app/SlowDevice.h"

namespace zvp {

bool isSlowDevice(const std::string& model, const std::string& machine) {
    // The first two phone generations and the first two iPod generations.
    if (model == "iPhone") return machine == "iPhone1,1" || machine == "iPhone1,2";
    if (model == "iPod touch") return machine == "iPod1,1" || machine == "iPod2,1";
    return false;
}

}  // namespace zvp
