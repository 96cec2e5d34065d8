#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Bytes.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace engine {

// HTTP over libcurl. Queued sends run one at a time on one worker, in order; immediate sends get
// a worker of their own. Every request gets exactly one callback, on the main thread (through
// MainQueue), in the order transfers finish, until shutdown().
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    // Main thread. The client retains the request until its callback has run.
    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);

    // Applies to transfers sent afterwards. Defaults: connect 10 s, whole transfer 30 s.
    void setTimeouts(double connectSeconds, double totalSeconds);
    double getConnectTimeout() const;
    double getTotalTimeout() const;

    // Aborts transfers in progress and forgets queued ones; none of their callbacks runs.
    // The client can be used again afterwards.
    void shutdown();

    // Transfers on a worker (started, not yet finished) and sends waiting for the queue worker.
    std::size_t runningCount() const;
    std::size_t queuedCount() const;
    // Main thread: requests sent whose callback has not run yet.
    std::size_t undeliveredCount() const { return inFlight_.size(); }

    // For the test harness: blocks, at most maxSeconds of real time, until no transfer can move
    // on without the test, that is every running transfer is one of the `heldCount()` the server
    // holds, and queued sends wait behind one of them. Returns whether that state was reached.
    // Whoever changes what heldCount() returns calls wakeWaiters() afterwards.
    bool waitUntilQuiet(double maxSeconds, const std::function<std::size_t()>& heldCount = {});
    void wakeWaiters();

    static constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;

private:
    HttpClient() = default;
    ~HttpClient();

    // Lets a posted delivery find out whether its client still stands; main thread only.
    struct Gate {
        HttpClient* client;
    };
    struct Job {
        std::uint64_t id = 0;
        HttpRequest::Type type = HttpRequest::Type::Get;
        std::string url;
        std::vector<std::string> headers;
        Bytes body;
        long connectMs = 0;
        long totalMs = 0;
        std::shared_ptr<Gate> gate;
    };
    struct Outcome {
        long code = -1;
        Bytes data;
        std::vector<std::string> headers;
        std::string error;
        bool succeeded = false;
        bool aborted = false;  // ended by shutdown(): nothing is delivered
    };
    struct Immediate {
        std::thread thread;
        std::shared_ptr<bool> done;  // guarded by mutex_
    };

    Job makeJob(HttpRequest* request);
    void queueLoop();
    void runImmediate(Job job, std::shared_ptr<bool> done);
    Outcome perform(const Job& job);
    void finish(const Job& job, Outcome outcome, bool fromQueue);
    void deliver(std::uint64_t id, Outcome& outcome);
    bool quietLocked(std::size_t held) const;

    // Main thread.
    std::unordered_map<std::uint64_t, HttpRequest*> inFlight_;
    std::uint64_t nextId_ = 1;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>(Gate{this});

    mutable std::mutex mutex_;
    std::condition_variable workCv_;   // wakes the queue worker
    std::condition_variable stateCv_;  // wakes waitUntilQuiet
    std::deque<Job> queue_;
    bool queueBusy_ = false;
    std::size_t running_ = 0;
    bool stopping_ = false;
    double connectSeconds_ = 10.0;
    double totalSeconds_ = 30.0;
    std::set<void*> activeMultis_;  // CURLM* of running transfers, woken by shutdown
    std::thread queueWorker_;
    std::list<Immediate> immediates_;
};

}  // namespace engine
