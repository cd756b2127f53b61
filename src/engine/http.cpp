/*
 * Fetches web addresses with size, time and content-type limits, either blocking or on one worker
 * thread per request. Both ways end in Fetch, which checks the address, runs FetchOnce for each
 * hop and checks every redirect target before following it. The asynchronous way goes through
 * HttpHub: Start registers a Job, its worker stores the result and queues the id, and Poll
 * delivers the callback on the thread that calls it. libcurl is loaded at run time, so its
 * functions are reached through the table that Curl() returns.
 */
#include "engine/http.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace {

// libcurl and the two dozen libraries it brings (TLS, Kerberos, LDAP, SSH ...) took about a
// tenth of the game's start when the program was linked with them, so it is opened on the
// first use instead: for HttpGetAsync on its worker thread, not on the game's.
struct CurlApi {
  bool ok = false;
  std::string error;  // why there is no libcurl
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_perform) easyPerform = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  decltype(&::curl_slist_append) slistAppend = nullptr;
  decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_set) urlSet = nullptr;
  decltype(&::curl_url_get) urlGet = nullptr;
  decltype(&::curl_url_cleanup) urlCleanup = nullptr;
  decltype(&::curl_free) free = nullptr;
};

// Fills the function table or gives the reason in error; the pointers may be used only when ok is
// true, since after a failure some or all of them are null.
CurlApi OpenCurl() {
  CurlApi api;
  void* library = nullptr;
  for (const char* name : {"libcurl.so.4", "libcurl.so"}) {
    library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  if (library == nullptr) {
    // dlerror tells of the latest failure, so the message is about the second name tried.
    const char* why = dlerror();
    api.error = std::string("no libcurl (") + (why != nullptr ? why : "not found") + ")";
    return api;
  }
  std::string missing;
  const auto bind = [&](auto& o_function, const char* i_name) {
    void* symbol = dlsym(library, i_name);
    // Only the first missing name is kept for the message; binding goes on regardless.
    if (symbol == nullptr && missing.empty()) missing = i_name;
    o_function = reinterpret_cast<std::remove_reference_t<decltype(o_function)>>(symbol);
  };
  bind(api.globalInit, "curl_global_init");
  bind(api.easyInit, "curl_easy_init");
  bind(api.easySetopt, "curl_easy_setopt");
  bind(api.easyPerform, "curl_easy_perform");
  bind(api.easyGetinfo, "curl_easy_getinfo");
  bind(api.easyCleanup, "curl_easy_cleanup");
  bind(api.easyStrerror, "curl_easy_strerror");
  bind(api.slistAppend, "curl_slist_append");
  bind(api.slistFreeAll, "curl_slist_free_all");
  bind(api.url, "curl_url");
  bind(api.urlSet, "curl_url_set");
  bind(api.urlGet, "curl_url_get");
  bind(api.urlCleanup, "curl_url_cleanup");
  bind(api.free, "curl_free");
  // One missing function refuses the whole library, so callers test ok once instead of each
  // pointer.
  if (!missing.empty()) {
    api.error = "libcurl without " + missing + " (too old)";
    return api;
  }
  // Here, before any other call can reach libcurl: its global set-up is not for two threads.
  if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    api.error = "libcurl could not start";
    return api;
  }
  api.ok = true;
  return api;
}

// True once opening has been tried, even if it failed: from then on HttpCheckUrl answers without
// the cost of loading. HttpHub::Start reads it.
std::atomic<bool> g_curlOpened{false};

std::string CheckUrlShape(std::string_view i_url, std::string& o_scheme);

// The library stays open for the run.
const CurlApi& Curl() {
  // The language runs this initializer on one thread while others wait, which is what keeps
  // globalInit to a single call.
  static const CurlApi s_api = [] {
    CurlApi api = OpenCurl();
    g_curlOpened = true;
    return api;
  }();
  return s_api;
}


// What the two curl callbacks share with FetchOnce. It lives on FetchOnce's stack, which works
// because easyPerform returns only after the last callback.
struct Transfer {
  std::size_t maxBytes = 0;
  std::string body;
  bool overCap = false;
  const std::atomic<bool>* cancelled = nullptr;
};

