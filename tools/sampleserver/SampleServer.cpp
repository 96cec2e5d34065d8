/*
 * Serves the sample data over HTTP on kHost. start() loads the data, binds the port and runs the
 * listening loop on a separate thread; a GET or POST under kApiBase goes to data_ with that prefix
 * cut off, and other paths get a JSON 404. A non-null http_ marks the server as started, from a
 * successful bind until stop() clears it.
 */
#include "tools/sampleserver/SampleServer.h"

#include <httplib.h>

#include <chrono>

namespace sampleserver {

namespace {

// Picture uploads travel as data URLs inside the JSON body; more than this is refused.
constexpr size_t kMaxBody = 8 * 1024 * 1024;

}  // namespace

SampleServer::SampleServer() = default;

// Destroying a std::thread that is still joinable ends the process, so the loop is stopped and
// joined first.
SampleServer::~SampleServer() { stop(); }

std::string SampleServer::apiBaseUrl() const {
    return std::string("http://") + kHost + ":" + std::to_string(port_) + kApiBase;
}

void SampleServer::setRequestLogger(std::function<void(const std::string&)> logger) { logger_ = std::move(logger); }

bool SampleServer::start(const SampleOptions& options, int port, std::string& error) {
    if (http_) {
        error = "already started";
        return false;
    }
    if (port < 0 || port > 65535) {
        error = "port out of range";
        return false;
    }
    if (!data_.load(options, error)) return false;

    auto http = std::make_unique<httplib::Server>();
    http->set_payload_max_length(kMaxBody);
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        const std::string base = kApiBase;
        SampleReply reply;
        // A path shorter than the base compares unequal, so substr() never starts past its end.
        if (req.path.compare(0, base.size(), base) == 0) {
            reply = data_.handle(req.method, req.path.substr(base.size()), req.body);
        } else {
            reply = {404, "{\"code\":\"NOT_FOUND\"}"};
        }
        res.status = reply.status;
        res.set_content(reply.body, "application/json; charset=UTF-8");
    };
    http->Get(".*", serve);
    http->Post(".*", serve);
    if (logger_) {
        // The handler keeps its own copy, so a logger set after start() has no effect on the
        // running server.
        auto logger = logger_;
        http->set_logger([logger](const httplib::Request& req, const httplib::Response& res) {
            logger(req.method + " " + req.path + " " + std::to_string(res.status));
        });
    }

    // Port 0 lets the system pick a free port; both branches give -1 on failure.
    const int bound = port == 0 ? http->bind_to_any_port(kHost) : (http->bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen on " + std::string(kHost) + ":" + std::to_string(port);
        return false;
    }
    port_ = bound;
    // Needs the real port, and runs before the loop can serve a request.
    data_.setSiteRoot(std::string("http://") + kHost + ":" + std::to_string(port_) + "/");

    http_ = std::move(http);
    httplib::Server* raw = http_.get();
    thread_ = std::thread([raw] { raw->listen_after_bind(); });
    // The socket already accepts connections; wait (bounded) until the loop runs so that stop() reaches it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!http_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    if (!http_->is_running()) {
        error = "the server loop did not start";
        stop();
        return false;
    }
    return true;
}

void SampleServer::stop() {
    if (!http_) return;
    // Order matters: stop() makes the loop return, join() waits for it, and only then may the
    // object behind the thread's raw pointer go.
    http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
}

}  // namespace sampleserver
