/*
 * Serves scripted HTTP replies on a loopback port and records the requests it receives. Server
 * threads run handle(), which logs the request, picks the next reply for its route and may park
 * until the test releases it or pump() finds its delay over. mutex_ guards the routes, records and
 * held list, while waiterMutex_ guards only the client to wake. The two are not held together
 * here, since a woken client calls back into heldCount().
 */
#include "tests/support/FixtureServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include <httplib.h>

#include "engine/Clock.h"
#include "engine/HttpClient.h"

namespace {

// GET and "/a" give "GET /a". The path has no query string, so "/a?x=1" uses the same route.
std::string routeKey(const std::string& method, const std::string& path) { return method + " " + path; }

// cpp-httplib offers no way to drop a connection unanswered, so find its socket by the peer's port.
void shutDownConnection(int serverPort, int peerPort) {
    // Lists this process's own open descriptors, which relies on Linux's /proc.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        int fd = std::atoi(e->d_name);
        // Skips the standard streams, and also "." and "..", which atoi turns into 0.
        if (fd <= 2) continue;
        sockaddr_in local{}, peer{};
        socklen_t len = sizeof local;
        // Files and pipes fail this call, and other address families are passed over because the
        // ports are read from a sockaddr_in.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET) continue;
        len = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
        // Both ports must match in this direction: a client in the same process owns a socket with
        // the same pair reversed. The socket is shut down but not closed, as the descriptor still
        // belongs to the HTTP library.
        if (ntohs(local.sin_port) == serverPort && ntohs(peer.sin_port) == peerPort) {
            ::shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(dir);
}

}  // namespace

bool FixtureServer::Request::hasHeader(const std::string& name) const {
    for (const auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return true;
    return false;
}

std::string FixtureServer::Request::header(const std::string& name) const {
    for (const auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
    // A missing header and an empty one look the same here; hasHeader() tells them apart.
    return "";
}

FixtureServer::FixtureServer() : server_(std::make_unique<httplib::Server>()) {
    // Writes to a connection the client has closed must not kill the test program.
    signal(SIGPIPE, SIG_IGN);
    // One handler takes every path, so route matching and the 404 are decided in handle() and
    // routes can change while the server runs.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    port_ = server_->bind_to_any_port("127.0.0.1");
    // Binding failed, so no thread is started, and the destructor's joinable() check covers that
    // case.
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket already accepts; stop() only works once the accept loop runs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

FixtureServer::~FixtureServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so a handler cannot miss it between testing its condition and going
        // to sleep. It must come before the join, because a parked handler would otherwise keep
        // the server thread from finishing.
        stopping_ = true;
    }
    heldCv_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string FixtureServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void FixtureServer::route(const std::string& method, const std::string& path, std::vector<Reply> replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the remaining replies of an existing route, so its sequence starts over.
    routes_[routeKey(method, path)] = std::move(replies);
}

void FixtureServer::route(const std::string& method, const std::string& path, Reply reply) {
    route(method, path, std::vector<Reply>{std::move(reply)});
}

std::vector<FixtureServer::Request> FixtureServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t FixtureServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

void FixtureServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

std::size_t FixtureServer::heldCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    // A released entry stays in the list until its handler wakes and erases it, so it is left out
    // of the count.
    for (const auto& h : held_)
        if (!h.released) ++n;
    return n;
}

void FixtureServer::release(const std::string& method, const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Affects only requests already parked; one that arrives later waits for its own release.
        // Delayed replies are left to pump().
        for (auto& h : held_)
            if (h.byRelease && h.method == method && h.path == path) h.released = true;
    }
    heldCv_.notify_all();
    notifyHoldChanged();
}

void FixtureServer::releaseAll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& h : held_)
            if (h.byRelease) h.released = true;
    }
    heldCv_.notify_all();
    notifyHoldChanged();
}

std::size_t FixtureServer::pump() {
    double now = engine::Clock::instance()->now();
    std::size_t released = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& h : held_) {
            if (h.byRelease || h.released) continue;
            // A negative due means no deadline yet. The delay therefore starts at the first pump()
            // that sees the entry: a delay of 2 first seen at 10 is due at 12.
            if (h.due < 0) h.due = now + h.delay;
            if (now >= h.due) {
                h.released = true;
                ++released;
            }
        }
    }
    if (released) {
        heldCv_.notify_all();
        notifyHoldChanged();
    }
    return released;
}

