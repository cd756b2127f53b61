#pragma once
// The plain web GET (libcurl, opened on the first request). Only https:// addresses are fetched, with the server's
// certificate verified; plain http:// is allowed to loopback hosts only (local tools and
// tests). Redirects are followed by hand, each hop checked the same way, and an https
// request never continues over http. An address from outside must never make the game read
// a local file or speak another protocol. Every request has a time limit and a body cap, so
// nothing hangs and nothing fills memory; a body shorter than its announced length, or of
// another content type than the caller asked for, is a failure.
//
// HttpGet blocks and is meant for tools and tests. The game uses HttpGetAsync: the
// transfer runs on a worker thread and the callback runs on the main thread inside
// HttpPoll(), which the frame loop (or an HttpPump behaviour) calls once per frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/behaviour.hpp"

namespace engine {

struct HttpResult {
  // True when an answer with a 2xx status arrived whole and within the cap.
  bool ok = false;
  // The HTTP status of the last answer (after redirects); 0 when no answer came
  // (bad address, refused scheme, connection failure, timeout).
  long status = 0;
  std::string body;
  // The media type of the answer ("application/json"), lower case, without parameters.
  std::string contentType;
  // Empty when ok; otherwise a short English reason for the log.
  std::string error;

  // No HTTP answer at all: the request never reached a server that replied.
  bool TransportError() const { return status == 0; }
};

inline constexpr float kHttpDefaultTimeoutSeconds = 30.f;
inline constexpr std::size_t kHttpDefaultMaxBytes = 1u << 20;
inline constexpr long kHttpMaxRedirects = 5;

struct HttpOptions {
  // A time limit of 0 or less means the default one: a request never waits forever.
  float timeoutSeconds = kHttpDefaultTimeoutSeconds;
  // A body longer than this aborts the transfer and fails with "body over".
  std::size_t maxBytes = kHttpDefaultMaxBytes;
  // When not empty, the media type the answer must have ("application/json"); it is also
  // sent as the Accept header. An answer of another type fails.
  std::string contentType;
};

HttpResult HttpGet(std::string_view i_url, const HttpOptions& i_options);
HttpResult HttpGet(std::string_view i_url, float i_timeoutSeconds = kHttpDefaultTimeoutSeconds,
                   std::size_t i_maxBytes = kHttpDefaultMaxBytes);

// Checks the address the way HttpGet does, without fetching: empty when it would be
// tried, else the reason it is refused.
std::string HttpCheckUrl(std::string_view i_url);

// Checks one redirect hop: the target must pass HttpCheckUrl, and an https address may
// only lead to another https address. Empty when the hop is followed.
std::string HttpCheckRedirect(std::string_view i_from, std::string_view i_to);

// True for hosts that never leave the machine: "localhost", 127.0.0.0/8 and [::1].
bool HttpIsLoopbackHost(std::string_view i_host);

using HttpCallback = std::function<void(const HttpResult&)>;
using HttpRequestId = std::uint64_t;

// Starts the request on a worker thread; i_callback runs on the caller's thread in a
// later HttpPoll(), never inside this call (a refused address is reported there too: in the
// next poll, or, while libcurl is not open yet, once the worker has checked its host).
HttpRequestId HttpGetAsync(std::string_view i_url, float i_timeoutSeconds, std::size_t i_maxBytes,
                           HttpCallback i_callback);
HttpRequestId HttpGetAsync(std::string_view i_url, const HttpOptions& i_options, HttpCallback i_callback);

// Delivers the results that have finished since the last call; returns how many.
// Callbacks may start new requests; those are delivered in a later poll.
int HttpPoll();

// Forgets the request: its transfer is aborted and its callback never runs.
void HttpCancel(HttpRequestId i_id);

// Requests started and not yet delivered or cancelled.
int HttpPendingCount();

// Aborts every transfer and waits for the workers; no callback runs afterwards.
// Called at shutdown and by tests between cases.
void HttpShutdown();

// Delivers finished requests once per frame; put one on a kept node (DontDestroyOnLoad)
// when the frame loop does not call HttpPoll itself.
class HttpPump : public Behaviour {
 public:
  void Update() override { HttpPoll(); }
};

}  // namespace engine
