#pragma once
// Web GET requests for the game, on a worker thread of their own (libcurl). The game thread
// starts a request and polls it once a frame; the result is handed over when the game thread
// polls, so the game never waits for the network. Only http and https are spoken (redirects
// included); every request has a connect and a total time-out and a size cap enforced while the
// body arrives; an answer that is not 2xx, or has an empty body, is a failure. Requests still
// running when the client goes are cancelled and the worker is joined.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KQ::Platform {

struct WebRequestOptions {
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 20;
    /// The largest body taken; a longer one fails as soon as it passes the cap.
    uint64_t maxBytes = 1 << 20;
    /// Empty: the body is kept in memory. Else the body goes to a temporary file beside this
    /// path, which is renamed to it only once the whole body has arrived (never a torn file).
    std::filesystem::path toFile;
};

struct WebResult {
    bool ok = false;
    long status = 0;    // the HTTP status, 0 when there was no answer
    std::string body;   // the body when it was kept in memory
    std::string error;  // why it failed, one line
};

namespace detail {
struct WebTransfer;
}

/// One request. Done() and Result() are for the game thread only.
class WebRequest {
  public:
    /// True once the result has been handed over (checks the worker's state when not yet).
    bool Done();
    /// The result; meaningful once Done().
    const WebResult& Result() const { return result_; }
    const std::string& Url() const { return url_; }

  private:
    friend class WebClient;
    std::string url_;
    std::shared_ptr<detail::WebTransfer> transfer_;
    bool done_ = false;
    WebResult result_;
};

class WebClient {
  public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// Starts a GET request of `url` (a url that is not http or https fails at once).
    std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options);
    /// Requests that have not been handed over yet.
    int Running() const;
    /// Cancels every request and ends the worker; no request starts afterwards.
    void Shutdown();

  private:
    void Work();
    void Wake();

    mutable std::mutex mutex_;
    std::condition_variable firstRequest_;  // the worker waits for one before it loads the library
    std::vector<std::shared_ptr<detail::WebTransfer>> queued_;  // not given to the worker yet
    std::vector<std::weak_ptr<detail::WebTransfer>> all_;       // for Running()
    bool stop_ = false;
    /// The web library is loaded by the worker, not at the program's start (it brings some 25
    /// shared libraries): 0 while it loads, 1 ready, 2 not available.
    int state_ = 0;                      // under mutex_
    std::atomic<void*> multi_{nullptr};  // the worker's CURLM, once ready
    std::thread worker_;
};

}  // namespace KQ::Platform
