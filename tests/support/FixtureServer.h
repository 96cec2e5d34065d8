#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

namespace engine {
class HttpClient;
}
namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// A loopback HTTP server for tests: scripted replies per method and path, every request recorded.
// Listening on 127.0.0.1 (a free port) when the constructor returns.
class FixtureServer {
public:
    enum class Fault {
        None,
        Drop,        // closes the connection without sending a byte
        CutMidBody,  // announces the whole body, sends half of it, closes
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        Fault fault = Fault::None;
        bool hold = false;          // waits for release()
        double delaySeconds = 0.0;  // waits until the manual clock has moved this far (see pump())
    };
    struct Request {
        std::string method;
        std::string path;
        std::string query;  // raw, without "?"
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::shared_ptr<const rapidjson::Document> json;  // null unless the body is JSON

        bool hasHeader(const std::string& name) const;
        std::string header(const std::string& name) const;  // first one, any case; "" when absent
    };

    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // "http://127.0.0.1:PORT/"
    std::string baseUrl() const;
    int port() const { return port_; }

    // Replies are used in turn, the last one repeating; unscripted routes answer 404.
    void route(const std::string& method, const std::string& path, std::vector<Reply> replies);
    void route(const std::string& method, const std::string& path, Reply reply);

    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    void clearRequests();

    // Replies waiting for release() or for the clock.
    std::size_t heldCount() const;
    void release(const std::string& method, const std::string& path);
    void releaseAll();
    // Main thread, before each step: dates delayed replies that arrived since the last call at
    // the clock's now, and lets go those whose time has come. Returns how many it let go.
    std::size_t pump();

    // Closes the listening socket: new connections are refused from now on.
    void stopListening();

    // Waits, bounded in real time, until no transfer of `client` can move on without the test.
    bool waitForClient(engine::HttpClient* client, double maxSeconds);

private:
    struct Held {
        std::string method;
        std::string path;
        bool byRelease = false;
        double delay = 0.0;
        double due = -1.0;  // set by pump()
        bool released = false;
    };

    void handle(const httplib::Request& req, httplib::Response& res);
    void notifyHoldChanged();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable heldCv_;
    std::map<std::string, std::vector<Reply>> routes_;
    std::vector<Request> requests_;
    std::list<Held> held_;
    bool stopping_ = false;
    std::mutex waiterMutex_;  // taken before the client's lock, never while holding mutex_
    engine::HttpClient* waiter_ = nullptr;
};
