#pragma once
// The HTTP client: GET requests run on one worker thread (libcurl), and their completions
// run on the game thread, in the order the requests finished, when the frame loop calls
// dispatchCompleted(). Only http and https URLs are fetched; redirects are followed (at most
// five) to http and https only. https peers are verified against the system certificates.
//
// libcurl's process-wide set-up belongs to the game: call curl_global_init before the first
// send(), and call shutdown() before curl_global_cleanup.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpResponse;
struct HttpTransfer;  // one request on its way; defined by the client's source

// Called on the game thread with the finished request's outcome.
using HttpCallback = std::function<void(const HttpResponse&)>;

// One GET request as the game hands it over.
struct HttpRequest {
    std::string url;             // http:// or https:// address to fetch
    std::string tag;             // the caller's label, handed back in the response
    void* userData = nullptr;    // the caller's pointer, handed back untouched (never freed here)
    HttpCallback callback;       // run once by dispatchCompleted; may be empty
};

// The outcome of one request.
struct HttpResponse {
    std::string url;             // the address that was asked for
    std::string tag;             // the request's tag
    void* userData = nullptr;    // the request's user data
    bool succeeded = false;      // the transfer completed with a 2xx status
    long statusCode = 0;         // HTTP status of the last answer; 0 when none arrived
    std::vector<char> body;      // the answer's body bytes (also kept for an error status)
    std::string error;           // why it failed, empty on success
};

// The one HTTP client of the process.
class HttpClient {
public:
    // The client, created on first use; its worker starts with the first send().
    static HttpClient* getInstance();

    // Queues a GET request; the transfer starts at once on the worker. Its callback runs in a
    // later dispatchCompleted(), never inside send().
    void send(HttpRequest request);
    // Runs the callbacks of every request finished so far, in finishing order, on the calling
    // (game) thread; returns how many ran. Callbacks may send new requests.
    std::size_t dispatchCompleted();

    // Longest time one request may take, connection included (default 10 s; 0 or less
    // restores the default). Applies to requests sent afterwards.
    void setTimeout(std::chrono::milliseconds timeout);
    // The current time-out.
    std::chrono::milliseconds timeout() const;
    // Largest body accepted; a longer answer is a failed request (default 4 MiB). Applies to
    // requests sent afterwards.
    void setMaxBodyBytes(std::size_t bytes);
    // The current body cap.
    std::size_t maxBodyBytes() const;

    // Lock-step delivery (headless and recorded runs): each dispatchCompleted() first waits until
    // every request sent before it has finished, so a completion arrives on the frame after its
    // request, whatever the network's timing. Off by default (the window never waits).
    void setLockstep(bool on);
    bool lockstep() const;

    // Requests sent whose callbacks have not yet run (in flight or waiting for dispatch).
    std::size_t pendingCount() const;
    // Finished requests waiting for the next dispatchCompleted().
    std::size_t completedCount() const;

    // Stops the worker and waits for it. Requests still in flight and finished requests not
    // yet dispatched are dropped without their callbacks (their user data is the caller's to
    // free). A later send() starts a new worker.
    void shutdown();

    // Stops the worker (as shutdown()) at the end of the process.
    ~HttpClient();

    // Time-out when none is set: long enough for a slow mobile link, short enough to give up.
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
    // Body cap when none is set: far above a player picture, far below a runaway download.
    static constexpr std::size_t kDefaultMaxBodyBytes = 4u << 20;

private:
    HttpClient();  // only getInstance() makes one
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The worker: runs every transfer at once on one libcurl multi handle until shutdown.
    void workerLoop();

    mutable std::mutex mutex_;                   // guards every field below
    std::thread worker_;                         // runs workerLoop while requests can be sent
    void* wakeHandle_ = nullptr;                 // the worker's curl multi handle, for waking it
    bool stopping_ = false;                      // shutdown() asks the worker to end
    std::deque<std::unique_ptr<HttpTransfer>> incoming_;  // sent, not yet picked up by the worker
    std::deque<std::unique_ptr<HttpTransfer>> finished_;  // done, waiting for dispatchCompleted
    std::size_t inFlight_ = 0;                   // picked up by the worker, not yet finished
    bool lockstep_ = false;                      // dispatchCompleted waits for every sent request
    std::condition_variable settled_;            // signalled whenever a transfer finishes
    std::chrono::milliseconds timeout_ = kDefaultTimeout;  // for requests sent from now on
    std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;      // for requests sent from now on
};

} // namespace engine
