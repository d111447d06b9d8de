/*
 * Runs HTTP GETs on one worker thread, many at a time, over libcurl's multi interface. Get puts a
 * transfer in queued_ under mutex_ and wakes the worker, which takes the whole queue, sets each
 * transfer up with Prepare, drives them together and closes each with Finish. Caller and worker
 * share the transfer; the release store of `finished`, paired with the acquire load in Done, is
 * what publishes its result. The library is loaded for the first queued request, so Wake uses the
 * condition variable until then and curl's own wakeup afterwards. Shutdown has to join the worker
 * before it frees the multi handle.
 */
#include "platform/WebClient.h"

// the library is loaded at run time (dlopen): its functions are called through pointers, so the
// header's type-checking wrappers are off
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace KQ::Platform {

namespace detail {

/// One request as the worker sees it. `finished` is set last, after `result` is whole.
struct WebTransfer {
    std::string url;
    WebRequestOptions options;
    std::filesystem::path partFile;  // the temporary file when the body goes to a file
    std::FILE* file = nullptr;
    // Null until Prepare makes it and again after Finish; a request can end without ever having
    // had one, so the ending code tests it.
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

// The web library's functions, loaded once by the first worker that needs them.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    std::string error;  // why it is not available (empty: ready)
};

// The first caller loads the library and concurrent callers wait for it, so the table can be read
// without a lock afterwards. A failed load is not tried again: its error stays for the rest of the
// run.
const CurlApi& Api() {
    static CurlApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);  // never closed
        if (!lib) {
            // dlerror may return null, which a std::string must not be built from.
            const char* why = dlerror();
            api.error = why ? why : "libcurl.so.4 cannot be loaded";
            return;
        }
        bool whole = true;
        auto take = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            whole = whole && fn;
        };
        take(api.global_init, "curl_global_init");
        take(api.easy_init, "curl_easy_init");
        take(api.easy_setopt, "curl_easy_setopt");
        take(api.easy_getinfo, "curl_easy_getinfo");
        take(api.easy_strerror, "curl_easy_strerror");
        take(api.easy_cleanup, "curl_easy_cleanup");
        take(api.multi_init, "curl_multi_init");
        take(api.multi_add_handle, "curl_multi_add_handle");
        take(api.multi_remove_handle, "curl_multi_remove_handle");
        take(api.multi_perform, "curl_multi_perform");
        take(api.multi_info_read, "curl_multi_info_read");
        take(api.multi_poll, "curl_multi_poll");
        take(api.multi_wakeup, "curl_multi_wakeup");
        take(api.multi_cleanup, "curl_multi_cleanup");
        if (!whole)
            api.error = "libcurl.so.4 lacks a function the game needs (a libcurl of 7.68 or later is needed)";
        else if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            api.error = "libcurl.so.4 does not start";
    });
    return api;
}

bool IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Curl's write callback, run on the worker inside multi_perform. Any return other than n makes
// curl abort the transfer. The cap is tested before the chunk is stored: with maxBytes 1000 and
// 900 received, a chunk of 100 is taken and one of 101 is refused whole.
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

// Rounds to whole milliseconds: 2.5 gives 2500. Zero, negative and NaN input (NaN fails the
// comparison) gives 1, because curl reads 0 as its default, not as an immediate deadline. The
// one-hour ceiling keeps the cast within a long.
long Millis(double seconds) {
    if (!(seconds > 0)) return 1;
    return static_cast<long>(std::min(seconds, 3600.0) * 1000.0 + 0.5);
}

/// Sets the request up; false with the reason in the result when it cannot start.
bool Prepare(WebTransfer& t) {
    // On a false return nothing is undone here: Work then calls Finish, which closes and removes a
    // file already opened.
    if (!IsHttpUrl(t.url)) {
        t.result.error = "not an http or https address";
        return false;
    }
    if (!t.options.toFile.empty()) {
        // Shared by the whole process, so two downloads to the same target write to different
        // files, such as "a.bin.part1" and "a.bin.part2". Staying in the target's directory lets
        // the final rename be a plain move.
        static std::atomic<unsigned> counter{0};
        t.partFile = t.options.toFile;
        t.partFile += ".part" + std::to_string(++counter);
        t.file = std::fopen(t.partFile.c_str(), "wb");
        if (!t.file) {
            t.result.error = "cannot write " + t.partFile.string();
            return false;
        }
    }
    t.easy = Api().easy_init();
    if (!t.easy) {
        t.result.error = "cannot make a request";
        return false;
    }
    CURL* e = t.easy;
    Api().easy_setopt(e, CURLOPT_URL, t.url.c_str());
    Api().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Api().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Api().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Api().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    Api().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(t.options.connectTimeoutSeconds));
    Api().easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(t.options.totalTimeoutSeconds));
    // Keeps curl from using signals for its time-outs, which is unsuitable in a program with
    // several threads.
    Api().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Api().easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    // Stops a body whose announced length is over the cap before it is read; OnBody catches one
    // that announces no length.
    Api().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBytes));
    Api().easy_setopt(e, CURLOPT_USERAGENT, "Blockyard");
    Api().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    // Curl keeps this raw address, so the transfer must outlive the easy handle. The worker's
    // `active` list holds it even when the caller drops its WebRequest.
    Api().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    Api().easy_setopt(e, CURLOPT_PRIVATE, &t);
    return true;
}

