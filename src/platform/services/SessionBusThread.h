// A thread of its own with a connection to the session bus, for a service
// whose calls must never hold up the main loop (the desktop's
// notifications, the screensaver inhibit). The first piece of work starts
// the thread; it ends by itself once its client is idle, so that an idle
// program keeps no thread and no connection waiting, and the next piece of
// work starts another. Calls made there are asynchronous with a time-out:
// the thread waits on the bus, never the loop.
//
// Thread contract: send(), sendIfRunning() and the destructor run on the
// main thread and return at once (the destructor waits a quarter of a
// second at the most). The client and the work run on the bus thread, one
// thread at a time: a new thread starts only after the last has ended.
#pragma once

#include <functional>
#include <memory>
#include <thread>

struct sd_bus;

namespace zvp {

class SessionBusThread {
public:
    // What the thread serves. Every member runs on the bus thread.
    class Client {
    public:
        virtual ~Client() = default;
        // A new connection is up (subscribe to signals here); what the
        // client kept of an earlier connection is gone with it. False: the
        // connection cannot serve and the thread ends.
        virtual bool connected(sd_bus* bus) = 0;
        // Nothing is under way and nothing is held that needs the
        // connection: the thread may end and close it. Asked after every
        // piece of work, reply and signal.
        virtual bool idle() const = 0;
        // The owner is going: say what must be said last. The thread ends
        // once idle() or after the final wait; work still queued is dropped.
        virtual void leave() {}
    };

    static constexpr double kFinalWaitSeconds = 0.25;

    using Work = std::function<void(sd_bus* bus)>;

    // The client outlives this. finalWaitSeconds bounds how long the end
    // waits for the answers to what leave() said.
    explicit SessionBusThread(Client& client, double finalWaitSeconds = kFinalWaitSeconds);
    ~SessionBusThread();                       // leave(), then the thread ends
    SessionBusThread(const SessionBusThread&) = delete;
    SessionBusThread& operator=(const SessionBusThread&) = delete;

    // Runs work on the bus thread after the work sent before, starting a
    // thread when none runs. Without a session bus nothing runs.
    void send(Work work);
    // The same, but only on a thread that runs: false when none does (the
    // connection is closed, and with it whatever it held).
    bool sendIfRunning(Work work);

private:
    class Connection;  // one thread's connection, wake-up and queue

    void start();

    Client& client_;
    double finalWaitSeconds_;
    std::unique_ptr<Connection> connection_;  // the latest thread's; it may have ended by itself
    std::thread thread_;
};

}  // namespace zvp
