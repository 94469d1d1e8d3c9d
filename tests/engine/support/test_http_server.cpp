/*
 * Serves canned HTTP answers over loopback sockets. An acceptor thread takes connections and gives
 * each one a worker thread, which reads the request head, records its path and picks an answer
 * from that path. One mutex guards the connection list, the recorded paths and the sysdate answer
 * that these threads share with the test, and an atomic flag tells the loops to end. Shutdown
 * needs its order: acceptor first, then the connections, then the workers, then the listening
 * socket.
 */
#include "engine/support/test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace http_test {
namespace {

// Binds to port 0, so the kernel picks a free port, and reads the choice back with getsockname.
// The socket isn't listening yet. On failure it returns -1 and leaves *port as it was; on success
// the caller owns the descriptor.
int listenOn127(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// Waits up to 20 ms for `fd` to become readable.
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // A time-out and an error both count as not readable. A peer that has closed counts as
    // readable, and recv then returns 0. The short wait lets the calling loops look at stopping_
    // again.
    return ::poll(&p, 1, 20) > 0;
}

bool sendAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        // send may take only part of the data, hence the offset. MSG_NOSIGNAL makes a closed peer
        // an error return; without it SIGPIPE could end the test process.
        ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

// Without a length the client can tell the end of the body only by the close, which serve does
// after sending.
std::string answer(int status, const std::string& body, bool withLength) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Test") + "\r\n";
    if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head + body;
}

// On a match, *number is what follows the prefix: "/status/404" gives 404, and no digits give 0.
// Without a match it stays unchanged.
bool startsWith(const std::string& s, const char* prefix, long* number) {
    std::string p = prefix;
    if (s.compare(0, p.size(), p) != 0) return false;
    *number = std::strtol(s.c_str() + p.size(), nullptr, 10);
    return true;
}

} // namespace

TestHttpServer::TestHttpServer() {
    listenFd_ = listenOn127(&port_);
    if (listenFd_ < 0 || ::listen(listenFd_, 16) != 0) {
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        port_ = 0;
        return;
    }
    // Started last, when the port and the listening socket are set; after a failure there is no
    // thread to join.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    {
        // The lock must end before the joins below, because each worker takes it to remove its own
        // connection.
        std::lock_guard<std::mutex> lock(mutex_);
        // Only shut down here, which wakes a worker blocked in send; the worker still closes the
        // descriptor itself.
        for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : workers_) t.join();  // the acceptor has stopped: no thread is added now
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::setSysdate(const std::string& body, int status) {
    // Body and status change under one lock, so a worker never sends the new body with the old
    // status.
    std::lock_guard<std::mutex> lock(mutex_);
    sysdate_ = body;
    sysdateStatus_ = status;
}

std::vector<std::string> TestHttpServer::paths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
}

int TestHttpServer::unusedPort() {
    int port = 0;
    int fd = listenOn127(&port);
    if (fd >= 0) ::close(fd);
    return port;
}

void TestHttpServer::acceptLoop() {
    while (!stopping_) {
        if (!readable(listenFd_)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Listed before its worker starts, since serve relies on finding the descriptor when it
        // erases it.
        connections_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestHttpServer::serve(int fd) {
    std::string request;
    char buf[2048];
    while (!stopping_ && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!readable(fd)) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    std::string path;
    size_t sp = request.find(' ');
    // Takes what lies between the first two spaces: in "GET /bytes/5 HTTP/1.1" they are at 3 and
    // 12, so 8 characters from 4 give "/bytes/5". Without a second space the rest of the text is
    // taken.
    if (sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before any answer goes out, so a client that has its answer finds its path in
        // paths().
        paths_.push_back(path);
    }

    long n = 0;
    if (stopping_ || path.empty()) {
    } else if (path == "/sysdate.php") {
        std::string body;
        int status;
        {
            // Copied out so that the mutex isn't held during a send that may block.
            std::lock_guard<std::mutex> lock(mutex_);
            body = sysdate_;
            status = sysdateStatus_;
        }
        sendAll(fd, answer(status, body, true));
    } else if (path == "/stall") {
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else if (startsWith(path, "/delay/", &n)) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(n);
        // Sleeps in short slices so that stopping the server cuts a long delay short.
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sendAll(fd, answer(200, "late", true));
    } else if (startsWith(path, "/status/", &n)) {
        sendAll(fd, answer(static_cast<int>(n), "status " + std::to_string(n), true));
    } else if (startsWith(path, "/bytes/", &n)) {
        sendAll(fd, answer(200, std::string(static_cast<size_t>(n), 'x'), true));
    } else if (startsWith(path, "/stream/", &n)) {
        sendAll(fd, answer(200, std::string(static_cast<size_t>(n), 'x'), false));
    } else {
        sendAll(fd, answer(404, "not found", true));
    }

    std::lock_guard<std::mutex> lock(mutex_);
    // Removed before the close and under the same lock: a closed descriptor's number can be reused
    // at once, and the destructor would then shut down something else.
    connections_.erase(std::find(connections_.begin(), connections_.end(), fd));
    ::close(fd);
}

} // namespace http_test