/// Ends a request: closes its file, moves a whole body into place, marks it finished.
void Finish(WebTransfer& t, bool transferred, CURLcode code) {
    if (t.easy) {
        long status = 0;
        Api().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.result.status = status;
    }
    if (t.file) {
        // Closing flushes the last buffered bytes, so a full disk may show only here. It therefore
        // comes before writeFailed is judged and before the rename.
        if (std::fclose(t.file) != 0) t.writeFailed = true;
        t.file = nullptr;
    }
    WebResult& r = t.result;
    if (transferred) {
        // The flags go before `code`: when OnBody refuses a chunk, curl reports only a general
        // write error, which would hide the real reason.
        if (t.tooLarge) {
            r.error = "larger than " + std::to_string(t.options.maxBytes) + " bytes";
        } else if (t.writeFailed) {
            r.error = "cannot write " + t.partFile.string();
        } else if (code != CURLE_OK) {
            r.error = Api().easy_strerror(code);
            // FAILONERROR turns a status of 400 or above into a curl error, so a 404 ends here
            // with " (status 404)" added; the next branch gets the other non-2xx answers, such as
            // 304.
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
            // Replaces an existing target in one step. The error_code form matters on this thread,
            // where an escaping exception would end the program.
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
        Api().easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    // Has to stay the last access to the result: from here the game thread may move it out in
    // Done.
    t.finished.store(true, std::memory_order_release);
}

}  // namespace

bool WebRequest::Done() {
    if (done_) return true;
    // The first poll that sees the flag moves the result over and lets go of the transfer; later
    // polls return early on done_.
    if (!transfer_ || !transfer_->finished.load(std::memory_order_acquire)) return false;
    result_ = std::move(transfer_->result);
    transfer_.reset();
    done_ = true;
    return true;
}

WebClient::WebClient() {
    worker_ = std::thread([this] { Work(); });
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
        // Drops entries whose transfer is gone, so the list does not grow with every request made.
        std::erase_if(all_, [](const auto& w) { return w.expired(); });
        all_.push_back(t);
        // Tested under the lock that Work holds while it sets state_ and empties the queue, so no
        // request can enter a queue that nobody will read again.
        if (stop_ || state_ == 2) {
            t->result.error = stop_ ? "the web client has stopped" : "no web client: " + Api().error;
            t->finished = true;
            return request;
        }
        queued_.push_back(t);
    }
    Wake();
    return request;
}

// Counts transfers the worker has not marked finished, so one that only waits for its Done call is
// no longer counted.
int WebClient::Running() const {
    std::lock_guard<std::mutex> g(mutex_);
    int n = 0;
    for (const auto& w : all_)
        if (auto t = w.lock(); t && !t->finished.load(std::memory_order_acquire)) ++n;
    return n;
}

void WebClient::Wake() {
    // (before the worker is ready, it finds what was queued when it starts)
    if (void* multi = multi_.load())
        Api().multi_wakeup(static_cast<CURLM*>(multi));
    else
        firstRequest_.notify_all();
}

void WebClient::Shutdown() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        stop_ = true;
    }
    // Without this an idle worker would sleep on in its wait and the join would hang or be late.
    Wake();
    if (worker_.joinable()) worker_.join();
    // The exchange leaves null behind, so a second call, such as the destructor's after an
    // explicit Shutdown, frees nothing twice.
    if (void* multi = multi_.exchange(nullptr)) Api().multi_cleanup(static_cast<CURLM*>(multi));
}

void WebClient::Work() {
    {
        // the library is loaded only for a request (a run that makes none never loads it)
        std::unique_lock<std::mutex> g(mutex_);
        firstRequest_.wait(g, [this] { return stop_ || !queued_.empty(); });
        if (stop_) {
            for (auto& t : queued_) {
                t->result.error = "cancelled";
                // With `transferred` false, Finish keeps the error set above and only cleans up.
                Finish(*t, false, CURLE_OK);
            }
            queued_.clear();
            state_ = 2;
            return;
        }
    }
    // Done without the mutex, because loading can take a while and Get and Running on the game
    // thread need that lock.
    const CurlApi& api = Api();
    CURLM* multi = api.error.empty() ? api.multi_init() : nullptr;
    {
        std::lock_guard<std::mutex> g(mutex_);
        state_ = multi ? 1 : 2;
        if (!multi) {
            // what waits fails now; what comes later fails at once (Get)
            for (auto& t : queued_) {
                t->result.error = "no web client: " + (api.error.empty() ? "cannot start" : api.error);
                Finish(*t, false, CURLE_OK);
            }
            queued_.clear();
            return;
        }
        multi_ = multi;
    }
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
                // A handle must leave the multi handle before Finish cleans it up. Fresh transfers
                // were never prepared and have none.
                if (t->easy) Api().multi_remove_handle(multi, t->easy);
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
            Api().multi_add_handle(multi, t->easy);
            active.push_back(t);
        }
        int running = 0;
        Api().multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = Api().multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and code are copied out first, because the message is no longer valid once
            // the handle is removed.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it =
                std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
            Api().multi_remove_handle(multi, easy);
            if (it == active.end()) continue;
            Finish(**it, true, code);
            active.erase(it);
        }
        // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent
        // before the call still ends it at once, so a request queued since the swap is not left
        // waiting.
        Api().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace KQ::Platform
