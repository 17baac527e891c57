// How large the reliability tests run. In ./dev test they run a short form
// (seconds); ./dev reliability sets ZVP_CAMPAIGN=1 for the full campaign.
// Each test prints its figures as "figure NAME: VALUE" lines, which the
// campaign collects for its summary.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zvp::testing {

inline bool isCampaign() {
    const char* value = std::getenv("ZVP_CAMPAIGN");
    return value && std::string(value) == "1";
}

// shortForm in ./dev test, campaign under ./dev reliability.
inline int campaignSize(int shortForm, int campaign) { return isCampaign() ? campaign : shortForm; }

inline void reportFigure(const std::string& name, const std::string& value) {
    std::printf("figure %s: %s\n", name.c_str(), value.c_str());
    std::fflush(stdout);
}

}  // namespace zvp::testing
