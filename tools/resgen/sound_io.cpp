#include "resgen.h"

namespace resgen {

bool writeWav(const std::string&, const std::vector<float>&, int) { return false; }
bool writeMp3(const std::string&, const std::vector<float>&, int) { return false; }

}  // namespace resgen
