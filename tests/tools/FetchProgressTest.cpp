// What a terminal shows of a download, and where it comes from.

#include <sys/socket.h>
#include <sys/time.h>

#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

#include "tests/tools/FetchFixture.h"
#include "tools/trelvo/Event.h"
#include "tools/trelvo/HttpUrl.h"
#include "tools/trelvo/Progress.h"
#include "tools/trelvo/RemoteSize.h"
#include "tools/trelvo/TransferRate.h"

namespace trelvo::tool {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

constexpr const char* kWipe = "\r\033[K";

TEST(TransferRate, IsZeroBeforeThereIsAnythingToTellItBy) {
  TransferRate rate;
  EXPECT_EQ(rate.bytesPerSecond(), 0);
  EXPECT_EQ(rate.text(std::nullopt), "0 kB/s");
  rate.add({}, 1000);
  EXPECT_EQ(rate.bytesPerSecond(), 0);
  rate.add({}, 2000);
  EXPECT_EQ(rate.bytesPerSecond(), 0);
}

TEST(TransferRate, TellsTheRateInFittingUnits) {
  TransferRate rate;
  rate.add({}, 0);
  rate.add(steady_clock::time_point(seconds(2)), 620000);
  EXPECT_EQ(rate.text(std::nullopt), "310 kB/s");
  rate.add(steady_clock::time_point(seconds(4)), 10000000);
  EXPECT_EQ(rate.text(std::nullopt), "2.5 MB/s");
}

TEST(TransferRate, TellsTheRemainingTime) {
  TransferRate rate;
  rate.add({}, 0);
  rate.add(steady_clock::time_point(seconds(1)), 1000000);
  EXPECT_EQ(rate.text(1000000), "1.0 MB/s  0:00 left");
  EXPECT_EQ(rate.text(500000), "1.0 MB/s  0:00 left");
  EXPECT_EQ(rate.text(1000001), "1.0 MB/s  0:01 left");
  EXPECT_EQ(rate.text(71000000), "1.0 MB/s  1:10 left");
  EXPECT_EQ(rate.text(3600000000), "1.0 MB/s  59:59 left");
  EXPECT_EQ(rate.text(3601000000), "1.0 MB/s  1:00:00 left");
  EXPECT_EQ(rate.text(1ULL << 62), "1.0 MB/s  99:59:59 left");
}

TEST(TransferRate, ForgetsWhatIsLongAgo) {
  TransferRate rate;
  rate.add({}, 0);
  rate.add(steady_clock::time_point(seconds(1)), 50000000);
  for (int second = 2; second <= 7; ++second) {
    rate.add(steady_clock::time_point(seconds(second)), 50000000);
  }
  EXPECT_EQ(rate.text(60000000), "0 kB/s  stalled");
  EXPECT_EQ(rate.text(50000000), "0 kB/s  0:00 left");
}

TEST(ProgressWithRate, ShowsShareRateAndRemainingTime) {
  std::ostringstream terminal;
  steady_clock::time_point now{};
  Progress progress(terminal, true, std::nullopt, [&now] { return now; });
  progress.showRate();
  EXPECT_FALSE(progress.isDue());
  progress.update(0);
  now += seconds(1);
  EXPECT_TRUE(progress.isDue());
  progress.update(1000000);
  now += seconds(1);
  progress.setTotal(4000000);
  progress.update(2000000);
  EXPECT_EQ(terminal.str(), std::string(kWipe) + "1.0 MB  1.0 MB/s" + kWipe +
                                "[############............]  50 %  2.0 MB of 4.0 MB  1.0 MB/s  "
                                "0:02 left");
}

TEST(ProgressWithRate, IsNeverDueWithoutATerminal) {
  std::ostringstream terminal;
  steady_clock::time_point now{};
  const Progress progress(terminal, false, std::nullopt, [&now] { return now; });
  now += seconds(10);
  EXPECT_FALSE(progress.isDue());
}

TEST(HttpUrl, IsTakenApart) {
  struct Row {
    const char* text;
    const char* host;
    const char* port;
    const char* server;
    const char* path;
  };
  const Row rows[] = {
      {"http://server", "server", "80", "server", "/"},
      {"http://server/", "server", "80", "server", "/"},
      {"HTTP://server/a/b%20c", "server", "80", "server", "/a/b%20c"},
      {"http://server:8000/a", "server", "8000", "server:8000", "/a"},
      {"http://server?x=1", "server", "80", "server", "/?x=1"},
      {"http://server/a?x=/y#part", "server", "80", "server", "/a?x=/y"},
      {"http://server#part", "server", "80", "server", "/"},
      {"http://[::1]/a", "::1", "80", "[::1]", "/a"},
      {"http://[::1]:65535/a", "::1", "65535", "[::1]:65535", "/a"},
      {"http://server/a@b", "server", "80", "server", "/a@b"},
  };
  for (const Row& row : rows) {
    const HttpUrl url = parseHttpUrl(row.text);
    EXPECT_EQ(url.host, row.host) << row.text;
    EXPECT_EQ(url.port, row.port) << row.text;
    EXPECT_EQ(url.server, row.server) << row.text;
    EXPECT_EQ(url.path, row.path) << row.text;
  }
}

TEST(HttpUrl, TellsWhatIsWrong) {
  struct Row {
    const char* text;
    const char* problem;
  };
  const Row rows[] = {
      {"", "is no http address"},
      {"server/path", "is no http address"},
      {"ftp://server/", "is no http address"},
      {"http:/server/", "is no http address"},
      {"https://server/", "only plain http"},
      {"HTTPS://server/", "only plain http"},
      {"http://", "names no server"},
      {"http:///path", "names no server"},
      {"http://:80/path", "names no server"},
      {"http://[]/path", "names no server"},
      {"http://[::1/path", "lacks its ]"},
      {"http://[::1]80/path", "no port from 1 to 65535"},
      {"http://server:/", "no port from 1 to 65535"},
      {"http://server:0/", "no port from 1 to 65535"},
      {"http://server:65536/", "no port from 1 to 65535"},
      {"http://server:80x/", "no port from 1 to 65535"},
      {"http://user:word@server/", "a user's name"},
      {"http://server/a b", "escape it"},
      {"http://server/a\r\nX: y", "escape it"},
      {"http://server/\x7f", "escape it"},
  };
  for (const Row& row : rows) {
    try {
      parseHttpUrl(row.text);
      ADD_FAILURE() << row.text;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(row.problem), std::string::npos)
          << row.text << ": " << error.what();
    }
  }
}