std::size_t OnWrite(char* i_data, std::size_t i_size, std::size_t i_count, void* i_user) {
  auto* transfer = static_cast<Transfer*>(i_user);
  const std::size_t n = i_size * i_count;
  // A chunk is taken whole or not at all. With a cap of 10 and 8 bytes held, 2 more fit exactly
  // and 3 abort the transfer.
  if (transfer->body.size() + n > transfer->maxBytes) {
    transfer->overCap = true;
    return 0;  // a short write makes curl abort the transfer
  }
  transfer->body.append(i_data, n);
  return n;
}

int OnProgress(void* i_user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(i_user);
  // A non-zero return makes curl stop with CURLE_ABORTED_BY_CALLBACK. The blocking HttpGet passes
  // no flag, so it cannot be cancelled.
  return (transfer->cancelled != nullptr && transfer->cancelled->load()) ? 1 : 0;
}

std::string FormatSeconds(float i_seconds) {
  // Six decimals come out: 2.5 is "2.500000" and ends as "2.5". For 10 the stripping stops at the
  // point, so "10." loses only that and keeps its own zero.
  std::string text = std::to_string(i_seconds);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string Lower(std::string_view i_text) {
  std::string out(i_text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// "Application/JSON; charset=utf-8" -> "application/json".
std::string MediaType(const char* i_header) {
  if (i_header == nullptr) return {};
  std::string_view text(i_header);
  // Without a semicolon find gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find(';'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return Lower(text);
}

std::string SchemeOf(std::string_view i_url) {
  const std::size_t sep = i_url.find("://");
  return sep == std::string_view::npos ? std::string() : Lower(i_url.substr(0, sep));
}

// The host as curl will connect to it; empty when curl cannot parse the address.
std::string HostOf(std::string_view i_url) {
  // The host is read by curl's own parser, so the address that is checked and the one that is
  // connected to cannot be understood differently.
  const CurlApi& api = Curl();
  if (!api.ok) return {};
  CURLU* handle = api.url();
  if (handle == nullptr) return {};
  std::string host;
  const std::string url(i_url);
  if (api.urlSet(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* part = nullptr;
    if (api.urlGet(handle, CURLUPART_HOST, &part, 0) == CURLUE_OK && part != nullptr) host = part;
    // The string from urlGet belongs to the caller and has to go back through curl's own free;
    // host holds a copy by now.
    api.free(part);
  }
  api.urlCleanup(handle);
  return host;
}

// One request, no redirects followed. o_location gets the redirect target of a 3xx answer.
HttpResult FetchOnce(const std::string& i_url, double i_timeoutSeconds, const HttpOptions& i_options,
                     const std::atomic<bool>* i_cancelled, std::string& o_location) {
  HttpResult result;
  // ok is not tested again: Fetch calls this only after HttpCheckUrl, which refuses when the
  // library could not be opened.
  const CurlApi& api = Curl();
  CURL* curl = api.easyInit();
  if (curl == nullptr) {
    result.error = "could not start a transfer";
    return result;
  }

  Transfer transfer;
  transfer.maxBytes = i_options.maxBytes;
  transfer.cancelled = i_cancelled;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // At least 1 ms, because curl reads 0 as no limit: 0.0004 s left would round to 0.
  const long timeoutMs = std::max(1L, std::lround(i_timeoutSeconds * 1000.0));
  curl_slist* headers = nullptr;
  if (!i_options.contentType.empty()) {
    headers = api.slistAppend(headers, ("Accept: " + i_options.contentType).c_str());
  }

  api.easySetopt(curl, CURLOPT_URL, i_url.c_str());
  api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked here
  api.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  api.easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on threads
  api.easySetopt(curl, CURLOPT_USERAGENT, "Rockbreaker/1.0");
  api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  api.easySetopt(curl, CURLOPT_WRITEFUNCTION, &OnWrite);
  api.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  api.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Curl leaves the progress callback off by default; without this line OnProgress would not run
  // and cancelling would have no effect.
  api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (headers != nullptr) api.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
  // A declared length over the cap fails before any byte is read.
  api.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(i_options.maxBytes));

  const CURLcode code = api.easyPerform(curl);
  long status = 0;
  api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The content type and redirect strings belong to the handle, so both are copied before
  // easyCleanup frees them.
  char* contentType = nullptr;
  api.easyGetinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
  result.contentType = MediaType(contentType);
  // Stays negative when the server announced no length, which skips the length check below.
  curl_off_t declared = -1;
  api.easyGetinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
  char* location = nullptr;
  // With following switched off, curl reports here the absolute address it would have gone to, so
  // a relative Location header is already resolved.
  api.easyGetinfo(curl, CURLINFO_REDIRECT_URL, &location);
  if (location != nullptr) o_location = location;
  api.easyCleanup(curl);
  // Curl does not copy the header list, so it may be freed only once the transfer is over.
  api.slistFreeAll(headers);

  if (code == CURLE_OK) {
    result.status = status;
    result.body = std::move(transfer.body);
    result.ok = status >= 200 && status < 300;
    if (!result.ok) {
      result.error = "HTTP status " + std::to_string(status);
    } else if (declared >= 0 && static_cast<curl_off_t>(result.body.size()) != declared) {
      // A 2xx status is not enough: a body that differs from its announced length turns the answer
      // into a failure.
      result.ok = false;
      result.error = "body of " + std::to_string(result.body.size()) + " bytes, announced " +
                     std::to_string(declared);
    } else if (!i_options.contentType.empty() && status != 204 &&
               result.contentType != Lower(i_options.contentType)) {
      result.ok = false;
      result.error = "content type \"" + result.contentType + "\", not \"" + Lower(i_options.contentType) + "\"";
    }
    // A 2xx answer that failed a check loses its body so that nobody uses it; an error status such
    // as 404 keeps the body the server sent.
    if (!result.ok && status >= 200 && status < 300) result.body.clear();
    return result;
  }

  // An interrupted transfer gives no answer to act on.
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    // Asked first because OnWrite's short return reaches us as a general write error; overCap
    // tells the real cause.
    result.error = "body over " + std::to_string(i_options.maxBytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.error = "timed out";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.error = "cancelled";
  } else if (code == CURLE_PARTIAL_FILE) {
    result.error = "body shorter than its announced length";
  } else {
    // Curl fills the buffer only when it has details; otherwise the general text for the code is
    // used.
    result.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : api.easyStrerror(code);
  }
  return result;
}

HttpResult Fetch(std::string_view i_url, const HttpOptions& i_options, const std::atomic<bool>* i_cancelled) {
  HttpResult result;
  result.error = HttpCheckUrl(i_url);
  if (!result.error.empty()) return result;
  float timeout = i_options.timeoutSeconds;
  // Written as a negated comparison so that NaN, for which every comparison is false, also gets
  // the default.
  if (!(timeout > 0.f) || !std::isfinite(timeout)) timeout = kHttpDefaultTimeoutSeconds;

  // One time limit for the whole chain of redirects.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(static_cast<double>(timeout));
  std::string url(i_url);
  for (long hop = 0;; ++hop) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0.0) {
      // Drops the redirect answer of the previous hop, so its status does not come back with the
      // timeout.
      result = {};
      result.error = "timed out after " + FormatSeconds(timeout) + " s";
      return result;
    }
    std::string location;
    // Each hop gets only what is left: with a limit of 10 s and 4 s spent on the first hop, the
    // second has 6 s.
    result = FetchOnce(url, left, i_options, i_cancelled, location);
    // FetchOnce knows only its remaining share, so the full limit is named here. The comparison
    // depends on the exact text it sets.
    if (result.error == "timed out") result.error = "timed out after " + FormatSeconds(timeout) + " s";
    // A 3xx without a target, such as 304, is a final answer and goes back as it stands.
    if (result.status < 300 || result.status >= 400 || location.empty()) return result;
    // hop counts the redirects already followed: with a limit of 3, hops 0 to 2 may go on and a
    // redirect from hop 3 is refused, after four requests.
    if (hop >= kHttpMaxRedirects) {
      result = {};
      result.error = "more than " + std::to_string(kHttpMaxRedirects) + " redirects";
      return result;
    }
    const std::string refused = HttpCheckRedirect(url, location);
    if (!refused.empty()) {
      result = {};
      result.error = "redirect refused: " + refused;
      return result;
    }
    url = location;
  }
}

// One asynchronous request. The worker uses it through a raw pointer, so it must outlive the
// thread: Poll and Shutdown join before they let go of it.
struct Job {
  HttpRequestId id = 0;
  std::string url;
  HttpOptions options;
  // Atomic because the caller's thread sets it while the worker reads it from OnProgress, without
  // the hub's lock.
  std::atomic<bool> cancelled{false};
  HttpResult result;  // written by the worker before it reports done
  std::thread worker;
  HttpCallback callback;  // touched on the caller's thread only
};

// Owns the running and the finished but undelivered requests. _mutex guards the id counter, the
// job map and the done list; it is not held during a transfer, a join or a callback.
class HttpHub {
 public:
  ~HttpHub() { Shutdown(); }

  HttpRequestId Start(std::string_view i_url, const HttpOptions& i_options, HttpCallback i_callback) {
    auto job = std::make_shared<Job>();
    job->url = std::string(i_url);
    job->options = i_options;
    job->callback = std::move(i_callback);

    std::lock_guard lock(_mutex);
    job->id = ++_nextId;
    _jobs[job->id] = job;
    // Before libcurl is open, only what needs no library is checked here: the worker opens
    // it and checks the rest (Fetch), so the game's thread never waits for it to load.
    std::string scheme;
    const std::string refused = g_curlOpened.load() ? HttpCheckUrl(i_url) : CheckUrlShape(i_url, scheme);
    if (!refused.empty()) {
      // A refusal takes the same way as a finished transfer, so the callback comes from Poll and
      // does not run inside Start, before the caller has the id.
      job->result.error = refused;
      _done.push_back(job->id);
      return job->id;
    }
    // Not a shared_ptr: if the worker held the last one, it would destroy its own joinable
    // std::thread, which ends the program.
    Job* raw = job.get();
    // Started with _mutex still held: the worker cannot queue its id before Start returns, so Poll
    // does not see the job before its worker member is set.
    job->worker = std::thread([this, raw] {
      raw->result = Fetch(raw->url, raw->options, &raw->cancelled);
      std::lock_guard doneLock(_mutex);
      _done.push_back(raw->id);
    });
    return job->id;
  }

  int Poll() {
    std::vector<HttpRequestId> done;
    {
      std::lock_guard lock(_mutex);
      // Taking the list out lets callbacks start or cancel requests without a deadlock; whatever
      // finishes meanwhile waits for the next Poll.
      done.swap(_done);
    }
    int delivered = 0;
    for (HttpRequestId id : done) {
      std::shared_ptr<Job> job;
      {
        std::lock_guard lock(_mutex);
        auto it = _jobs.find(id);
        // The job can be gone when an earlier callback in this batch called HttpShutdown.
        if (it == _jobs.end()) continue;
        job = it->second;
        _jobs.erase(it);
      }
      // Queuing the id was the worker's last step, so this wait is short. A request refused in
      // Start has no thread to join.
      if (job->worker.joinable()) job->worker.join();
      // A callback earlier in this batch may have cancelled this one.
      if (job->cancelled.load() || !job->callback) continue;
      HttpCallback callback = std::move(job->callback);
      callback(job->result);
      ++delivered;
    }
    return delivered;
  }

  void Cancel(HttpRequestId i_id) {
    std::lock_guard lock(_mutex);
    auto it = _jobs.find(i_id);
    // Only marks the job, and an unknown id is ignored. The entry stays until Poll collects it,
    // joins the worker and drops the callback.
    if (it != _jobs.end()) it->second->cancelled = true;
  }

  int Pending() {
    std::lock_guard lock(_mutex);
    // Finished requests still waiting for Poll count as pending; cancelled ones do not, though
    // their workers may still be running.
    return static_cast<int>(std::count_if(_jobs.begin(), _jobs.end(),
                                          [](const auto& i_entry) { return !i_entry.second->cancelled.load(); }));
  }

  void Shutdown() {
    std::map<HttpRequestId, std::shared_ptr<Job>> jobs;
    {
      std::lock_guard lock(_mutex);
      // All are marked before the first join, so the transfers wind down side by side instead of
      // one after another.
      for (auto& entry : _jobs) entry.second->cancelled = true;
      jobs.swap(_jobs);
    }
    for (auto& entry : jobs) {
      // Joined without the lock, because a worker needs _mutex to queue its id and would otherwise
      // wait forever.
      if (entry.second->worker.joinable()) entry.second->worker.join();
    }
    std::lock_guard lock(_mutex);
    // The workers just joined have queued ids whose jobs are gone; their callbacks are not called.
    _done.clear();
  }

 private:
  std::mutex _mutex;
  HttpRequestId _nextId = 0;
  std::map<HttpRequestId, std::shared_ptr<Job>> _jobs;
  std::vector<HttpRequestId> _done;
};

HttpHub& Hub() {
  // Its destructor runs at program exit and joins any worker left, since destroying a joinable
  // std::thread would end the program abnormally.
  static HttpHub s_hub;
  return s_hub;
}

bool IsSchemeChar(char i_c) {
  return std::isalnum(static_cast<unsigned char>(i_c)) != 0 || i_c == '+' || i_c == '-' || i_c == '.';
}

}  // namespace

