// The web GET against a small HTTP server on 127.0.0.1 that lives for one test.
#include "engine/http.hpp"

#include "engine/node.hpp"
#include "support/world_fixture.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers a fixed set of paths. It serves a bounded number of connections and stops by
// itself after a few seconds even if a test goes wrong, so no test can hang on it.
class LocalServer {
 public:
  LocalServer() {
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so tests
    // running side by side don't clash.
    addr.sin_port = 0;
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(_listen, 16) != 0) {
      ADD_FAILURE() << "test server could not listen";
      return;
    }
    socklen_t len = sizeof(addr);
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, because the thread uses the listening socket. If listening failed, no thread
    // exists and the destructor skips the join.
    _thread = std::thread([this] { Run(); });
  }

  ~LocalServer() {
    // The order matters: the accept thread must have ended before the handlers are walked, as it
    // is the one that appends to them. The listening socket is closed last, when nobody polls it
    // any more.
    _stop = true;
    if (_thread.joinable()) _thread.join();
    for (auto& t : _handlers) t.join();
    ::close(_listen);
  }

  std::string Url(const std::string& i_path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + i_path;
  }
  int Requests() const { return _requests.load(); }

 private:
  static constexpr int kMaxConnections = 32;
  static constexpr auto kLifetime = std::chrono::seconds(10);

  void Run() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    int served = 0;
    while (!_stop && served < kMaxConnections && std::chrono::steady_clock::now() < deadline) {
      pollfd pfd{_listen, POLLIN, 0};
      // The wait is cut into 20 ms slices so that a stop or the deadline is noticed soon even when
      // nobody connects.
      if (::poll(&pfd, 1, 20) <= 0) continue;
      const int client = ::accept(_listen, nullptr, nullptr);
      if (client < 0) continue;
      ++served;
      // Each connection gets its own thread, so a stalled one doesn't keep the others from being
      // answered.
      _handlers.emplace_back([this, client] {
        Serve(client);
        ::close(client);
      });
    }
  }

  // Waits until the client hangs up or the server stops.
  void WaitForHangUp(int i_client) {
    char buffer[256];
    while (!_stop) {
      pollfd pfd{i_client, POLLIN, 0};
      // Whatever the client still sends is read and thrown away; a result of 0 means it closed the
      // connection, a negative one that the connection failed.
      if (::poll(&pfd, 1, 20) > 0 && ::recv(i_client, buffer, sizeof(buffer), 0) <= 0) return;
    }
  }

  static void Send(int i_client, const std::string& i_text) {
    std::size_t sent = 0;
    while (sent < i_text.size()) {
      // A send may take only part of the text, hence the loop. The client may hang up early, for
      // instance over the body cap; MSG_NOSIGNAL turns that into an error return instead of a
      // SIGPIPE that would kill the test process.
      const ssize_t n = ::send(i_client, i_text.data() + sent, i_text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  static std::string Answer(int i_status, const std::string& i_reason, const std::string& i_body,
                            const std::string& i_extraHeaders = "") {
    // Each extra header must bring its own line end, since the blank line that closes the headers
    // follows directly. The length is computed from the body, so answers meant to lie about it or
    // omit it are written out by hand in Serve.
    return "HTTP/1.1 " + std::to_string(i_status) + " " + i_reason + "\r\nContent-Length: " +
           std::to_string(i_body.size()) + "\r\nConnection: close\r\n" + i_extraHeaders + "\r\n" + i_body;
  }

  void Serve(int i_client) {
    std::string request;
    char buffer[1024];
    // A request may arrive in pieces, so it is collected up to the blank line that ends its
    // headers. A GET has no body to wait for.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd pfd{i_client, POLLIN, 0};
      if (_stop || ::poll(&pfd, 1, 20) < 0) return;
      // Reached with nothing to read after a 20 ms timeout; going round again checks the stop
      // flag.
      if ((pfd.revents & POLLIN) == 0) continue;
      const ssize_t n = ::recv(i_client, buffer, sizeof(buffer), 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    // Counted before the answer is sent, so a client that has its answer also finds its request in
    // the count.
    ++_requests;
    // Cuts out the middle word of the request line: in "GET /config HTTP/1.1" the first space is
    // at 3, so the path starts at 4 and runs 7 characters to the space at 11.
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);

    if (path == "/config") {
      Send(i_client, Answer(200, "OK", "{\"version\":8}"));
    } else if (path == "/moved") {
      Send(i_client, Answer(302, "Found", "", "Location: /config\r\n"));
    } else if (path == "/loop") {
      Send(i_client, Answer(302, "Found", "", "Location: /loop\r\n"));
    } else if (path == "/to-file") {
      Send(i_client, Answer(302, "Found", "", "Location: file:///etc/passwd\r\n"));
    } else if (path == "/big") {
      // 5000 bytes with an announced length: over the cap of 1000 in one test and exactly at the
      // cap of 5000 in another.
      Send(i_client, Answer(200, "OK", std::string(5000, 'x')));
    } else if (path == "/big-unsized") {
      // No length announced: the cap must stop the transfer while it streams.
      Send(i_client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
      // Up to 50,000 bytes in pieces of 1000, far past the cap, so the transfer can't end within
      // it by running out of data.
      for (int i = 0; i < 50 && !_stop; ++i) Send(i_client, std::string(1000, 'y'));
    } else if (path == "/stall") {
      WaitForHangUp(i_client);
    } else if (path == "/json") {
      // The odd capitals and the charset are deliberate: the client must still match this to
      // "application/json".
      Send(i_client, Answer(200, "OK", "{\"version\":8}", "Content-Type: Application/JSON; charset=utf-8\r\n"));
    } else if (path == "/html") {
      Send(i_client, Answer(200, "OK", "<html>captive portal</html>", "Content-Type: text/html\r\n"));
    } else if (path == "/short") {
      // Announces more than it sends, then hangs up.
      Send(i_client, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"version\":8");
    } else if (path == "/to-outside") {
      Send(i_client, Answer(302, "Found", "", "Location: http://example.com/config\r\n"));
    } else if (path == "/empty") {
      Send(i_client, Answer(204, "No Content", ""));
    } else {
      Send(i_client, Answer(404, "Not Found", "no such page"));
    }
  }

  int _listen = -1;
  int _port = 0;
  // Atomic because the test thread sets it while the accept thread and the handlers read it.
  std::atomic<bool> _stop{false};
  std::atomic<int> _requests{0};
  std::thread _thread;
  std::vector<std::thread> _handlers;
};

// Polls the way the frame loop does, one poll per "frame", with a bound on the frames.
int PollUntil(const std::function<bool()>& i_done, int i_maxFrames = 1000000) {
  // The bound keeps a lost callback from hanging the run, but it also means that returning doesn't
  // prove success: callers check their own flag afterwards.
  int frames = 0;
  while (!i_done() && frames < i_maxFrames) {
    engine::HttpPoll();
    ++frames;
    std::this_thread::yield();
  }
  return frames;
}

class HttpTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the client's transfers are ended while the
  // server still exists.
  void TearDown() override { engine::HttpShutdown(); }
  LocalServer _server;
};

TEST_F(HttpTest, OkAnswerCarriesStatusAndBody) {
  const engine::HttpResult r = engine::HttpGet(_server.Url("/config"), 5.f, 1024);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "{\"version\":8}");
  EXPECT_TRUE(r.error.empty());
}

TEST_F(HttpTest, EmptySuccessIsOk) {
  const engine::HttpResult r = engine::HttpGet(_server.Url("/empty"), 5.f, 1024);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 204);
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpTest, NotFoundIsAnAnswerButNotOk) {
  const engine::HttpResult r = engine::HttpGet(_server.Url("/nothing-here"), 5.f, 1024);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 404);
  // The server did answer, so this is not a transport error, and the status and body stay readable
  // beside the failure.
  EXPECT_FALSE(r.TransportError());
  EXPECT_EQ(r.body, "no such page");
  EXPECT_NE(r.error.find("404"), std::string::npos);
}