TEST(RemoteSize, IsThatOfAFoundFile) {
  const std::string found = "HTTP/1.1 200 OK\r\n";
  EXPECT_EQ(lengthInHead(found + "Content-Length: 42\r\n\r\n"), 42u);
  EXPECT_EQ(lengthInHead(found + "A: b\r\ncontent-length:42\r\n\r\n"), 42u);
  EXPECT_EQ(lengthInHead("HTTP/1.0 200\r\nContent-Length: 18446744073709551615 \r\n\r\n"),
            18446744073709551615u);
  EXPECT_EQ(lengthInHead(found + "Content-Length: 42"), 42u);
}

TEST(RemoteSize, IsUnknownOtherwise) {
  const std::string found = "HTTP/1.1 200 OK\r\n";
  for (const std::string& head :
       {std::string(), std::string("HTTP/"), std::string("nonsense"), found, found + "\r\n",
        std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 42\r\n\r\n"),
        std::string("SSH-2 200 \r\nContent-Length: 42\r\n\r\n"), found + "Content-Length:\r\n\r\n",
        found + "Content-Length: -1\r\n\r\n", found + "Content-Length: 4 2\r\n\r\n",
        found + "Content-Length: 18446744073709551616\r\n\r\n",
        found + "X-Content-Length: 42\r\n\r\n"}) {
    EXPECT_EQ(lengthInHead(head), std::nullopt) << head;
  }
}

class AskRemoteSize : public FetchTest {
 protected:
  std::optional<std::uint64_t> ask() { return askRemoteSize(parseHttpUrl(url()), {}); }
};

TEST_F(AskRemoteSize, AsksByHead) {
  serveInTurn({test::found("123456789")});
  EXPECT_EQ(ask(), 9u);
  EXPECT_EQ(questions.all(), std::vector<std::string>{"HEAD /file"});
}

TEST_F(AskRemoteSize, GoesPastNoProxy) {
  for (const char* name : {"http_proxy", "all_proxy", "ALL_PROXY"}) {
    serveInTurn({});
    ::setenv(name, "http://127.0.0.1:1", 1);
    EXPECT_EQ(ask(), std::nullopt) << name;
    ::unsetenv(name);
  }
}

TEST_F(AskRemoteSize, StandsAServerThatIsNotThere) {
  EXPECT_EQ(askRemoteSize(parseHttpUrl("http://127.0.0.1:1/"), {}), std::nullopt);
}

