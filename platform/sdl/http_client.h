// HTTP GET with libcurl (loaded by the first request) on a few worker threads. Requests
// wait in one queue; each answer waits in a second queue until poll() hands it to its
// continuation on the calling (main) thread, so a continuation never runs inside get() and
// never on a worker. A refused connection, a time-out, a status outside 200..299, an
// answer longer than the request's limit (received no further than the limit), an address
// that is not an absolute http or https one (libcurl would guess a host from a relative
// "portal/list.json") or a missing libcurl is a network error with a reason.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"

namespace eng::desktop {

struct HttpClientOptions {
    double timeoutSeconds = 10;  // the whole request, connecting included
    int workers = 2;             // a slow server does not hold up every other request
    std::string userAgent = "escape-room";
    size_t maxBodyBytes = size_t(64) << 20;  // the longest answer of any request
};

class HttpClient {
public:
    using Done = std::function<void(HttpResponse)>;

    explicit HttpClient(HttpClientOptions options = {});
    // Stops the workers; transfers under way are cut short and unclaimed answers dropped.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `maxBytes` is this answer's limit (at most the options' maxBodyBytes).
    void get(const std::string& url, size_t maxBytes, Done done);
    void get(const std::string& url, Done done) { get(url, options_.maxBodyBytes, std::move(done)); }
    // Runs the continuations of the answers that had arrived when it was called (answers
    // to requests made by those continuations wait for the next call). Returns how many ran.
    size_t poll();
    // Requests asked for and not yet handed to their continuation.
    size_t outstanding() const;

private:
    struct Job {
        std::string url;
        size_t maxBytes = 0;
        Done done;
        HttpResponse response;
    };
    void startWorkers();
    void workerLoop();
    HttpResponse fetch(const std::string& url, size_t maxBytes);

    HttpClientOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queued_, finished_;
    size_t active_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

}  // namespace eng::desktop