// Does not wake parked handlers or join the thread; the destructor does both.
void FixtureServer::stopListening() { server_->stop(); }

bool FixtureServer::waitForClient(engine::HttpClient* client, double maxSeconds) {
    {
        std::lock_guard<std::mutex> lock(waiterMutex_);
        waiter_ = client;
    }
    // waiterMutex_ is free during the wait, so notifyHoldChanged() can take it and wake this
    // client.
    bool quiet = client->waitUntilQuiet(maxSeconds, [this] { return heldCount(); });
    // Only a waiting client is woken, so a client destroyed later is never touched.
    std::lock_guard<std::mutex> lock(waiterMutex_);
    waiter_ = nullptr;
    return quiet;
}

void FixtureServer::notifyHoldChanged() {
    // Not under mutex_: the waiter reads heldCount() while it holds the client's lock.
    std::lock_guard<std::mutex> lock(waiterMutex_);
    if (waiter_) waiter_->wakeWaiters();
}

void FixtureServer::handle(const httplib::Request& req, httplib::Response& res) {
    Request rec;
    rec.method = req.method;
    rec.path = req.path;
    auto q = req.target.find('?');
    if (q != std::string::npos) rec.query = req.target.substr(q + 1);
    for (const auto& h : req.headers) rec.headers.emplace_back(h.first, h.second);
    rec.body = req.body;
    if (!req.body.empty()) {
        auto doc = std::make_shared<rapidjson::Document>();
        doc->Parse(req.body.c_str(), req.body.size());
        // A body that is not valid JSON leaves json unset, while the raw text stays in body.
        if (!doc->HasParseError()) rec.json = std::move(doc);
    }

    Reply reply;
    // List iterators survive inserts and erases of other entries, so this one is still valid after
    // the wait.
    std::list<Held>::iterator held;
    bool waits = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(rec));
        auto it = routes_.find(routeKey(req.method, req.path));
        if (it == routes_.end() || it->second.empty()) {
            reply.status = 404;
        } else {
            reply = it->second.front();
            // The last reply is kept and repeats: a route given A and B serves A, B, B and so on.
            if (it->second.size() > 1) it->second.erase(it->second.begin());
        }
        if (reply.hold || reply.delaySeconds > 0) {
            waits = true;
            // If a reply has both hold and a delay, hold decides, because pump() skips entries
            // marked for release.
            held = held_.insert(held_.end(), Held{req.method, req.path, reply.hold, reply.delaySeconds});
        }
    }
    if (waits) {
        notifyHoldChanged();
        std::unique_lock<std::mutex> lock(mutex_);
        // The released flag is tested before sleeping, so a release that comes between the insert
        // and this wait is not lost.
        heldCv_.wait(lock, [&] { return stopping_ || held->released; });
        held_.erase(held);
    }

    const char* type = "application/json";
    for (const auto& h : reply.headers) {
        // Content-Type is handed over with the body instead of being set as a header, so it is not
        // sent twice.
        if (strcasecmp(h.first.c_str(), "Content-Type") == 0) type = h.second.c_str();
        else res.set_header(h.first.c_str(), h.second);
    }
    switch (reply.fault) {
        case Fault::None:
            res.status = reply.status;
            res.set_content(reply.body, type);
            break;
        case Fault::Drop:
            // The connection is already shut when the status is set, so the client sees it end
            // without a reply.
            shutDownConnection(port_, req.remote_port);
            res.status = 500;
            break;
        case Fault::CutMidBody: {
            res.status = reply.status;
            // An empty body is replaced by 64 bytes so that there is something to cut: 64 are
            // announced and 32 are sent.
            std::string body = reply.body.empty() ? std::string(64, 'x') : reply.body;
            res.set_content_provider(body.size(), type,
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) sink.write(body.data(), body.size() / 2);
                                         return false;  // ends the connection short of the length
                                     });
            break;
        }
    }
}
