// The platform services the application reaches, made in main and handed to
// the delegate and the controller. Nothing here is global.
#pragma once

#include "platform/foundation/Paths.h"

namespace zvp {

class RunLoop;
class NotificationCenter;
class UserDefaults;
class Device;
class Random;
class AudioSession;
class SystemSounds;
class Config;
class UiContext;
class LocationServices;
class IdleTimer;
class RatingPrompt;
struct PromotionSettings;
class AudioOutput;
class MusicLibrary;
class DesktopNotifications;
class MailHandoff;
struct PhotoLibrary;
class UrlOpener;

struct AppServices {
    RunLoop& loop;
    NotificationCenter& notificationCenter;  // the default notification centre
    UserDefaults& defaults;                  // the shared settings store
    Device& device;                          // battery, model texts, identifier
    const AppPaths& paths;
    const Config& config;
    Random& random;
    AudioSession& audioSession;
    SystemSounds& systemSounds;
    UiContext& ui;                           // animator, alerts, modal screens of the window
    LocationServices& locationServices;      // asks whether location services are on
    IdleTimer& idleTimer;                    // keeps the display awake
    RatingPrompt& ratingPrompt;              // told of each launch: ratingPrompt.appLaunched()
    const PromotionSettings& promotion;      // report hosts, store id, secrets, ad network identity
    AudioOutput& audioOutput;                // the alarm, click and music players play here
    MusicLibrary& musicLibrary;              // the user's songs, for the song alarm
    DesktopNotifications& notifications;     // the stage-done notices on the desktop
    MailHandoff& mail;                       // a custom theme mailed to a friend
    const PhotoLibrary& photoLibrary;        // the pictures a custom theme is made of
    UrlOpener& urlOpener;                    // web and store links (headless: traced only)
};

}  // namespace zvp
