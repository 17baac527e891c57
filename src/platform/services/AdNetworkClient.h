// The advertising network's connect client. At launch it tells the network,
// once, that this application (its id and version) runs on this device: one
// GET of <network>/connect with the application id, the device identifier,
// the version, the time and a signature, on a thread of its own. The secret
// key never leaves the program: the request carries only its HMAC-SHA-256
// over the rest of the query, which traces show masked. The program relies
// on no result; a failure is one line in the console log.
//
// Thread contract: main thread. The destructor aborts a request under way
// and joins the thread. libcurl's set-up (HttpLibrary) must outlive the client.
#pragma once

#include "platform/services/HttpClient.h"

#include <memory>
#include <string>
#include <thread>

namespace zvp {

struct AdNetworkIdentity {
    std::string applicationId;  // the application's id at the network
    std::string secretKey;      // signs the request; never sent or logged
    std::string version;        // the application's version text
};

class AdNetworkClient {
public:
    // base: the network's address, "https://host[:port]".
    AdNetworkClient(std::string base, AdNetworkIdentity identity);
    ~AdNetworkClient();
    AdNetworkClient(const AdNetworkClient&) = delete;
    AdNetworkClient& operator=(const AdNetworkClient&) = delete;

    // Starts the connect request for deviceIdentifier at unixSeconds (the
    // program's wall clock). Only the first call of a client sends anything.
    void connect(const std::string& deviceIdentifier, double unixSeconds);

    // The query of the connect request, signature last.
    static std::string connectQuery(const AdNetworkIdentity& identity, const std::string& deviceIdentifier,
                                    long long unixSeconds);

private:
    std::string base_;
    AdNetworkIdentity identity_;
    std::unique_ptr<HttpClient> http_;  // made by connect(), with the signature among its secrets
    std::thread request_;
};

}  // namespace zvp
