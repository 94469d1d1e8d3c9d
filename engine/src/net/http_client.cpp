#include "engine/http_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <unordered_map>

namespace engine {

// One request on its way: what was asked, what has come back, and the transfer's own limits
// (taken when it was sent, so a later change of settings does not touch it).
struct HttpTransfer {
    HttpRequest request;
    HttpResponse response;
    std::chrono::milliseconds timeout{0};
    std::size_t maxBodyBytes = 0;
    bool bodyTooLong = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// libcurl hands the body over in pieces; refuse the piece that would pass the cap, which
// ends the transfer with a write error.
size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<HttpTransfer*>(user);
    size_t len = size * count;
    auto& body = job->response.body;
    if (body.size() + len > job->maxBodyBytes) {
        job->bodyTooLong = true;
        return 0;
    }
    body.insert(body.end(), data, data + len);
    return len;
}

// Sets up the transfer of one job; nullptr when libcurl has no handle to give.
CURL* makeTransfer(HttpTransfer* job) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    long ms = static_cast<long>(job->timeout.count());
    curl_easy_setopt(easy, CURLOPT_URL, job->request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for name look-ups
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
    // Refuses at once an answer that announces a longer body; the write callback catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, job);
    return easy;
}

// Fills in the outcome of a finished transfer.
void settle(HttpTransfer* job, CURL* easy, CURLcode result) {
    HttpResponse& r = job->response;
    long status = 0;
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.statusCode = status;
    if (job->bodyTooLong || result == CURLE_FILESIZE_EXCEEDED) {
        char text[96];
        std::snprintf(text, sizeof text, "response body is longer than the limit of %zu bytes", job->maxBodyBytes);
        r.error = text;
        r.body.clear();
    } else if (result != CURLE_OK) {
        r.error = job->errorText[0] ? job->errorText : curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
        // libcurl reports an error page as a finished transfer: the status decides.
        r.error = "HTTP status " + std::to_string(status);
    }
    r.succeeded = r.error.empty();
}

} // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient client;
    return &client;
}

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() { shutdown(); }

void HttpClient::setTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeout_ = timeout.count() > 0 ? timeout : kDefaultTimeout;
}

std::chrono::milliseconds HttpClient::timeout() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeout_;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    maxBodyBytes_ = bytes;
}

std::size_t HttpClient::maxBodyBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return maxBodyBytes_;
}

std::size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return incoming_.size() + inFlight_ + finished_.size();
}

std::size_t HttpClient::completedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_.size();
}

void HttpClient::send(HttpRequest request) {
    auto job = std::make_unique<HttpTransfer>();
    job->response.url = request.url;
    job->response.tag = request.tag;
    job->response.userData = request.userData;
    job->request = std::move(request);

    std::lock_guard<std::mutex> lock(mutex_);
    job->timeout = timeout_;
    job->maxBodyBytes = maxBodyBytes_;
    if (!wakeHandle_) {
        CURLM* multi = curl_multi_init();
        if (!multi) {
            job->response.error = "the HTTP client could not start (no libcurl multi handle)";
            finished_.push_back(std::move(job));
            return;
        }
        wakeHandle_ = multi;
        worker_ = std::thread([this] { workerLoop(); });
    }
    incoming_.push_back(std::move(job));
    curl_multi_wakeup(static_cast<CURLM*>(wakeHandle_));
}

void HttpClient::workerLoop() {
    CURLM* multi = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        multi = static_cast<CURLM*>(wakeHandle_);
    }
    std::unordered_map<CURL*, std::unique_ptr<HttpTransfer>> running;
    auto finish = [&](std::unique_ptr<HttpTransfer> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --inFlight_;
            finished_.push_back(std::move(job));
        }
        settled_.notify_all();
    };

    for (;;) {
        std::deque<std::unique_ptr<HttpTransfer>> fresh;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            fresh.swap(incoming_);
            inFlight_ += fresh.size();
        }
        for (auto& job : fresh) {
            CURL* easy = makeTransfer(job.get());
            if (!easy || curl_multi_add_handle(multi, easy) != CURLM_OK) {
                if (easy) curl_easy_cleanup(easy);
                job->response.error = "the HTTP client could not start the transfer";
                finish(std::move(job));
                continue;
            }
            running.emplace(easy, std::move(job));
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;  // read before the handle is removed
            auto it = running.find(easy);
            curl_multi_remove_handle(multi, easy);
            if (it != running.end()) {
                settle(it->second.get(), easy, result);
                finish(std::move(it->second));
                running.erase(it);
            }
            curl_easy_cleanup(easy);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Shutting down: transfers still running are abandoned. Their requests go back to the
    // game thread, which drops them in shutdown(): whatever a callback holds is released there.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [easy, job] : running) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        finished_.push_back(std::move(job));
    }
}

void HttpClient::setLockstep(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    lockstep_ = on;
}

bool HttpClient::lockstep() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lockstep_;
}

std::size_t HttpClient::dispatchCompleted() {
    std::deque<std::unique_ptr<HttpTransfer>> done;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Every transfer ends (its time-out bounds the wait); a stopped worker ends them all at once.
        if (lockstep_ && wakeHandle_)
            settled_.wait(lock, [this] { return (incoming_.empty() && inFlight_ == 0) || stopping_; });
        done.swap(finished_);
    }
    for (auto& job : done)
        if (job->request.callback) job->request.callback(job->response);
    return done.size();
}

void HttpClient::shutdown() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!wakeHandle_) return;
        stopping_ = true;
        curl_multi_wakeup(static_cast<CURLM*>(wakeHandle_));
        worker.swap(worker_);
    }
    if (worker.joinable()) worker.join();

    // Dropped requests are destroyed outside the lock: their callbacks may own anything.
    std::deque<std::unique_ptr<HttpTransfer>> unsent, undelivered;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        curl_multi_cleanup(static_cast<CURLM*>(wakeHandle_));
        wakeHandle_ = nullptr;
        stopping_ = false;
        unsent.swap(incoming_);
        undelivered.swap(finished_);
        inFlight_ = 0;
    }
}

} // namespace engine
