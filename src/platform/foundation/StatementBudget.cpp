#include "platform/foundation/StatementBudget.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

namespace zvp {

namespace {
// How often SQLite asks whether to go on, in virtual machine instructions.
// Few, because one instruction can be costly (a function over megabytes); a
// clock reading per hundred costs little beside them.
constexpr int kInstructionsPerCheck = 100;
}  // namespace

void StatementBudget::install(sqlite3* db) {
    sqlite3_progress_handler(db, kInstructionsPerCheck, &StatementBudget::onProgress, this);
    sqlite3_busy_handler(db, &StatementBudget::onBusy, this);
}

void StatementBudget::start() {
    deadline_ = Clock::now() + kWorkPerStatement;
    waited_ = std::chrono::milliseconds(0);
}

int StatementBudget::onProgress(void* budget) {
    return Clock::now() > static_cast<StatementBudget*>(budget)->deadline_ ? 1 : 0;
}

int StatementBudget::onBusy(void* budget, int tries) {
    auto* self = static_cast<StatementBudget*>(budget);
    if (self->waited_ >= self->busyTimeout_) return 0;  // SQLITE_BUSY for the caller
    // Short pauses first, as SQLite's own busy timeout does, up to 50 ms.
    const auto pause = std::min({std::chrono::milliseconds(1 << std::min(tries, 6)), std::chrono::milliseconds(50),
                                 self->busyTimeout_ - self->waited_});
    std::this_thread::sleep_for(pause);
    self->waited_ += pause;
    self->deadline_ += pause;
    return 1;
}

}  // namespace zvp
