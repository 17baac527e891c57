/*
 * Sends launch reports over HTTP and remembers each delivery as an empty marker file. Work handed
 * to start() runs on its own thread and can call deliverOnce, which checks the marker, sends the
 * request and writes the marker last. stop() cuts off a transfer and joins the threads; the
 * destructor calls it, so no thread outlives the members it uses.
 */
#include "app/LaunchReports.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

#include <system_error>

namespace fs = std::filesystem;

namespace zvp {

LaunchReports::LaunchReports(fs::path documents, std::vector<std::string> secrets)
    : documents_(std::move(documents)), http_(std::move(secrets)) {}

LaunchReports::~LaunchReports() { stop(); }

void LaunchReports::start(std::function<void()> report) { threads_.emplace_back(std::move(report)); }

bool LaunchReports::delivered(const std::string& markerName) const {
    // With the error code nothing is thrown, and a marker that cannot be checked counts as not
    // delivered.
    std::error_code ec;
    return fs::exists(documents_ / markerName, ec);
}

LaunchReports::Outcome LaunchReports::deliverOnce(const std::string& markerName, const std::string& url) {
    if (delivered(markerName)) return Outcome::AlreadyDelivered;
    // Without the folder the delivery could not be recorded, and every
    // launch would send the report again.
    std::error_code ec;
    if (!fs::is_directory(documents_, ec)) {
        consoleLog("report: no folder " + documents_.string() + " for the marker " + markerName + "; not sent");
        return Outcome::NotDelivered;
    }
    const HttpResult reply = http_.get(url);
    if (!reply.completed || reply.status != 200 || reply.body.empty()) return Outcome::NotDelivered;
    std::string error;
    // Keep: a marker another copy of the program wrote meanwhile stays.
    if (!writeFileAtomically(documents_ / markerName, "", ExistingFile::Keep, &error) && !delivered(markerName)) {
        consoleLog("report: delivered, but the marker could not be written (" + error + ")");
        return Outcome::NotDelivered;
    }
    return Outcome::Delivered;
}

void LaunchReports::stop() {
    // The abort comes first, or the joins would wait for a slow reply.
    http_.abort();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
    // With the list empty, the destructor's later call has nothing to join.
    threads_.clear();
}

}  // namespace zvp
