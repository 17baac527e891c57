/*
 * Runs argument lists through parseCommandLine and checks both outcomes: a refused list gives no
 * value and an error text, an accepted one gives the parsed fields. A small helper turns each list
 * into the argc and argv form that the parser takes. One table holds the refusals, each with a
 * piece of its message, and a single long command line covers accepted values, several of them at
 * the edge of their range.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zvp;

namespace {
// The list is taken by value, so its strings can be changed here and stay alive until the parser
// has returned.
std::optional<CommandLine> parse(std::vector<std::string> args, std::string* error) {
    // The program name takes the place of argv[0]. It has to go in before the pointers are
    // collected, since inserting moves the strings.
    args.insert(args.begin(), "zelvora-pro");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parseCommandLine(int(argv.size()), argv.data(), error);
}
}  // namespace

TEST(CommandLine, ValuesOutsideTheirMeaningAreRefusedWithAMessage) {
    const struct {
        std::vector<std::string> args;
        const char* message;  // part of the error
    } cases[] = {
        {{"--level", "1.5"}, "--level needs a fraction from 0 to 1"},
        {{"--level", "inf"}, "--level needs a fraction"},
        {{"--level", "-2"}, "--level needs a fraction"},
        {{"--sim-level", "-0.1"}, "--sim-level needs a fraction from 0 to 1"},
        {{"--scale", "200"}, "--scale needs a scale from 0.5 to 8"},
        {{"--scale", "0.1"}, "--scale needs a scale from 0.5 to 8"},
        {{"--sim-speed", "0"}, "--sim-speed needs a factor"},
        {{"--sim-speed", "-4"}, "--sim-speed needs a factor"},
        {{"--seed", "1e30"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--now", "1e300"}, "--now needs Unix seconds"},
        {{"--now", "-5"}, "--now needs Unix seconds"},
        {{"--now", "12x"}, "--now needs Unix seconds"},
        {{"--home", ""}, "--home needs a name"},
        {{"--resources", ""}, "--resources needs a name"},
        {{"--pictures", ""}, "--pictures needs a name"},
        {{"--headless", "--script", ""}, "--script needs a name"},
        {{"--battery", "sysfs:"}, "--battery sysfs:DIR needs a folder"},
        {{"--scale"}, "--scale needs a number"},
        {{"--json"}, "--json needs --status"},
        {{"--status", "--headless"}, "--status cannot go with --headless"},
        {{"--status", "--print-defaults"}, "--status cannot go with"},
        {{"--status", "--background"}, "--status cannot go with"},
        {{"--headless", "--tray", "maybe"}, "--tray: \"maybe\" is not present or absent"},
        {{"--headless", "--network", "sideways"}, "--network: \"sideways\" is not up or down"},
        {{"--tray", "absent"}, "--tray needs --headless"},
    };
    for (const auto& c : cases) {
        // The label joins the first and last argument, so the --tray row reads "--headless maybe";
        // a lone option stands by itself.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args.back() : ""));
        // A fresh string for each row keeps an earlier row's message from satisfying this one.
        std::string error;
        EXPECT_FALSE(parse(c.args, &error).has_value());
        // Only a part has to match, so a row may give just the start of a message and leave out
        // its range.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CommandLine, ValuesWithinTheirMeaningAreTaken) {
    std::string error;
    auto cl = parse({"--level", "-1", "--sim-level", "1", "--scale", "0.5", "--sim-speed", "1000000", "--seed",
                     "18446744073709551615", "--now", "253402300799", "--home", "h"},
                    &error);
    ASSERT_TRUE(cl.has_value()) << error;
    // -1 is accepted for --level although it lies outside 0 to 1, while the table above has -2
    // refused; --sim-level refuses even -0.1.
    EXPECT_EQ(cl->battery.scriptStart.level, -1.0f);
    EXPECT_EQ(cl->battery.simLevel, 1.0f);
    EXPECT_EQ(cl->scale, 0.5f);
    EXPECT_EQ(cl->battery.simSpeed, 1e6);
    // This value has no exact double, the nearest being one higher, so it only comes out right if
    // the seed is read as an integer.
    EXPECT_EQ(cl->seed, UINT64_MAX);
    EXPECT_EQ(cl->now, 253402300799.0);
}
