/*
 * Builds a signed connect query and sends it as one GET on a background thread. connect() makes
 * the HTTP client first, then starts the thread, which borrows that client by raw pointer. The
 * destructor therefore has to end the thread before the members go.
 */
#include "platform/services/AdNetworkClient.h"

#include "platform/foundation/Log.h"
#include "platform/services/Digest.h"

namespace zvp {

namespace {

std::string unsignedQuery(const AdNetworkIdentity& identity, const std::string& deviceIdentifier,
                          long long unixSeconds) {
    return "app_id=" + percentEncoded(identity.applicationId) + "&udid=" + percentEncoded(deviceIdentifier) +
           "&version=" + percentEncoded(identity.version) + "&time=" + std::to_string(unixSeconds);
}

}  // namespace

AdNetworkClient::AdNetworkClient(std::string base, AdNetworkIdentity identity)
    : base_(std::move(base)), identity_(std::move(identity)) {}

AdNetworkClient::~AdNetworkClient() {
    // Aborting first keeps the join from waiting out a slow request; http_ is still alive while
    // the thread finishes.
    if (http_) http_->abort();
    if (request_.joinable()) request_.join();
}

std::string AdNetworkClient::connectQuery(const AdNetworkIdentity& identity, const std::string& deviceIdentifier,
                                          long long unixSeconds) {
    const std::string query = unsignedQuery(identity, deviceIdentifier, unixSeconds);
    // The signature covers the query exactly as sent, percent-encoding included, so a change to
    // the order or encoding of the fields changes it.
    return query + "&sig=" + hmacSha256Hex(identity.secretKey, query);
}

void AdNetworkClient::connect(const std::string& deviceIdentifier, double unixSeconds) {
    // http_ stays set after the request ends, so request_ is never assigned over a joinable
    // thread, which would terminate the program.
    if (http_) return;
    const std::string query = connectQuery(identity_, deviceIdentifier, static_cast<long long>(unixSeconds));
    // The signature is last, so "...&time=1700000000&sig=ab12" gives "ab12": 5 is the length of
    // "&sig=".
    const std::string signature = query.substr(query.rfind("&sig=") + 5);
    http_ = std::make_unique<HttpClient>(std::vector<std::string>{identity_.secretKey, signature});
    request_ = std::thread([http = http_.get(), url = base_ + "/connect?" + query] {
        const HttpResult reply = http->get(url);
        if (reply.aborted) return;
        if (!reply.completed || reply.status != 200)
            consoleLog("ad network: connect failed (" +
                       (reply.completed ? "status " + std::to_string(reply.status) : reply.error) + ")");
    });
}

}  // namespace zvp
