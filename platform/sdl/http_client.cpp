#include "platform/sdl/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/sdl/late_library.h"

namespace eng::desktop {

namespace {

// libcurl, opened by the first request (on a worker, so the main thread does not wait for
// it). The names are the header's own, so each call below is checked against its declaration.
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    bool ready = false;
    std::string error;
};

const Curl& curlLibrary() {
    static const Curl api = [] {
        static LateLibrary library("libcurl.so.4");
        Curl c;
        c.ready = library.bind(c.global_init, "curl_global_init") && library.bind(c.easy_init, "curl_easy_init") &&
                  library.bind(c.easy_setopt, "curl_easy_setopt") &&
                  library.bind(c.easy_perform, "curl_easy_perform") &&
                  library.bind(c.easy_getinfo, "curl_easy_getinfo") &&
                  library.bind(c.easy_cleanup, "curl_easy_cleanup") &&
                  library.bind(c.easy_strerror, "curl_easy_strerror");
        // Once, before any transfer (libcurl's global set-up is not safe to run alongside one).
        if (c.ready) c.ready = c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!c.ready) c.error = library.error().empty() ? "libcurl could not start" : library.error();
        return c;
    }();
    return api;
}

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

// "http://" or "https://" (any case) and something after it: libcurl takes anything else
// for a host name and guesses a scheme.
bool absoluteHttpAddress(const std::string& url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Lets the destructor cut a transfer short instead of waiting for its time-out.
int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {}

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

void HttpClient::get(const std::string& url, size_t maxBytes, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (workers_.empty()) startWorkers();  // no threads until the game asks for the network
        queued_.push_back({url, std::min(maxBytes, options_.maxBodyBytes), std::move(done), {}});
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
        job.response = fetch(job.url, job.maxBytes);
        lock.lock();
        --active_;
        finished_.push_back(std::move(job));
    }
}

HttpResponse HttpClient::fetch(const std::string& url, size_t maxBytes) {
    HttpResponse r;
    if (!absoluteHttpAddress(url)) {
        r.networkError = true;
        r.error = "not an absolute http or https address (" + url + ")";
        return r;
    }
    const Curl& api = curlLibrary();
    if (!api.ready) {
        r.networkError = true;
        r.error = "cannot make web requests: " + api.error;
        return r;
    }
    CURL* curl = api.easy_init();
    if (!curl) {
        r.networkError = true;
        r.error = "cannot start a web request";
        return r;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    const long timeoutMs = std::max(1L, std::lround(options_.timeoutSeconds * 1000));
    api.easy_setopt(curl, CURLOPT_URL, url.c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever this libcurl can decode
    api.easy_setopt(curl, CURLOPT_USERAGENT, options_.userAgent.c_str());
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    Body body{r.body, maxBytes};
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // A declared length over the limit ends the transfer before its body.
    api.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStop);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);

    const CURLcode rc = api.easy_perform(curl);
    long status = 0;
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api.easy_cleanup(curl);
    r.status = static_cast<int>(status);
    if (body.tooLong || rc == CURLE_FILESIZE_EXCEEDED) {
        r.networkError = true;
        r.body.clear();
        r.error = "answer longer than " + std::to_string(maxBytes) + " bytes (" + url + ")";
    } else if (rc != CURLE_OK) {
        r.networkError = true;
        r.body.clear();  // a cut-off transfer leaves half a body
        r.error = std::string(api.easy_strerror(rc)) + (errorText[0] ? std::string(": ") + errorText : "") +
                  " (" + url + ")";
    } else if (status < 200 || status > 299) {
        r.networkError = true;
        r.error = "HTTP status " + std::to_string(status) + " (" + url + ")";
    }
    return r;
}

}  // namespace eng::desktop
