#include "platform/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <system_error>

namespace KQ::Platform {

namespace detail {

/// One request as the worker sees it. `finished` is set last, after `result` is whole.
struct WebTransfer {
    std::string url;
    WebRequestOptions options;
    std::filesystem::path partFile;  // the temporary file when the body goes to a file
    std::FILE* file = nullptr;
    CURL* easy = nullptr;
    uint64_t received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    WebResult result;
    std::atomic<bool> finished{false};
};

}  // namespace detail

namespace {

using detail::WebTransfer;

void GlobalInitOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

bool IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    const size_t n = size * count;
    if (t->received + n > t->options.maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    if (t->file) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0;
        }
    } else {
        t->result.body.append(data, n);
    }
    t->received += n;
    return n;
}

long Millis(double seconds) {
    if (!(seconds > 0)) return 1;
    return static_cast<long>(std::min(seconds, 3600.0) * 1000.0 + 0.5);
}

/// Sets the request up; false with the reason in the result when it cannot start.
bool Prepare(WebTransfer& t) {
    if (!IsHttpUrl(t.url)) {
        t.result.error = "not an http or https address";
        return false;
    }
    if (!t.options.toFile.empty()) {
        static std::atomic<unsigned> counter{0};
        t.partFile = t.options.toFile;
        t.partFile += ".part" + std::to_string(++counter);
        t.file = std::fopen(t.partFile.c_str(), "wb");
        if (!t.file) {
            t.result.error = "cannot write " + t.partFile.string();
            return false;
        }
    }
    t.easy = curl_easy_init();
    if (!t.easy) {
        t.result.error = "cannot make a request";
        return false;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(t.options.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(t.options.totalTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Blockyard");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    return true;
}

/// Ends a request: closes its file, moves a whole body into place, marks it finished.
void Finish(WebTransfer& t, bool transferred, CURLcode code) {
    if (t.easy) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.result.status = status;
    }
    if (t.file) {
        if (std::fclose(t.file) != 0) t.writeFailed = true;
        t.file = nullptr;
    }
    WebResult& r = t.result;
    if (transferred) {
        if (t.tooLarge) {
            r.error = "larger than " + std::to_string(t.options.maxBytes) + " bytes";
        } else if (t.writeFailed) {
            r.error = "cannot write " + t.partFile.string();
        } else if (code != CURLE_OK) {
            r.error = curl_easy_strerror(code);
            if (r.status != 0) r.error += " (status " + std::to_string(r.status) + ")";
        } else if (r.status < 200 || r.status > 299) {
            r.error = "status " + std::to_string(r.status);
        } else if (t.received == 0) {
            r.error = "empty answer";
        } else {
            r.ok = true;
        }
    }
    if (!t.partFile.empty()) {
        std::error_code ec;
        if (r.ok) {
            std::filesystem::rename(t.partFile, t.options.toFile, ec);
            if (ec) {
                r.ok = false;
                r.error = "cannot move the file into place: " + ec.message();
            }
        }
        if (!r.ok) std::filesystem::remove(t.partFile, ec);
    }
    if (!r.ok) r.body.clear();
    if (t.easy) {
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    t.finished.store(true, std::memory_order_release);
}

}  // namespace

bool WebRequest::Done() {
    if (done_) return true;
    if (!transfer_ || !transfer_->finished.load(std::memory_order_acquire)) return false;
    result_ = std::move(transfer_->result);
    transfer_.reset();
    done_ = true;
    return true;
}

WebClient::WebClient() {
    GlobalInitOnce();
    multi_ = curl_multi_init();
    if (multi_) worker_ = std::thread([this] { Work(); });
}

WebClient::~WebClient() {
    Shutdown();
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = url;
    auto t = std::make_shared<WebTransfer>();
    t->url = url;
    t->options = options;
    request->transfer_ = t;
    {
        std::lock_guard<std::mutex> g(mutex_);
        std::erase_if(all_, [](const auto& w) { return w.expired(); });
        all_.push_back(t);
        if (stop_ || !multi_) {
            t->result.error = "the web client has stopped";
            t->finished = true;
            return request;
        }
        queued_.push_back(t);
    }
    Wake();
    return request;
}

int WebClient::Running() const {
    std::lock_guard<std::mutex> g(mutex_);
    int n = 0;
    for (const auto& w : all_)
        if (auto t = w.lock(); t && !t->finished.load(std::memory_order_acquire)) ++n;
    return n;
}

void WebClient::Wake() {
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebClient::Shutdown() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        stop_ = true;
    }
    Wake();
    if (worker_.joinable()) worker_.join();
    if (multi_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
        multi_ = nullptr;
    }
}

void WebClient::Work() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::shared_ptr<WebTransfer>> active;
    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> fresh;
        bool stopping = false;
        {
            std::lock_guard<std::mutex> g(mutex_);
            stopping = stop_;
            fresh.swap(queued_);
        }
        if (stopping) {
            for (auto& t : fresh) active.push_back(t);
            for (auto& t : active) {
                if (t->easy) curl_multi_remove_handle(multi, t->easy);
                t->result.error = "cancelled";
                Finish(*t, false, CURLE_OK);
            }
            return;
        }
        for (auto& t : fresh) {
            if (!Prepare(*t)) {
                Finish(*t, false, CURLE_OK);
                continue;
            }
            curl_multi_add_handle(multi, t->easy);
            active.push_back(t);
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it =
                std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
            curl_multi_remove_handle(multi, easy);
            if (it == active.end()) continue;
            Finish(**it, true, code);
            active.erase(it);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace KQ::Platform
