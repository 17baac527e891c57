// How far a drawn colour channel may be from the expected one: blending and
// scaling round, by a step or two out of 255. The pixel probes of the tests
// and the comparison of screenshots with their golden pictures share it.
#pragma once

namespace zvp::test {

constexpr int kChannelTolerance = 2;

}  // namespace zvp::test
