// A second of work for each statement on an SQLite connection. A store
// another program made (or a damaged one) can carry a slow trigger, a view
// or a huge table; no statement on it may hold the program for long.
//
// Installed as the connection's progress handler, it interrupts a statement
// that has run for a second since it started (the statement then fails with
// SQLITE_INTERRUPT and changes nothing). Installed as its busy handler too,
// it waits for another process's lock up to the busy timeout, and that wait
// does not count against the second.
//
// Thread contract: used only under the lock that guards its connection.
#pragma once

#include <chrono>

struct sqlite3;

namespace zvp {

class StatementBudget {
public:
    static constexpr std::chrono::milliseconds kWorkPerStatement{1000};

    explicit StatementBudget(std::chrono::milliseconds busyTimeout) : busyTimeout_(busyTimeout) {}

    // Takes over db's progress and busy handlers. db must not outlive this.
    void install(sqlite3* db);
    // A statement starts (a first step, an exec, a prepare that may read the schema).
    void start();

private:
    using Clock = std::chrono::steady_clock;
    static int onProgress(void* budget);
    static int onBusy(void* budget, int tries);

    const std::chrono::milliseconds busyTimeout_;
    Clock::time_point deadline_ = Clock::now() + kWorkPerStatement;
    std::chrono::milliseconds waited_{0};  // for locks, since start()
};

}  // namespace zvp