namespace {

// What HttpCheckUrl refuses without reading the host (no libcurl needed); o_scheme gets the
// scheme in lower case.
std::string CheckUrlShape(std::string_view i_url, std::string& o_scheme) {
  if (i_url.empty()) return "empty address";
  for (char c : i_url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "address holds a blank or control character";
  }
  const std::size_t sep = i_url.find("://");
  if (sep == std::string_view::npos || sep == 0 ||
      !std::all_of(i_url.begin(), i_url.begin() + static_cast<std::ptrdiff_t>(sep), IsSchemeChar)) {
    return "address has no scheme";
  }
  std::string scheme(i_url.substr(0, sep));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return "refused scheme \"" + scheme + "\"";
  const std::string_view rest = i_url.substr(sep + 3);
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return "address has no host";
  }
  o_scheme = std::move(scheme);
  return {};
}

}  // namespace

std::string HttpCheckUrl(std::string_view i_url) {
  std::string scheme;
  // The shape comes first because it costs little; the next line may have to load the library.
  if (std::string refused = CheckUrlShape(i_url, scheme); !refused.empty()) return refused;
  if (!Curl().ok) return "no web access here: " + Curl().error;
  const std::string host = HostOf(i_url);
  if (host.empty()) return "address cannot be read";
  if (scheme == "http" && !HttpIsLoopbackHost(host)) return "plain http to \"" + host + "\" (https only)";
  return {};
}