TEST_F(AskRemoteSize, TakesNoMoreThanAHead) {
  serve([](const test::Peer& peer) {
    peer.request();
    while (peer.send(std::string(1000, 'x'))) {
    }
  });
  EXPECT_EQ(ask(), std::nullopt);
}

TEST_F(AskRemoteSize, GivesASilentServerUp) {
  serve([](const test::Peer& peer) { peer.waitForClose(); });
  const auto start = steady_clock::now();
  EXPECT_EQ(ask(), std::nullopt);
  const auto waited = steady_clock::now() - start;
  EXPECT_GE(waited, seconds(2));
  EXPECT_LT(waited, seconds(20));
}

TEST_F(AskRemoteSize, EndsWhenItIsToldTo) {
  serve([](const test::Peer& peer) { peer.waitForClose(); });
  const Event over;
  over.set();
  const auto start = steady_clock::now();
  EXPECT_EQ(askRemoteSize(parseHttpUrl(url()), {over.descriptor()}), std::nullopt);
  EXPECT_LT(steady_clock::now() - start, seconds(2));
}

/// A terminal whose text another thread may wait for.
class Terminal : public std::streambuf {
 public:
  /// @return false when the text does not come for half a minute.
  bool waitFor(const std::string& text) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, seconds(30),
                              [&] { return m_text.find(text) != std::string::npos; });
  }
  std::string text() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
  }

 private:
  int_type overflow(int_type character) override {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_text += traits_type::to_char_type(character);
    m_changed.notify_all();
    return character;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::string m_text;
};

/// Serves half a file, its length on a second connection, and, when the terminal shows that, the
/// rest.
class HalfwayServer {
 public:
  HalfwayServer(Terminal& terminal, const std::string& body)
      : m_listener(test::listenOnLoopback(4)) {
    const timeval limit{30, 0};
    ::setsockopt(m_listener.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    m_thread = std::thread([this, &terminal, body] { serve(terminal, body); });
  }
  ~HalfwayServer() { m_thread.join(); }
  HalfwayServer(const HalfwayServer&) = delete;
  HalfwayServer& operator=(const HalfwayServer&) = delete;

  std::string url() const {
    return "http://127.0.0.1:" + std::to_string(test::portOf(m_listener.get())) + "/file";
  }
  std::string question() {
    m_thread.join();
    m_thread = std::thread([] {});
    return m_question;
  }

 private:
  void serve(Terminal& terminal, const std::string& body) {
    const test::Descriptor transfer = accept();
    const test::Peer peer(transfer.get());
    peer.request();
    const std::string all = test::found(body);
    const std::size_t half = all.size() - body.size() / 2;
    peer.send(all.substr(0, half));
    answerHead(all.substr(0, all.size() - body.size()));
    terminal.waitFor(" %");
    peer.send(all.substr(half));
  }
  test::Descriptor accept() const {
    return test::Descriptor(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
  }
  void answerHead(const std::string& head) {
    const test::Descriptor socket = accept();
    const test::Peer peer(socket.get());
    m_question = peer.request();
    peer.send(head);
  }

  test::Descriptor m_listener;
  std::string m_question;
  std::thread m_thread;
};

TEST_F(FetchTest, ATerminalShowsShareRateAndRemainingTime) {
  const std::string body = test::pattern(2000000);
  Terminal terminal;
  HalfwayServer server(terminal, body);
  std::ostringstream out;
  std::ostream err(&terminal);
  CommandContext context{out, err};
  context.errorIsTerminal = true;
  const std::string address = server.url();
  const char* const argv[] = {"trelvo", "fetch", address.c_str(), "-o", output.c_str()};
  EXPECT_EQ(runTrelvo(5, argv, context), kExitGood);
  EXPECT_EQ(content(), body);
  EXPECT_EQ(server.question().rfind("HEAD /file HTTP/1.1\r\n", 0), 0u);
  const std::regex bar(
      R"(\[#{12}\.{12}\]  50 %  1\.0 MB of 2\.0 MB  [0-9.]+ [kM]B/s  (stalled|[0-9:]+ left))");
  EXPECT_TRUE(std::regex_search(terminal.text(), bar)) << terminal.text();
  const std::string end = std::string(kWipe) + "trelvo: wrote 2000000 bytes\n";
  EXPECT_EQ(terminal.text().substr(terminal.text().size() - end.size()), end);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace trelvo::tool