TEST_F(HttpTest, RedirectIsFollowed) {
  const engine::HttpResult r = engine::HttpGet(_server.Url("/moved"), 5.f, 1024);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "{\"version\":8}");
}

TEST_F(HttpTest, EndlessRedirectsStop) {
  const engine::HttpResult r = engine::HttpGet(_server.Url("/loop"), 5.f, 1024);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.TransportError());
  // The first request plus one for each redirect allowed; more would mean that the limit isn't
  // kept.
  EXPECT_LE(_server.Requests(), engine::kHttpMaxRedirects + 1);
}

TEST_F(HttpTest, RedirectToLocalFileIsRefused) {
  const engine::HttpResult r = engine::HttpGet(_server.Url("/to-file"), 5.f, 1 << 20);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.TransportError());
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpTest, StalledServerTimesOut) {
  // The server never answers this path, so only the client's own limit of 0.2 s can end the call.
  const engine::HttpResult r = engine::HttpGet(_server.Url("/stall"), 0.2f, 1024);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.TransportError());
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(HttpTest, BodyOverTheCapFails) {
  // The cap must hold both when the length is announced up front and when the excess shows only
  // while streaming. In either case the body comes back empty, not cut to 1000 bytes.
  for (const char* path : {"/big", "/big-unsized"}) {
    SCOPED_TRACE(path);
    const engine::HttpResult r = engine::HttpGet(_server.Url(path), 5.f, 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("body over 1000"), std::string::npos) << r.error;
  }
}

