#pragma once

#include "tools/sampleserver/SampleData.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace sampleserver {

// The sample game server: the sample data set served over HTTP on the loopback address only,
// under the API base path "/api/v1/". Runs on threads of its own until stop() or destruction.
class SampleServer {
public:
    static constexpr const char* kHost = "127.0.0.1";
    static constexpr const char* kApiBase = "/api/v1/";

    SampleServer();
    ~SampleServer();
    SampleServer(const SampleServer&) = delete;
    SampleServer& operator=(const SampleServer&) = delete;

    // Loads the data set and listens on 127.0.0.1:port (0 picks a free port).
    // On failure returns false with a line in `error`; nothing is left running.
    bool start(const SampleOptions& options, int port, std::string& error);
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/api/v1/", what the client takes as its API base URL.
    std::string apiBaseUrl() const;

    // One line per request (method, path, status); bodies are never passed on.
    void setRequestLogger(std::function<void(const std::string&)> logger);

private:
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    SampleData data_;
    std::function<void(const std::string&)> logger_;
    int port_ = 0;
};

}  // namespace sampleserver
