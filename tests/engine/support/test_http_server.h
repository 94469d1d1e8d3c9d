#pragma once
// A small HTTP server on 127.0.0.1 for the HTTP client's tests, started and stopped by the
// test. Each connection gets its own thread; the path picks the answer:
//   /status/N           status N with the body "status N"
//   /bytes/N            200 with N bytes of 'x' and a Content-Length
//   /stream/N           200 with N bytes of 'x', no Content-Length (ends by closing)
//   /delay/MS           200 with the body "late" after MS milliseconds
//   /stall              reads the request and never answers (until the server stops)
//   /sysdate.php        the status and body set by setSysdate (a world-time answer; 200 at first)
//   anything else       404
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace http_test {

class TestHttpServer {
public:
    // Listens on a free port of 127.0.0.1; port() is 0 when that failed.
    TestHttpServer();
    // Closes every connection and waits for the threads.
    ~TestHttpServer();

    // The listening port.
    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    // Requests read so far (their paths, in arrival order).
    std::vector<std::string> paths() const;

    // The body /sysdate.php answers with, and its status.
    void setSysdate(const std::string& body, int status = 200);

    // A port on 127.0.0.1 where nothing listens (bound, then closed).
    static int unusedPort();

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<int> connections_;
    std::string sysdate_ = "2026-06-15 12:00:00";
    int sysdateStatus_ = 200;
    std::vector<std::string> paths_;
};

} // namespace http_test
