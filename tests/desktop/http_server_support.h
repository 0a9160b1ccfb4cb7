// A tiny HTTP/1.1 server for the web-request tests: listens on 127.0.0.1 on a port the
// system picks, answers each path from a table (unknown paths get 404), one thread per
// connection. A reply may wait before answering, to play a slow server.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace desktop_test {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    double delaySeconds = 0;  // wait this long (or until the server stops) before answering
};

class TestHttpServer {
public:
    explicit TestHttpServer(std::map<std::string, Reply> routes);
    ~TestHttpServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Paths asked for so far, in order.
    std::vector<std::string> requested() const;

private:
    void acceptLoop();
    void serve(int client);

    std::map<std::string, Reply> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<std::string> requested_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int unusedPort();

}  // namespace desktop_test
