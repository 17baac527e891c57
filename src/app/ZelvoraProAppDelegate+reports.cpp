// The delegate's launch reports: the install report, the app-open report and
// the advertising network's connect client, started at launch.
//
// Index of this file
//   [SECTION] Starting          startLaunchReports, reportSecrets
//   [SECTION] The two reports   reportAppInstalledToAppReedem, reportAppOpenToAdMob
//   [SECTION] Digests           hashedISU, hashedUUIDandAppSecret
#include "app/ZelvoraProAppDelegate.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ProgramVersion.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/AdNetworkClient.h"
#include "platform/services/Digest.h"
#include "platform/services/PercentEncoding.h"

namespace zvp {

namespace {
// Each report hands deliverOnce a marker of its own, which keeps the two apart.
constexpr const char* kInstallMarker = "appredeem_app_installed";
constexpr const char* kOpenMarker = "admob_app_open";
}  // namespace

// ============================================================================
// [SECTION] Starting
// ============================================================================

void ZelvoraProAppDelegate::startLaunchReports() {
    // Both tasks reach the delegate through this, so reports_ has to be stopped before the members
    // they use are gone; the destructor does that first.
    reports_.start([this] { reportAppInstalledToAppReedem(); });
    reports_.start([this] { reportAppOpenToAdMob(); });

    const PromotionSettings& p = promotion_;
    // The connect client is optional: no base address means no client and no message, while a base
    // without its id or secret is logged as an incomplete configuration.
    if (!p.adNetworkBase) return;
    if (p.adNetworkAppId.empty() || p.adNetworkSecret.empty()) {
        consoleLog("ad network: ad_network_app_id and ad_network_secret are needed; not connecting");
        return;
    }
    if (deviceIdentifier_.empty()) return;
    // The client is kept in a member so that it outlives this call; the destructor releases it.
    adNetwork_ = std::make_unique<AdNetworkClient>(*p.adNetworkBase,
                                                   AdNetworkIdentity{p.adNetworkAppId, p.adNetworkSecret, kProgramVersion});
    adNetwork_->connect(deviceIdentifier_, services_.loop.clock().wallSeconds());
}

// The constructor calls this while initialising reports_, so promotion_ and deviceIdentifier_ must
// be declared before reports_ in the class: members are initialised in the order of their
// declaration.
std::vector<std::string> ZelvoraProAppDelegate::reportSecrets() const {
    if (!promotion_.installReportBase) return {};  // no digest to hide, and none computed
    return {promotion_.installReportSecret, hashedUUIDandAppSecret()};
}

// ============================================================================
// [SECTION] The two reports
// ============================================================================

void ZelvoraProAppDelegate::reportAppInstalledToAppReedem() {
    const PromotionSettings& p = promotion_;
    // No base or no device identifier skips the report silently; only missing configuration beside
    // a base is logged.
    if (!p.installReportBase || deviceIdentifier_.empty()) return;
    if (p.storeAppId.empty() || p.installReportSecret.empty()) {
        consoleLog("report: store_app_id and install_report_secret are needed for the install report; not sent");
        return;
    }
    // Each value is encoded by itself, so that a "&" or "=" inside one cannot break up the query.
    reports_.deliverOnce(kInstallMarker, *p.installReportBase + "/redeem.php?uuid=" + percentEncoded(deviceIdentifier_) +
                                             "&appid=" + percentEncoded(p.storeAppId) +
                                             "&k=" + percentEncoded(hashedUUIDandAppSecret()));
}

void ZelvoraProAppDelegate::reportAppOpenToAdMob() {
    const PromotionSettings& p = promotion_;
    if (!p.openReportBase) return;
    // Without an identifier there is no digest, and the report is dropped before the app id is
    // looked at, hence without a log line.
    const std::optional<std::string> isu = hashedISU();
    if (!isu) return;
    if (p.storeAppId.empty()) {
        consoleLog("report: store_app_id is needed for the open report; not sent");
        return;
    }
    const LaunchReports::Outcome outcome = reports_.deliverOnce(
        kOpenMarker, *p.openReportBase + "/f0?isu=" + percentEncoded(*isu) + "&md5=1&app_id=" + percentEncoded(p.storeAppId));
    // Two separate tests, so that an outcome other than these two logs nothing.
    if (outcome == LaunchReports::Outcome::Delivered) consoleLog("got GOOD response from admob");
    if (outcome == LaunchReports::Outcome::NotDelivered) consoleLog("got BAD response from admob");
}

// ============================================================================
// [SECTION] Digests
// ============================================================================

std::optional<std::string> ZelvoraProAppDelegate::hashedISU() const {
    if (deviceIdentifier_.empty()) return std::nullopt;
    return md5Hex(deviceIdentifier_, HexCase::Upper);
}

// The identifier comes first and the secret follows with nothing between; a change of order or
// letter case changes the text sent as "k". reportSecrets lists the same digest, so both must keep
// getting it from here.
std::string ZelvoraProAppDelegate::hashedUUIDandAppSecret() const {
    return md5Hex(deviceIdentifier_ + promotion_.installReportSecret, HexCase::Upper);
}

}  // namespace zvp
