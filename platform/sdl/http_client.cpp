#include "platform/sdl/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

namespace eng::desktop {

namespace {

std::once_flag curlInit;

struct Body {
    std::string& text;
    size_t limit;
    bool tooLong = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto& body = *static_cast<Body*>(user);
    if (body.text.size() + size * count > body.limit) {
        body.tooLong = true;
        return 0;  // makes libcurl stop with a write error
    }
    body.text.append(data, size * count);
    return size * count;
}

// Lets the destructor cut a transfer short instead of waiting for its time-out.
int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
    // Not thread-safe in libcurl, so done once before any worker exists.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void HttpClient::startWorkers() {
    const int n = std::max(1, options_.workers);
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { workerLoop(); });
}

void HttpClient::get(const std::string& url, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (workers_.empty()) startWorkers();  // no threads until the game asks for the network
        queued_.push_back({url, std::move(done), {}});
    }
    wake_.notify_one();
}

size_t HttpClient::poll() {
    std::deque<Job> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    for (Job& job : ready)
        if (job.done) job.done(std::move(job.response));
    return ready.size();
}

size_t HttpClient::outstanding() const {
    std::lock_guard lock(mutex_);
    return queued_.size() + active_ + finished_.size();
}

void HttpClient::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        Job job = std::move(queued_.front());
        queued_.pop_front();
        ++active_;
        lock.unlock();
        job.response = fetch(job.url);
        lock.lock();
        --active_;
        finished_.push_back(std::move(job));
    }
}

HttpResponse HttpClient::fetch(const std::string& url) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.networkError = true;
        r.error = "cannot start a web request";
        return r;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    const long timeoutMs = std::max(1L, std::lround(options_.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever this libcurl can decode
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    Body body{r.body, options_.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    r.status = static_cast<int>(status);
    if (body.tooLong) {
        r.networkError = true;
        r.body.clear();
        r.error = "answer longer than " + std::to_string(options_.maxBodyBytes) + " bytes (" + url + ")";
    } else if (rc != CURLE_OK) {
        r.networkError = true;
        r.body.clear();  // a cut-off transfer leaves half a body
        r.error = std::string(curl_easy_strerror(rc)) + (errorText[0] ? std::string(": ") + errorText : "") +
                  " (" + url + ")";
    } else if (status < 200 || status > 299) {
        r.networkError = true;
        r.error = "HTTP status " + std::to_string(status) + " (" + url + ")";
    }
    return r;
}

}  // namespace eng::desktop
