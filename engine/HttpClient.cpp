/*
 * Runs HTTP transfers on worker threads and hands results back on the main thread. send() feeds
 * one queue worker, while sendImmediate() gives each request its own thread; both use perform()
 * for the transfer and finish() to post the result, which deliver() passes to the callback. mutex_
 * guards the queue, counters, timeouts and active transfers. inFlight_, nextId_ and gate_ are used
 * without it, so sending, delivering and shutting down belong on the main thread. shutdown() must
 * join the workers before the client goes away.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/MainQueue.h"

namespace engine {

namespace {

HttpClient* g_instance = nullptr;

void initCurlOnce() {
    static std::once_flag once;
    // Global set-up has to finish before a worker creates its first handle, so both send methods
    // call this first.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Passed to the two libcurl callbacks below; it points into the Outcome that perform() is filling.
struct Sink {
    Bytes* data;
    std::vector<std::string>* headers;
    bool overflow = false;
};

size_t writeBody(char* ptr, size_t size, size_t nmemb, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * nmemb;
    // Checked before appending, so the stored body never passes the limit; one of exactly the
    // limit is accepted.
    if (sink->data->size() + n > HttpClient::kMaxBodyBytes) {
        sink->overflow = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    sink->data->insert(sink->data->end(), ptr, ptr + n);
    return n;
}

size_t writeHeader(char* ptr, size_t size, size_t nmemb, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * nmemb;
    // libcurl does not end the header text with a zero byte, so the length must be given.
    std::string line(ptr, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // A redirect brings a new status line: keep only the final response's headers.
    if (line.compare(0, 5, "HTTP/") == 0) sink->headers->clear();
    // The blank line that closes a header block is dropped here.
    if (!line.empty()) sink->headers->push_back(std::move(line));
    return n;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

void HttpClient::destroyInstance() {
    if (!g_instance) return;
    g_instance->shutdown();
    delete g_instance;
    g_instance = nullptr;
}

// After destroyInstance() this is a second shutdown, which finds no threads or requests left.
HttpClient::~HttpClient() { shutdown(); }

void HttpClient::setTimeouts(double connectSeconds, double totalSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    connectSeconds_ = connectSeconds;
    totalSeconds_ = totalSeconds;
}

double HttpClient::getConnectTimeout() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connectSeconds_;
}

double HttpClient::getTotalTimeout() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return totalSeconds_;
}

std::size_t HttpClient::runningCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

std::size_t HttpClient::queuedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

// Copies what a worker needs, so workers never touch the request object itself. The request is
// retained in inFlight_ until deliver() or shutdown() releases it.
HttpClient::Job HttpClient::makeJob(HttpRequest* request) {
    Job job;
    job.id = nextId_++;
    job.type = request->getRequestType();
    job.url = request->getUrl();
    job.headers = request->getHeaders();
    job.body = request->getRequestData();
    job.gate = gate_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Seconds become whole milliseconds, so 2.5 gives 2500. Later setTimeouts() calls do not
        // affect this job.
        job.connectMs = std::lround(connectSeconds_ * 1000.0);
        job.totalMs = std::lround(totalSeconds_ * 1000.0);
    }
    request->retain();
    inFlight_[job.id] = request;
    return job;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    initCurlOnce();
    Job job = makeJob(request);
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
    // The worker starts with the first queued request, and again after a shutdown() that joined
    // it.
    if (!queueWorker_.joinable()) queueWorker_ = std::thread([this] { queueLoop(); });
    workCv_.notify_one();
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (!request) return;
    initCurlOnce();
    Job job = makeJob(request);
    std::list<Immediate> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = immediates_.begin(); it != immediates_.end();) {
            auto next = std::next(it);
            // done is written and read under mutex_. Finished threads are only moved aside here
            // and joined after the lock is released.
            if (*it->done) finished.splice(finished.end(), immediates_, it);
            it = next;
        }
        // Counted before the thread exists, so waitUntilQuiet() cannot miss a transfer that is
        // about to start.
        ++running_;
        auto done = std::make_shared<bool>(false);
        immediates_.push_back(Immediate{std::thread(&HttpClient::runImmediate, this, std::move(job), done), done});
    }
    for (auto& f : finished) f.thread.join();
}

// Takes one job at a time, so queued requests run in the order they were sent.
void HttpClient::queueLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is tested before sleeping too, so a job queued before this point is
            // not missed.
            workCv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            queueBusy_ = true;
            ++running_;
        }
        // Runs without the lock, so other threads can queue work or read counts during the
        // transfer.
        Outcome outcome = perform(job);
        finish(job, std::move(outcome), true);
    }
}

void HttpClient::runImmediate(Job job, std::shared_ptr<bool> done) {
    Outcome outcome = perform(job);
    finish(job, std::move(outcome), false);
    std::lock_guard<std::mutex> lock(mutex_);
    *done = true;
}

void HttpClient::finish(const Job& job, Outcome outcome, bool fromQueue) {
    if (!outcome.aborted) {
        auto shared = std::make_shared<Outcome>(std::move(outcome));
        std::shared_ptr<Gate> gate = job.gate;
        std::uint64_t id = job.id;
        // Posted before running_ drops, so whoever then sees the client quiet knows the result is
        // already in the main queue. The closure holds the gate instead of this, because the
        // client may be gone when it runs.
        MainQueue::post([gate, id, shared] {
            if (gate->client) gate->client->deliver(id, *shared);
        });
    }
    std::lock_guard<std::mutex> lock(mutex_);
    --running_;
    if (fromQueue) queueBusy_ = false;
    stateCv_.notify_all();
}

void HttpClient::deliver(std::uint64_t id, Outcome& outcome) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return;
    HttpRequest* request = it->second;
    // Erased before the callback, so a callback that calls shutdown() does not cause a second
    // release of this request.
    inFlight_.erase(it);
    HttpResponse response(request, outcome.code, std::move(outcome.data), std::move(outcome.headers),
                          std::move(outcome.error), outcome.succeeded);
    // A copy: the callback may clear or replace itself, or delete whoever sent the request.
    HttpRequest::ResponseCallback callback = request->getResponseCallback();
    if (callback) callback(this, &response);
    // Balances the retain in makeJob(). No member is used after the callback, which may have
    // destroyed the client.
    request->release();
}

// Runs on a worker thread and blocks until the transfer ends, fails or shutdown() stops it.
HttpClient::Outcome HttpClient::perform(const Job& job) {
    Outcome out;
    CURL* easy = curl_easy_init();
    if (!easy) {
        out.error = "cannot start a transfer";
        return out;
    }
    char errorText[CURL_ERROR_SIZE];
    // Cleared so that the error branch can tell whether libcurl wrote a message.
    errorText[0] = '\0';
    Sink sink{&out.data, &out.headers};

    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets are limited as well, so a server cannot send the transfer on to another
    // scheme such as file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which does not work reliably with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.totalMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &sink);

    static const char kEmpty[] = "";
    // A null body pointer would make libcurl ask a read callback for the data, so an empty body
    // needs a real pointer.
    const char* body = job.body.empty() ? kEmpty : reinterpret_cast<const char*>(job.body.data());
    switch (job.type) {
        case HttpRequest::Type::Get:
            // A GET never carries a body, whatever the request holds.
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets a body contain zero bytes. libcurl keeps the pointer without
            // copying, so job.body must outlive the transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            break;
        case HttpRequest::Type::Put:
            // POSTFIELDS alone would send a POST; this replaces the method word.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            break;
        case HttpRequest::Type::Delete:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            // Setting POSTFIELDS would add a body to the request, so it is left out when there is
            // none.
            if (!job.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            }
            break;
    }

    curl_slist* headerList = nullptr;
    for (const auto& line : job.headers) {
        // A line break would let a header value inject further headers.
        if (line.empty() || hasLineBreak(line)) continue;
        headerList = curl_slist_append(headerList, line.c_str());
    }
    if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

    // A multi handle of its own, so that shutdown() can wake the transfer and end it at once.
    CURLM* multi = curl_multi_init();
    bool aborted = false;
    // Stays in place if the multi handle cannot be made or used, which leads to the error branch
    // below.
    CURLcode result = CURLE_FAILED_INIT;
    if (multi && curl_multi_add_handle(multi, easy) == CURLM_OK) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The test and the insert share one lock: either shutdown() finds this handle and
            // wakes it, or this thread sees stopping_.
            if (stopping_) aborted = true;
            else activeMultis_.insert(multi);
        }
        while (!aborted) {
            int still = 0;
            if (curl_multi_perform(multi, &still) != CURLM_OK) break;
            if (still == 0) break;
            // Sleeps until there is network activity or a wakeup, at most a second. A wakeup sent
            // before the call still ends it at once.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) aborted = true;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Removed before the handle is freed, so shutdown() cannot wake a dead one.
            activeMultis_.erase(multi);
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            // With a multi handle the transfer's own result arrives as a message, not as a return
            // value.
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
        }
        curl_multi_remove_handle(multi, easy);
    }
    if (multi) curl_multi_cleanup(multi);

    if (aborted) {
        // finish() posts nothing for an aborted transfer, so its callback does not run.
        out.aborted = true;
    } else if (result == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        out.code = code;
        // Only 200 counts as success: a 204 or 404 still delivers its code, headers and body, but
        // with succeeded false.
        out.succeeded = code == 200;
    } else {
        out.code = -1;
        // Part of a body may have arrived before the failure; it is not passed on.
        out.data.clear();
        out.headers.clear();
        if (sink.overflow) out.error = "response body larger than 16 MiB";
        else out.error = errorText[0] ? errorText : curl_easy_strerror(result);
    }
    // Freed only now because libcurl uses the list during the transfer.
    curl_slist_free_all(headerList);
    curl_easy_cleanup(easy);
    return out;
}

void HttpClient::shutdown() {
    std::list<Immediate> immediates;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        for (void* m : activeMultis_) curl_multi_wakeup(static_cast<CURLM*>(m));
        workCv_.notify_all();
        // Taken out under the lock but joined without it: the threads need mutex_ to finish, so
        // joining while holding it would deadlock.
        immediates.swap(immediates_);
    }
    if (queueWorker_.joinable()) queueWorker_.join();
    for (auto& im : immediates) im.thread.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Reset only after the joins, since a worker that missed the flag would keep running. The
        // client can send again afterwards.
        stopping_ = false;
        queueBusy_ = false;
        running_ = 0;
        stateCv_.notify_all();
    }
    // Deliveries already posted find a closed gate and do nothing.
    gate_->client = nullptr;
    // Later jobs need an open gate of their own, while the closed one stays alive in the closures
    // that hold it.
    gate_ = std::make_shared<Gate>(Gate{this});
    // These requests get no callback, so the reference taken in makeJob() is given back here.
    for (auto& entry : inFlight_) entry.second->release();
    inFlight_.clear();
}

// Call with mutex_ held. Waiting jobs are ignored only while the worker is busy: with held 1, one
// running queue job and three waiting is quiet, but nothing running and one waiting is not,
// because that job is about to start.
bool HttpClient::quietLocked(std::size_t held) const {
    return running_ <= held && (queue_.empty() || queueBusy_);
}

bool HttpClient::waitUntilQuiet(double maxSeconds, const std::function<std::size_t()>& heldCount) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(maxSeconds));
    std::unique_lock<std::mutex> lock(mutex_);
    // heldCount runs with mutex_ locked, so it must not call methods of this client that lock it.
    // The result is false if the deadline passes first.
    return stateCv_.wait_until(lock, deadline, [&] { return quietLocked(heldCount ? heldCount() : 0); });
}

// For callers whose heldCount result has changed, which the client cannot notice itself. Taking
// the lock keeps the signal from falling between a waiter's check and its sleep.
void HttpClient::wakeWaiters() {
    std::lock_guard<std::mutex> lock(mutex_);
    stateCv_.notify_all();
}

}  // namespace engine
