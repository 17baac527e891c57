// The device identifier: derived from the machine id exactly as systemd
// derives an application-specific id, and on a machine without one from an
// id of the program's own, made once in the data folder.
#include "app/DeviceIdentifier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <systemd/sd-id128.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace zvp;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, so the id files it writes, replaces or locks never
// touch those of the machine.
class DeviceIdentifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/zvp-device-id-XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the code under test reads it. An existing file is overwritten.
    void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty string.
    std::string read(const fs::path& file) {
        std::ostringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }

    fs::path folder;
    // Nothing creates this file, so passing it stands for a machine without an id.
    fs::path noMachineId() const { return folder / "no-machine-id"; }
    fs::path ownId() const { return folder / "device-id"; }
};

bool isUpperCaseUuid(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The character functions are undefined for negative values, which a plain char can hold.
        const unsigned char c = static_cast<unsigned char>(id[i]);
        // Both tests after the colon belong to the non-dash case: the character must be a hex
        // digit and must not be lower case.
        if (dash ? c != '-' : !std::isxdigit(c) || std::islower(c)) return false;
    }
    return true;
}

}  // namespace

// The expected value comes from libsystemd itself, so this compares two separate computations on
// the real machine id. It holds only while the key here equals the program's own.
TEST_F(DeviceIdentifierTest, IsTheIdSystemdDerivesForThisProgramFromTheMachineId) {
    // This program's key, as systemd takes it, and what it gives on this machine.
    const sd_id128_t key = SD_ID128_MAKE(7c, 2e, 91, 5a, d4, 0b, 4f, 63, 8a, 1f, 36, c9, e2, 75, 0d, b8);
    sd_id128_t expected;
    if (sd_id128_get_machine_app_specific(key, &expected) < 0) GTEST_SKIP() << "this machine has no machine id";
    char text[SD_ID128_UUID_STRING_MAX];
    std::string uuid = sd_id128_to_uuid_string(expected, text);
    // systemd writes the UUID in lower case, the program in upper case.
    for (char& c : uuid) c = char(std::toupper(static_cast<unsigned char>(c)));

    EXPECT_EQ(appSpecificDeviceIdentifier(kMachineIdFile, ownId()), uuid);
    EXPECT_FALSE(fs::exists(ownId())) << "a machine with a machine id needs no id of our own";
}

TEST_F(DeviceIdentifierTest, AGivenMachineIdGivesItsIdentifierWhichIsNotTheMachineId) {
    write(folder / "machine-id", "0123456789abcdef0123456789abcdef\n");
    // A fixed input and result pin the derivation even on a machine where the systemd comparison
    // is skipped.
    EXPECT_EQ(appSpecificDeviceIdentifier(folder / "machine-id", ownId()), "0F628068-0B80-4661-AC66-BA304F1DC3B8");
}

TEST_F(DeviceIdentifierTest, WithoutAMachineIdAnIdOfOurOwnIsMadeOnceKeptPrivateAndUsedAgain) {
    // The last entry has the right length but ends in g, which is no hex digit.
    const char* const machineIds[] = {nullptr, "", "uninitialized\n", "00000000000000000000000000000000\n",
                                      "0123456789abcdef0123456789abcdeg\n"};
    for (const char* machineId : machineIds) {
        SCOPED_TRACE(machineId ? machineId : "(no file)");
        // Without this, later rounds would find the id made in the first and never make one.
        fs::remove(ownId());
        const fs::path machineIdFile = machineId ? folder / "machine-id" : noMachineId();
        if (machineId) write(machineIdFile, machineId);

        const std::string first = appSpecificDeviceIdentifier(machineIdFile, ownId());
        EXPECT_TRUE(isUpperCaseUuid(first)) << first;
        const std::string kept = read(ownId());
        // 32 hex digits and a newline.
        EXPECT_EQ(kept.size(), 33u) << kept;
        // The word struct is needed because a function is also called stat.
        struct stat info {};
        ASSERT_EQ(stat(ownId().c_str(), &info), 0);
        // The mask drops the file type bits, leaving the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        EXPECT_EQ(appSpecificDeviceIdentifier(machineIdFile, ownId()), first);
        EXPECT_EQ(read(ownId()), kept) << "the id is made once";
        // Undoing the dashes and the upper case brings the identifier to the form of the kept
        // file, so an id passed on underived would compare equal.
        std::string bare;
        for (char c : first)
            if (c != '-') bare += char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(bare + "\n", kept) << "the id itself is never sent";
    }
}

TEST_F(DeviceIdentifierTest, AnOwnIdFileThatHoldsNoIdIsReplacedNotUsed) {
    // An id of our own, as a machine id would give it: the derivation is the same.
    write(folder / "machine-id", "0123456789abcdef0123456789abcdef\n");
    write(ownId(), "0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(appSpecificDeviceIdentifier(noMachineId(), ownId()), "0F628068-0B80-4661-AC66-BA304F1DC3B8");

    // The fourth entry is a valid id with one digit too many, 33 in place of 32.
    for (const char* held : {"", "\n", "not an id at all\n", "0123456789abcdef0123456789abcdef0\n",
                             "00000000000000000000000000000000\n"}) {
        SCOPED_TRACE(held);
        write(ownId(), held);
        const std::string id = appSpecificDeviceIdentifier(noMachineId(), ownId());
        EXPECT_TRUE(isUpperCaseUuid(id)) << id;
        const std::string made = read(ownId());
        ASSERT_EQ(made.size(), 33u) << made;
        EXPECT_NE(made, held);
        // Fed back as a machine id, the new file must give the same identifier, which shows that
        // the result was derived from it and not from the rejected text.
        write(folder / "machine-id", made);
        EXPECT_EQ(appSpecificDeviceIdentifier(folder / "machine-id", folder / "unused"), id)
            << "the identifier comes from the new id";
    }
}

TEST_F(DeviceIdentifierTest, NoIdentifierWhenNoIdOfOurOwnCanBeKept) {
    // A folder in the place of the id file can be neither read as an id nor replaced by a file.
    fs::create_directory(folder / "a-folder");
    EXPECT_EQ(appSpecificDeviceIdentifier(noMachineId(), folder / "a-folder"), "");
    EXPECT_TRUE(fs::is_directory(folder / "a-folder"));

    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    const fs::path readOnly = folder / "read-only";
    fs::create_directory(readOnly);
    // Read and execute without write: the folder can be entered, but no file can be made in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(appSpecificDeviceIdentifier(noMachineId(), readOnly / "device-id"), "");
    // The second call shows that the failed first one left nothing behind that would then be used.
    EXPECT_EQ(appSpecificDeviceIdentifier(noMachineId(), readOnly / "device-id"), "") << "nothing made, nothing used";
}
