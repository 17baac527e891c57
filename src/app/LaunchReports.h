// The launch reports' machinery: each report runs on a thread of its own and
// is sent until one reply counts as delivered, which an empty marker file in
// the Documents folder then records. The file is written by temp-file-and-
// rename only after such a reply, so a failed request, a quit or a crash
// always means "try again at the next launch", never "delivered".
//
// Thread contract: construct, start() and the destructor on the main thread;
// deliverOnce() on a report thread (several at once). The destructor aborts
// a request under way and joins every thread, so quitting never waits for
// the network. libcurl's set-up (HttpLibrary) must outlive this object.
#pragma once

#include "platform/services/HttpClient.h"

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zvp {

class LaunchReports {
public:
    enum class Outcome {
        AlreadyDelivered,  // the marker was there: nothing sent
        Delivered,         // the reply counted; the marker is written
        NotDelivered,      // no reply, an error, another status or an empty body
    };

    // documents: where the markers live. secrets: values no trace or log line may show.
    LaunchReports(std::filesystem::path documents, std::vector<std::string> secrets);
    ~LaunchReports();
    LaunchReports(const LaunchReports&) = delete;
    LaunchReports& operator=(const LaunchReports&) = delete;

    // Runs report on a new thread of its own.
    void start(std::function<void()> report);

    // Sends a GET to url unless the marker exists, and writes the marker when
    // the reply is a delivery: no error, status 200 and a body that is not empty.
    Outcome deliverOnce(const std::string& markerName, const std::string& url);

    // Whether the marker of a delivered report exists.
    bool delivered(const std::string& markerName) const;

    // Ends a request under way and joins every report thread (quit).
    void stop();

private:
    std::filesystem::path documents_;
    HttpClient http_;
    std::vector<std::thread> threads_;
};

}  // namespace zvp