std::string HttpCheckRedirect(std::string_view i_from, std::string_view i_to) {
  std::string refused = HttpCheckUrl(i_to);
  if (!refused.empty()) return refused;
  if (SchemeOf(i_from) == "https" && SchemeOf(i_to) != "https") return "https may not continue over http";
  return {};
}

bool HttpIsLoopbackHost(std::string_view i_host) {
  std::string host = Lower(i_host);
  // An IPv6 host stands in brackets in an address, while inet_pton wants it bare: "[::1]" becomes
  // "::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost" || host == "::1") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127u;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

// Blocks the calling thread for the whole transfer, redirects included.
HttpResult HttpGet(std::string_view i_url, const HttpOptions& i_options) { return Fetch(i_url, i_options, nullptr); }

HttpResult HttpGet(std::string_view i_url, float i_timeoutSeconds, std::size_t i_maxBytes) {
  HttpOptions options;
  options.timeoutSeconds = i_timeoutSeconds;
  options.maxBytes = i_maxBytes;
  return HttpGet(i_url, options);
}

HttpRequestId HttpGetAsync(std::string_view i_url, const HttpOptions& i_options, HttpCallback i_callback) {
  return Hub().Start(i_url, i_options, std::move(i_callback));
}

HttpRequestId HttpGetAsync(std::string_view i_url, float i_timeoutSeconds, std::size_t i_maxBytes,
                           HttpCallback i_callback) {
  HttpOptions options;
  options.timeoutSeconds = i_timeoutSeconds;
  options.maxBytes = i_maxBytes;
  return HttpGetAsync(i_url, options, std::move(i_callback));
}

// Callbacks run only inside this call, on its thread, so it has to be called regularly; returns
// how many ran.
int HttpPoll() { return Hub().Poll(); }

void HttpCancel(HttpRequestId i_id) { Hub().Cancel(i_id); }

int HttpPendingCount() { return Hub().Pending(); }

// Waits for the workers to stop. Requests may be started again afterwards, and their ids go on
// counting.
void HttpShutdown() { Hub().Shutdown(); }

}  // namespace engine