TEST_F(HttpTest, BodyExactlyAtTheCapPasses) {
  const engine::HttpResult r = engine::HttpGet(_server.Url("/big"), 5.f, 5000);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body.size(), 5000u);
}

TEST(HttpUrlTest, OnlyWebSchemesAreTried) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"http://example.com/a", false},
      {"http://127.0.0.1.example.com/a", false},
      {"http://127.0.0.1@example.com/a", false},
      {"http://127.0.0.1:8080/a", true},
      {"http://localhost/a", true},
      {"http://[::1]:99/a", true},
      {"https://example.com", true},
      {"HTTPS://example.com/x?y=1", true},
      {"file:///etc/passwd", false},
      {"ftp://example.com/x", false},
      {"gopher://example.com", false},
      {"dict://127.0.0.1:11211/", false},
      {"example.com/config.json", false},
      {"", false},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"http://example.com/a b", false},
      {"http://example.com/\r\nHost: evil", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The check returns the reason for a refusal, so an empty string means allowed.
    EXPECT_EQ(engine::HttpCheckUrl(c.url).empty(), c.allowed);
    // Only refused addresses go on to a real request, so the test depends on no outside host.
    if (!c.allowed) {
      const engine::HttpResult r = engine::HttpGet(c.url, 1.f, 1024);
      EXPECT_FALSE(r.ok);
      EXPECT_TRUE(r.TransportError());
      EXPECT_FALSE(r.error.empty());
    }
  }
}

TEST(HttpUrlTest, RedirectsNeverDowngrade) {
  struct Case {
    const char* from;
    const char* to;
    bool followed;
  };
  // A redirect from https must stay on https, even when the target is this machine. From local
  // http it may go to https or to another local address, but not to plain http elsewhere.
  const Case cases[] = {
      {"https://a.example/x", "https://b.example/y", true},
      {"https://a.example/x", "http://a.example/x", false},
      {"https://a.example/x", "http://127.0.0.1/x", false},
      {"http://127.0.0.1/x", "http://localhost/y", true},
      {"http://127.0.0.1/x", "https://a.example/y", true},
      {"http://127.0.0.1/x", "http://a.example/y", false},
      {"http://127.0.0.1/x", "file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(engine::HttpCheckRedirect(c.from, c.to).empty(), c.followed);
  }
}

TEST_F(HttpTest, RedirectToPlainHttpOutsideIsRefused) {
  const engine::HttpResult r = engine::HttpGet(_server.Url("/to-outside"), 5.f, 1024);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.TransportError());
  EXPECT_NE(r.error.find("https only"), std::string::npos) << r.error;
  // One request, for the redirect itself; the refusal comes from the client.
  EXPECT_EQ(_server.Requests(), 1);
}

TEST_F(HttpTest, AnswerMustHaveTheAskedContentType) {
  struct Case {
    const char* path;
    bool ok;
  };
  // "/config" sends the same JSON body as "/json" but no Content-Type header, so a missing type
  // fails just like a wrong one.
  const Case cases[] = {{"/json", true}, {"/html", false}, {"/config", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::HttpOptions options;
    options.timeoutSeconds = 5.f;
    options.maxBytes = 1024;
    options.contentType = "application/json";
    const engine::HttpResult r = engine::HttpGet(_server.Url(c.path), options);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
      EXPECT_EQ(r.contentType, "application/json");
      EXPECT_EQ(r.body, "{\"version\":8}");
    } else {
      EXPECT_TRUE(r.body.empty());
      EXPECT_NE(r.error.find("content type"), std::string::npos) << r.error;
    }
  }
}

TEST_F(HttpTest, BodyShorterThanAnnouncedFails) {
  // The server announces 100 bytes, sends 12 and closes. The piece that did arrive must not be
  // handed over as a body.
  const engine::HttpResult r = engine::HttpGet(_server.Url("/short"), 5.f, 1024);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.empty());
  EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpTest, AsyncDeliversOnPollNeverInline) {
  bool called = false;
  engine::HttpResult got;
  engine::HttpGetAsync(_server.Url("/config"), 5.f, 1024, [&](const engine::HttpResult& i_r) {
    called = true;
    got = i_r;
  });
  EXPECT_FALSE(called);
  // Still pending even if the worker has already finished, since a request leaves the count only
  // when a poll delivers it.
  EXPECT_EQ(engine::HttpPendingCount(), 1);
  // The worker finishes on its own; only the poll hands the result over.
  PollUntil([&] { return called; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.body, "{\"version\":8}");
  EXPECT_EQ(engine::HttpPendingCount(), 0);
}

// The hosts are read by libcurl, which may not be open yet when a request starts: the
// worker checks them then. Either way plain http to another machine is refused, on both
// sides of libcurl's opening, and reaches nobody.
TEST_F(HttpTest, AsyncPlainHttpToAnotherHostIsRefusedBeforeAndAfterTheLibraryOpens) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    bool called = false;
    engine::HttpResult got;
    engine::HttpGetAsync("http://example.com/config", 5.f, 1024, [&](const engine::HttpResult& i_r) {
      called = true;
      got = i_r;
    });
    EXPECT_FALSE(called);
    PollUntil([&] { return called; });
    ASSERT_TRUE(called);
    EXPECT_FALSE(got.ok);
    // Status 0: no HTTP answer was ever received.
    EXPECT_EQ(got.status, 0);
    EXPECT_NE(got.error.find("https only"), std::string::npos) << got.error;
  }
  EXPECT_EQ(_server.Requests(), 0);
}

