#include "engine/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

void EnsureCurlInit() {
  static std::once_flag s_once;
  std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::size_t maxBytes = 0;
  std::string body;
  bool overCap = false;
  const std::atomic<bool>* cancelled = nullptr;
};

std::size_t OnWrite(char* i_data, std::size_t i_size, std::size_t i_count, void* i_user) {
  auto* transfer = static_cast<Transfer*>(i_user);
  const std::size_t n = i_size * i_count;
  if (transfer->body.size() + n > transfer->maxBytes) {
    transfer->overCap = true;
    return 0;  // a short write makes curl abort the transfer
  }
  transfer->body.append(i_data, n);
  return n;
}

int OnProgress(void* i_user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(i_user);
  return (transfer->cancelled != nullptr && transfer->cancelled->load()) ? 1 : 0;
}

std::string FormatSeconds(float i_seconds) {
  std::string text = std::to_string(i_seconds);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

HttpResult Fetch(std::string_view i_url, float i_timeoutSeconds, std::size_t i_maxBytes,
                 const std::atomic<bool>* i_cancelled) {
  HttpResult result;
  result.error = HttpCheckUrl(i_url);
  if (!result.error.empty()) return result;
  if (!(i_timeoutSeconds > 0.f) || !std::isfinite(i_timeoutSeconds)) {
    i_timeoutSeconds = kHttpDefaultTimeoutSeconds;
  }

  EnsureCurlInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    result.error = "could not start a transfer";
    return result;
  }

  Transfer transfer;
  transfer.maxBytes = i_maxBytes;
  transfer.cancelled = i_cancelled;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  const std::string url(i_url);
  const long timeoutMs = std::max(1L, std::lround(static_cast<double>(i_timeoutSeconds) * 1000.0));

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on threads
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Rockbreaker/1.0");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  // A declared length over the cap fails before any byte is read.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(i_maxBytes));

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  if (code == CURLE_OK) {
    result.status = status;
    result.body = std::move(transfer.body);
    result.ok = status >= 200 && status < 300;
    if (!result.ok) result.error = "HTTP status " + std::to_string(status);
    return result;
  }

  // An interrupted transfer gives no answer to act on.
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "body over " + std::to_string(i_maxBytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.error = "timed out after " + FormatSeconds(i_timeoutSeconds) + " s";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.error = "cancelled";
  } else if (code == CURLE_TOO_MANY_REDIRECTS) {
    result.error = "more than " + std::to_string(kHttpMaxRedirects) + " redirects";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    result.error = "redirect to a refused scheme";
  } else {
    result.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
  }
  return result;
}

struct Job {
  HttpRequestId id = 0;
  std::string url;
  float timeout = 0.f;
  std::size_t maxBytes = 0;
  std::atomic<bool> cancelled{false};
  HttpResult result;  // written by the worker before it reports done
  std::thread worker;
  HttpCallback callback;  // touched on the caller's thread only
};

class HttpHub {
 public:
  ~HttpHub() { Shutdown(); }

  HttpRequestId Start(std::string_view i_url, float i_timeout, std::size_t i_maxBytes,
                      HttpCallback i_callback) {
    auto job = std::make_shared<Job>();
    job->url = std::string(i_url);
    job->timeout = i_timeout;
    job->maxBytes = i_maxBytes;
    job->callback = std::move(i_callback);

    std::lock_guard lock(_mutex);
    job->id = ++_nextId;
    _jobs[job->id] = job;
    const std::string refused = HttpCheckUrl(i_url);
    if (!refused.empty()) {
      job->result.error = refused;
      _done.push_back(job->id);
      return job->id;
    }
    Job* raw = job.get();
    job->worker = std::thread([this, raw] {
      raw->result = Fetch(raw->url, raw->timeout, raw->maxBytes, &raw->cancelled);
      std::lock_guard doneLock(_mutex);
      _done.push_back(raw->id);
    });
    return job->id;
  }

  int Poll() {
    std::vector<HttpRequestId> done;
    {
      std::lock_guard lock(_mutex);
      done.swap(_done);
    }
    int delivered = 0;
    for (HttpRequestId id : done) {
      std::shared_ptr<Job> job;
      {
        std::lock_guard lock(_mutex);
        auto it = _jobs.find(id);
        if (it == _jobs.end()) continue;
        job = it->second;
        _jobs.erase(it);
      }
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
    if (it != _jobs.end()) it->second->cancelled = true;
  }

  int Pending() {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_jobs.begin(), _jobs.end(),
                                          [](const auto& i_entry) { return !i_entry.second->cancelled.load(); }));
  }

  void Shutdown() {
    std::map<HttpRequestId, std::shared_ptr<Job>> jobs;
    {
      std::lock_guard lock(_mutex);
      for (auto& entry : _jobs) entry.second->cancelled = true;
      jobs.swap(_jobs);
    }
    for (auto& entry : jobs) {
      if (entry.second->worker.joinable()) entry.second->worker.join();
    }
    std::lock_guard lock(_mutex);
    _done.clear();
  }

 private:
  std::mutex _mutex;
  HttpRequestId _nextId = 0;
  std::map<HttpRequestId, std::shared_ptr<Job>> _jobs;
  std::vector<HttpRequestId> _done;
};

HttpHub& Hub() {
  static HttpHub s_hub;
  return s_hub;
}

bool IsSchemeChar(char i_c) {
  return std::isalnum(static_cast<unsigned char>(i_c)) != 0 || i_c == '+' || i_c == '-' || i_c == '.';
}

}  // namespace

std::string HttpCheckUrl(std::string_view i_url) {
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
  return {};
}

HttpResult HttpGet(std::string_view i_url, float i_timeoutSeconds, std::size_t i_maxBytes) {
  return Fetch(i_url, i_timeoutSeconds, i_maxBytes, nullptr);
}

HttpRequestId HttpGetAsync(std::string_view i_url, float i_timeoutSeconds, std::size_t i_maxBytes,
                           HttpCallback i_callback) {
  return Hub().Start(i_url, i_timeoutSeconds, i_maxBytes, std::move(i_callback));
}

int HttpPoll() { return Hub().Poll(); }

void HttpCancel(HttpRequestId i_id) { Hub().Cancel(i_id); }

int HttpPendingCount() { return Hub().Pending(); }

void HttpShutdown() { Hub().Shutdown(); }

}  // namespace engine