TEST_F(HttpTest, AsyncRefusedSchemeIsReportedOnTheNextPoll) {
  int calls = 0;
  engine::HttpResult got;
  engine::HttpGetAsync("file:///etc/passwd", 5.f, 1024, [&](const engine::HttpResult& i_r) {
    ++calls;
    got = i_r;
  });
  EXPECT_EQ(calls, 0);
  // A single poll is enough here, with no waiting loop, because the refusal is ready without a
  // transfer. The return value is the number of results delivered, hence 1 now and 0 afterwards.
  EXPECT_EQ(engine::HttpPoll(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(got.ok);
  EXPECT_NE(got.error.find("file"), std::string::npos);
  EXPECT_EQ(engine::HttpPoll(), 0);
}

TEST_F(HttpTest, CancelledRequestNeverCallsBack) {
  bool stalledCalled = false;
  bool otherCalled = false;
  const engine::HttpRequestId stalled = engine::HttpGetAsync(
      _server.Url("/stall"), 5.f, 1024, [&](const engine::HttpResult&) { stalledCalled = true; });
  engine::HttpGetAsync(_server.Url("/config"), 5.f, 1024, [&](const engine::HttpResult&) { otherCalled = true; });
  engine::HttpCancel(stalled);
  // Two were started; the cancelled one leaves the count at once, without waiting for its transfer
  // to end.
  EXPECT_EQ(engine::HttpPendingCount(), 1);
  PollUntil([&] { return otherCalled; });
  EXPECT_TRUE(otherCalled);
  engine::HttpShutdown();  // aborts the stalled transfer instead of waiting 5 s
  // Gives a late result one more chance to call back, which must not happen.
  engine::HttpPoll();
  EXPECT_FALSE(stalledCalled);
}

TEST_F(HttpTest, CallbackMayStartTheNextRequest) {
  std::vector<long> statuses;
  engine::HttpGetAsync(_server.Url("/config"), 5.f, 1024, [&](const engine::HttpResult& i_first) {
    statuses.push_back(i_first.status);
    // Starts a request from inside a poll that is still delivering, so adding one at that moment
    // must not upset the delivery. Its own result arrives through a later poll.
    engine::HttpGetAsync(_server.Url("/missing"), 5.f, 1024,
                         [&](const engine::HttpResult& i_second) { statuses.push_back(i_second.status); });
  });
  PollUntil([&] { return statuses.size() == 2; });
  EXPECT_EQ(statuses, (std::vector<long>{200, 404}));
}

TEST_F(HttpTest, ShutdownAbortsStalledTransfersQuickly) {
  bool called = false;
  // The limit of 30 s is far longer than the test should take, so it is the shutdown that ends the
  // transfer, not a timeout.
  engine::HttpGetAsync(_server.Url("/stall"), 30.f, 1024, [&](const engine::HttpResult&) { called = true; });
  // Wait for the request to reach the server so the abort happens mid-transfer.
  PollUntil([&] { return _server.Requests() > 0; });
  engine::HttpShutdown();
  // A shutdown drops the callbacks as well: the aborted request is not reported as a failure, it
  // is just gone.
  EXPECT_EQ(engine::HttpPoll(), 0);
  EXPECT_FALSE(called);
  EXPECT_EQ(engine::HttpPendingCount(), 0);
}

class HttpPumpTest : public rbtest::WorldFixture {
 protected:
  void TearDown() override {
    // Requests go first, while the world their callbacks might touch is still there.
    engine::HttpShutdown();
    WorldFixture::TearDown();
  }
};

TEST_F(HttpPumpTest, FrameLoopDeliversThroughThePump) {
  world().CreateNode("Net")->AddComponent<engine::HttpPump>();
  bool called = false;
  // A refused scheme needs no server and no waiting, so its result is ready for the very next
  // frame. The test never polls by itself: the callback can only come from the pump component
  // during the step.
  engine::HttpGetAsync("ftp://example.com/x", 1.f, 16, [&](const engine::HttpResult& i_r) {
    called = true;
    EXPECT_FALSE(i_r.ok);
  });
  EXPECT_FALSE(called);
  Step();
  EXPECT_TRUE(called);
}

}  // namespace
