// The HTTP layer, on Boost.Beast: one thread of events holds every
// connection, so that a client that is slow or idle costs a little memory
// and never a thread. What touches the database runs in a pool of
// workers, verification in a pool of its own, and their answers come back
// to the thread of events to be sent. The only file that includes Boost.
#include "board/server.h"

#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <time.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "board/metrics.h"
#include "board/notify.h"
#include "board/routes.h"
#include "board/site.h"
#include "board/store.h"
#include "board/table_cache.h"
#include "board/url.h"
#include "replay/format.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

const int DATABASE_WORKERS = 8;
const int VERIFIERS = 2;
// A connection that lingers after its last answer, for the client to read
// it before the close: how long, at most.
const int LINGER_SECONDS = 2;

class Session;

struct Server {
  asio::io_context events{1};
  asio::thread_pool workers{DATABASE_WORKERS};
  asio::thread_pool verifiers{VERIFIERS};
  tcp::acceptor acceptor{events};
  tcp::acceptor metricsAcceptor{events};
  asio::steady_timer watchdog{events};
  asio::signal_set signals{events, SIGTERM, SIGINT, SIGHUP};
  asio::steady_timer closing{events};
  Store* store;
  Site* site = nullptr;
  TableCache* tables = OpenTableCache();
  Metrics* metrics = OpenMetrics();
  std::vector<Network> trustedProxies;
  std::vector<Network> metricsFrom;
  int rate;
  int keep;
  std::string logPath;
  FILE* log = stderr;
  bool stopping = false;
  Clock::time_point closingAt = Clock::time_point::max();
  size_t maxConnections = 1000;
  std::set<Session*> sessions;
  std::map<std::string, int> perAddress;
  int submissionsUnderWay = 0;

  ~Server() {
    if (log && log != stderr) fclose(log);
    CloseSite(site);
    CloseTableCache(tables);
    CloseMetrics(metrics);
  }
};

// Anything a client sent goes to the log with its bytes outside printable
// ASCII (and the backslash) as escapes: one request, one line.
std::string Escaped(beast::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x21 || c > 0x7E || c == '\\') {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Printed(const tcp::endpoint& endpoint) {
  asio::ip::address address = endpoint.address();
  std::string host = address.to_string();
  if (address.is_v6()) host = "[" + host + "]";
  return host + ":" + std::to_string(endpoint.port());
}

// Every value of one header, joined with commas, as HTTP reads them.
std::string Joined(const http::request_parser<http::string_body>::value_type& message,
                   beast::string_view name) {
  std::string all;
  auto range = message.equal_range(name);
  for (auto field = range.first; field != range.second; ++field) {
    if (!all.empty()) all += ",";
    all += std::string(field->value());
  }
  return all;
}

std::string AddressOf(const tcp::socket& socket) {
  beast::error_code ec;
  asio::ip::address address = socket.remote_endpoint(ec).address();
  if (ec) return "-";
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  }
  return address.to_string();
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Server& server, tcp::socket socket, bool metricsOnly)
      : server_(server),
        socket_(std::move(socket)),
        deadline_(server.events),
        buffer_(HEADER_BYTES + 4096),
        metricsOnly_(metricsOnly) {
    peer_ = AddressOf(socket_);
    address_ = peer_;
    proxied_ = InNetworks(server_.trustedProxies, peer_);
  }

  void Start() {
    server_.sessions.insert(this);
    began_ = Clock::now();
    // A trusted proxy's connection carries many clients' requests: each
    // request is held against its own client's share instead.
    if (!proxied_ && !Hold(peer_)) {
      return RefuseForNow(429, "more than " + std::to_string(CONNECTIONS_PER_ADDRESS) +
                                   " connections from one address");
    }
    if (server_.sessions.size() > server_.maxConnections && !CloseAnIdleOne()) {
      return RefuseForNow(503, "too many visitors at once; try again shortly");
    }
    WaitForRequest();
  }

  bool Idle() const { return idle_; }
  Clock::time_point IdleSince() const { return idleSince_; }

  // Ends the connection now: its pending operation completes with an error.
  void Drop() {
    idle_ = false;  // already making room
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  // Told to end: an idle connection goes now, the rest within the deadline.
  void Closing() {
    if (idle_ || lingering_) {
      Drop();
    } else {
      Expire(CLOSING_SECONDS);
    }
  }

 private:
  // What is under way must be done within `seconds` (and before the end,
  // once told to end); else it is cancelled and said to have timed out.
  void Expire(int seconds) {
    timedOut_ = false;
    deadline_.expires_at(std::min(Clock::now() + std::chrono::seconds(seconds), server_.closingAt));
    deadline_.async_wait(
        [self = shared_from_this(), generation = ++generation_](beast::error_code ec) {
          if (ec || generation != self->generation_) return;
          self->timedOut_ = true;
          beast::error_code ignored;
          self->socket_.cancel(ignored);
        });
  }

  beast::error_code Checked(beast::error_code ec) {
    return ec && timedOut_ ? beast::error_code(beast::error::timeout) : ec;
  }

  // Too many of something at once: said, with a second to wait, and the
  // connection closed.
  void RefuseForNow(int status, const std::string& reason) {
    HttpAnswer answer = Refusal(status, reason);
    answer.headers.push_back({"Retry-After", "1"});
    Send(std::move(answer), false);
  }

  // Counts this connection among its client's; false when that makes more
  // than one client may have.
  bool Hold(const std::string& address) {
    held_ = address;
    holding_ = true;
    return ++server_.perAddress[address] <= CONNECTIONS_PER_ADDRESS;
  }

  void Release() {
    if (!holding_) return;
    holding_ = false;
    auto counted = server_.perAddress.find(held_);
    if (counted != server_.perAddress.end() && --counted->second <= 0) {
      server_.perAddress.erase(counted);
    }
  }

  // With every connection in use, the one idle longest makes room.
  bool CloseAnIdleOne() {
    Session* oldest = nullptr;
    for (Session* session : server_.sessions) {
      if (session != this && session->Idle() &&
          (!oldest || session->IdleSince() < oldest->IdleSince())) {
        oldest = session;
      }
    }
    if (oldest) oldest->Drop();
    return oldest != nullptr;
  }

  void WaitForRequest() {
    if (server_.stopping) return Finish();
    if (buffer_.size() > 0) return ReadHeader();  // the next request is here already
    idle_ = true;
    idleSince_ = Clock::now();
    Expire(IDLE_SECONDS);
    socket_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code ec, size_t bytes) {
                              self->idle_ = false;
                              if (ec) return self->Finish();
                              self->buffer_.commit(bytes);
                              self->ReadHeader();
                            });
  }

  void ReadHeader() {
    began_ = Clock::now();
    counted_ = false;
    address_ = peer_;
    route_ = ROUTE_NONE;
    request_ = HttpRequest();
    Expire(REQUEST_SECONDS);
    parser_.emplace();
    parser_->header_limit(HEADER_BYTES);
    parser_->body_limit(MAX_REPLAY_BYTES);
    http::async_read_header(socket_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                              self->HeaderRead(self->Checked(ec));
                            });
  }

  // A request that failed as it arrived: answered when it can be, counted
  // against its address's rate when it was refused for what it was.
  bool Failed(beast::error_code ec) {
    if (!ec) return false;
    // The log names what arrived of it: its request line, once read.
    if (request_.method.empty() && parser_) {
      request_.method = std::string(parser_->get().method_string());
      SplitTarget(std::string(parser_->get().target()), &request_.path, &request_.query);
    }
    HttpAnswer answer;
    if (ec == beast::error::timeout) {
      answer = Refusal(
          408, "the request did not arrive within " + std::to_string(REQUEST_SECONDS) + " s");
    } else if (ec == http::error::header_limit) {
      answer = Refusal(431, "headers of more than " + std::to_string(HEADER_BYTES) + " bytes");
    } else if (ec == http::error::body_limit) {
      answer = Refusal(413, "larger than any replay can be");
    } else if (ec == http::error::end_of_stream || ec == http::error::partial_message ||
               ec == asio::error::eof || ec == asio::error::connection_reset ||
               ec == asio::error::operation_aborted) {
      Finish();  // the client went away
      return true;
    } else {
      answer = Refusal(400, "not a request this board understands");
    }
    if (answer.status == 408 && server_.stopping) {
      Send(std::move(answer), false);
    } else {
      RefuseCounted(std::move(answer));
    }
    return true;
  }

  // A refusal for what the request was: counted against its address's
  // rate, then sent (so that the count is there before the client hears).
  void RefuseCounted(HttpAnswer answer) {
    if (counted_) return Send(std::move(answer), false);
    counted_ = true;
    asio::post(server_.workers, [self = shared_from_this(), answer = std::move(answer),
                                 guard = asio::make_work_guard(server_.events)]() mutable {
      HttpAnswer ignored;
      AdmitSubmission(self->server_.store, self->server_.rate, self->address_, &ignored);
      asio::post(self->server_.events, [self, answer = std::move(answer)]() mutable {
        self->Send(std::move(answer), false);
      });
    });
  }

  void HeaderRead(beast::error_code ec) {
    if (Failed(ec)) return;
    auto& message = parser_->get();
    request_.method = std::string(message.method_string());
    std::string target(message.target());
    SplitTarget(target, &request_.path, &request_.query);
    address_ = ClientAddress(server_.trustedProxies, peer_, Joined(message, "X-Forwarded-For"),
                             Joined(message, "Forwarded"));
    if (proxied_ && !Hold(address_)) {
      return RefuseForNow(429, "more than " + std::to_string(CONNECTIONS_PER_ADDRESS) +
                                   " requests at once from one address");
    }
    request_.address = address_;
    request_.ifNoneMatch = std::string(message[http::field::if_none_match]);
    request_.range = std::string(message[http::field::range]);
    request_.acceptEncoding = Joined(message, "Accept-Encoding");
    keepAlive_ = message.keep_alive();
    route_ = RouteOf(request_.path, server_.site != nullptr);
    if (metricsOnly_ && route_ != ROUTE_HEALTH && route_ != ROUTE_METRICS) route_ = ROUTE_NONE;
    if (route_ == ROUTE_NONE) return SendAfterBody(Refusal(404, "no such thing here"));
    if (!MethodAllowed(route_, request_.method)) {
      HttpAnswer answer = Refusal(405, "this path answers " + std::string(AllowedMethods(route_)));
      answer.headers.push_back({"Allow", AllowedMethods(route_)});
      return SendAfterBody(std::move(answer));
    }
    if (route_ != ROUTE_SUBMIT) return SendAfterBody(HttpAnswer(), true);
    // A submission: its encoding and length are known before its body
    // comes, and it is counted against the rate before a byte of it is
    // taken in.
    beast::string_view encoding = message[http::field::content_encoding];
    if (!encoding.empty() && !beast::iequals(encoding, "identity")) {
      return RefuseCounted(Refusal(415, "a replay is sent as it is, with no Content-Encoding"));
    }
    if (server_.submissionsUnderWay >= SUBMISSIONS_AT_ONCE) {
      return RefuseForNow(503, "too many submissions at once; try again shortly");
    }
    ++server_.submissionsUnderWay;
    submitting_ = true;
    counted_ = true;
    asio::post(server_.workers,
               [self = shared_from_this(), guard = asio::make_work_guard(server_.events)] {
                 HttpAnswer refusal;
                 bool admitted = AdmitSubmission(self->server_.store, self->server_.rate,
                                                 self->address_, &refusal);
                 std::string name;
                 if (admitted) admitted = NameOfSubmission(self->request_, &name, &refusal);
                 asio::post(self->server_.events, [self, admitted, name, refusal]() mutable {
                   if (!admitted) return self->Send(std::move(refusal), false);
                   self->name_ = name;
                   self->ReadBody();
                 });
               });
  }

  void ReadBody() {
    if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
      continue_.emplace(http::status::continue_, parser_->get().version());
      http::async_write(socket_, *continue_,
                        [self = shared_from_this()](beast::error_code ec, size_t) {
                          if (ec) return self->Finish();
                          self->ReadBodyItself();
                        });
      return;
    }
    ReadBodyItself();
  }

  void ReadBodyItself() {
    http::async_read(
        socket_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
          if (self->Failed(self->Checked(ec))) return;
          self->request_.body = std::move(self->parser_->get().body());
          asio::post(
              self->server_.verifiers, [self, guard = asio::make_work_guard(self->server_.events)] {
                double seconds = 0;
                HttpAnswer answer = Submit(self->server_.store, self->server_.keep, self->request_,
                                           self->name_, &seconds);
                if (seconds > 0) CountVerification(self->server_.metrics, seconds);
                asio::post(self->server_.events, [self, answer = std::move(answer)]() mutable {
                  self->Send(std::move(answer), self->keepAlive_);
                });
              });
        });
  }

  // A request with no body to take: answered once the parser has seen its
  // end; `routed` when its answer is still to be found.
  void SendAfterBody(HttpAnswer answer, bool routed = false) {
    if (!parser_->is_done()) {
      // Nothing but a submission carries a body here.
      return RefuseCounted(Refusal(413, "this path takes no body"));
    }
    if (!routed) return Send(std::move(answer), keepAlive_);
    if (route_ == ROUTE_SITE) {
      SiteAnswer served = ServeSite(server_.site, request_);
      shared_ = served.bytes;
      from_ = served.from;
      count_ = served.count;
      return Send(std::move(served.answer), keepAlive_, true);
    }
    if (route_ == ROUTE_TABLE) return SendTable();
    if (route_ == ROUTE_METRICS) return SendMetrics();
    if (route_ == ROUTE_DAILY) return Send(DailyAnswer(), keepAlive_);
    // Asked of the database: an entry's replay, or whether it answers.
    asio::post(server_.workers,
               [self = shared_from_this(), guard = asio::make_work_guard(server_.events)] {
                 HttpAnswer answer = self->route_ == ROUTE_HEALTH
                                         ? Health(self->server_.store)
                                         : EntryReplay(self->server_.store, self->request_);
                 asio::post(self->server_.events, [self, answer = std::move(answer)]() mutable {
                   self->Send(std::move(answer), self->keepAlive_);
                 });
               });
  }

  // A table: its kept answer while the tables have not changed since it
  // was made, else read by a worker (and kept).
  void SendTable() {
    TableQuery query;
    HttpAnswer refusal;
    if (!ReadTableQuery(request_, &query, &refusal)) return Send(std::move(refusal), keepAlive_);
    // Entries past a course's best kept for their day's table are not its.
    query.limit = std::min(query.limit, server_.keep);
    int64_t version = TablesVersion(server_.store);
    KeptTable kept;
    if (version >= 0 &&
        FindTable(server_.tables, query.key, static_cast<uint64_t>(version), &kept)) {
      return SendKept(kept);
    }
    asio::post(server_.workers, [self = shared_from_this(), query, version,
                                 guard = asio::make_work_guard(server_.events)] {
      std::string body;
      HttpAnswer refusal;
      bool read = TableBody(self->server_.store, query, &body, &refusal);
      KeptTable kept;
      if (read) {
        kept = version >= 0 ? KeepTable(self->server_.tables, query.key,
                                        static_cast<uint64_t>(version), std::move(body))
                            : MakeTable(std::move(body));
      }
      asio::post(self->server_.events, [self, read, kept, refusal]() mutable {
        if (!read) return self->Send(std::move(refusal), self->keepAlive_);
        self->SendKept(kept);
      });
    });
  }

  // The figures, for the operator's monitoring only: on the listen address
  // of their own, or to the clients named for them.
  void SendMetrics() {
    if (!metricsOnly_ && !InNetworks(server_.metricsFrom, address_)) {
      return Send(Refusal(403, "the figures are for the operator's monitoring"), keepAlive_);
    }
    HttpAnswer answer;
    answer.type = "text/plain; version=0.0.4; charset=utf-8";
    answer.headers = {{"Cache-Control", "no-store"}};
    answer.body =
        MetricsText(server_.metrics, DatabaseErrors(server_.store), server_.sessions.size());
    Send(std::move(answer), keepAlive_);
  }

  // A table's answer, or 304 to a client that has it already.
  void SendKept(const KeptTable& kept) {
    HttpAnswer answer;
    answer.type = "application/json";
    answer.headers = {{"Cache-Control", "no-cache"}, {"ETag", kept.tag}};
    bool fresh = request_.ifNoneMatch == kept.tag;
    answer.status = fresh ? 304 : 200;
    shared_ = fresh ? nullptr : kept.body;
    from_ = 0;
    count_ = shared_ ? shared_->size() : 0;
    Send(std::move(answer), keepAlive_, true);
  }

  // Sends the answer; the bytes of a file come from `shared_`.
  void Send(HttpAnswer answer, bool keepAlive, bool fromFile = false) {
    if (submitting_) {
      submitting_ = false;
      --server_.submissionsUnderWay;
    }
    if (!fromFile) {
      shared_ = std::make_shared<const std::string>(std::move(answer.body));
      from_ = 0;
      count_ = shared_->size();
    }
    if (!shared_) count_ = 0;
    status_ = answer.status;
    keepAlive = keepAlive && !server_.stopping;
    response_.emplace();
    response_->version(parser_ && parser_->is_header_done() ? parser_->get().version() : 11);
    response_->result(static_cast<unsigned>(answer.status));
    response_->set("X-Content-Type-Options", "nosniff");
    // Every answer names the board, so that the page it serves knows it
    // has a world table.
    response_->set("X-Fendra-Board", "1");
    if (!answer.type.empty()) response_->set(http::field::content_type, answer.type);
    for (auto& header : answer.headers) response_->set(header.first, header.second);
    response_->keep_alive(keepAlive);
    bool head = request_.method == "HEAD";
    // A HEAD is told the length its GET would have.
    if (answer.status != 304) response_->content_length(count_);
    response_->body() = head || answer.status == 304 || !shared_
                            ? beast::span<const char>()
                            : beast::span<const char>(shared_->data() + from_, count_);
    sentBytes_ = head ? 0 : count_;
    Expire(ANSWER_SECONDS);
    http::async_write(socket_, *response_,
                      [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
                        self->Log();
                        self->shared_.reset();
                        if (self->proxied_) self->Release();
                        if (ec || !keepAlive) return self->Linger();
                        self->WaitForRequest();
                      });
  }

  void Log() {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - began_).count();
    time_t now = time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    char when[32];
    strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string method = request_.method.empty() ? "-" : Escaped(request_.method);
    std::string path = request_.path.empty() ? "-" : Escaped(request_.path);
    fprintf(server_.log, "%s %s %s %s %d %zu %.1f\n", when, address_.c_str(), method.c_str(),
            path.c_str(), status_, sentBytes_, ms);
    fflush(server_.log);
    CountRequest(server_.metrics, route_, status_);
    if (route_ == ROUTE_SUBMIT) CountSubmission(server_.metrics, status_);
  }

  // The answer is out: the client is given a moment to read it before the
  // close, its further bytes read and dropped, so that the close does not
  // reset the connection under the answer.
  void Linger() {
    lingering_ = true;
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    Expire(LINGER_SECONDS);
    Discard();
  }

  void Discard() {
    socket_.async_read_some(asio::buffer(discard_),
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                              if (ec) return self->Finish();
                              self->Discard();
                            });
  }

  void Finish() {
    if (finished_) return;
    finished_ = true;
    if (submitting_) {
      submitting_ = false;
      --server_.submissionsUnderWay;
    }
    beast::error_code ignored;
    deadline_.cancel(ignored);
    socket_.close(ignored);
    server_.sessions.erase(this);
    Release();
    if (server_.stopping && server_.sessions.empty()) server_.closing.cancel();
  }

  Server& server_;
  tcp::socket socket_;
  asio::steady_timer deadline_;
  unsigned generation_ = 0;
  bool timedOut_ = false;
  beast::flat_buffer buffer_;
  std::string peer_;     // who connected
  std::string address_;  // whose request this is: the peer, or the client a proxy names
  std::string held_;     // whose share of connections this one is counted in
  bool holding_ = false;
  bool proxied_ = false;  // the peer is a trusted proxy
  bool metricsOnly_;      // on the figures' own listen address
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::empty_body>> continue_;
  std::optional<http::response<http::span_body<const char>>> response_;
  HttpRequest request_;
  Route route_ = ROUTE_NONE;
  std::string name_;
  std::shared_ptr<const std::string> shared_;
  size_t from_ = 0, count_ = 0, sentBytes_ = 0;
  int status_ = 0;
  char discard_[4096];
  Clock::time_point began_, idleSince_;
  bool idle_ = false, lingering_ = false, finished_ = false;
  bool keepAlive_ = false, submitting_ = false, counted_ = false;
};

void Accept(Server& server, tcp::acceptor& acceptor, bool metricsOnly) {
  acceptor.async_accept([&server, &acceptor, metricsOnly](beast::error_code ec,
                                                          tcp::socket socket) {
    if (server.stopping) return;
    if (!ec) {
      std::make_shared<Session>(server, std::move(socket), metricsOnly)->Start();
      return Accept(server, acceptor, metricsOnly);
    }
    // Out of files for a moment, say: tried again shortly, not at once.
    auto pause = std::make_shared<asio::steady_timer>(server.events, std::chrono::milliseconds(50));
    pause->async_wait([&server, &acceptor, metricsOnly, pause](beast::error_code) {
      if (!server.stopping) Accept(server, acceptor, metricsOnly);
    });
  });
}

// systemd's watchdog is fed while the thread of events and the workers
// both answer. Not the database: a restart would not bring it back, and
// the board reconnects by itself; /healthz tells load balancers.
void FeedWatchdog(Server& server, std::chrono::microseconds every) {
  server.watchdog.expires_after(every);
  server.watchdog.async_wait([&server, every](beast::error_code ec) {
    if (ec || server.stopping) return;
    asio::post(server.workers, [&server, every, guard = asio::make_work_guard(server.events)] {
      asio::post(server.events, [&server, every] {
        if (server.stopping) return;
        NotifySystemd("WATCHDOG=1");
        FeedWatchdog(server, every);
      });
    });
  });
}

void Stop(Server& server) {
  server.stopping = true;
  server.closingAt = Clock::now() + std::chrono::seconds(CLOSING_SECONDS);
  beast::error_code ignored;
  server.acceptor.close(ignored);
  server.metricsAcceptor.close(ignored);
  server.signals.cancel(ignored);
  server.watchdog.cancel();
  NotifySystemd("STOPPING=1");
  // Copied: a session that closes leaves the set.
  std::set<Session*> open = server.sessions;
  for (Session* session : open) session->Closing();
  if (server.sessions.empty()) return;
  server.closing.expires_at(server.closingAt + std::chrono::milliseconds(500));
  server.closing.async_wait([&server](beast::error_code) {
    std::set<Session*> left = server.sessions;
    for (Session* session : left) session->Drop();
  });
}

void WaitForSignals(Server& server) {
  server.signals.async_wait([&server](beast::error_code ec, int signal) {
    if (ec) return;
    if (signal != SIGHUP) return Stop(server);
    // The log was moved aside: it is opened again under its name.
    if (!server.logPath.empty()) {
      FILE* reopened = fopen(server.logPath.c_str(), "a");
      if (reopened) {
        if (server.log != stderr) fclose(server.log);
        server.log = reopened;
      }
    }
    WaitForSignals(server);
  });
}

// As many connections as the process may have files, less a margin for the
// database and the site's files.
size_t ConnectionsAllowed() {
  struct rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 1000;
  if (files.rlim_cur < files.rlim_max && files.rlim_cur < 65536) {
    files.rlim_cur = files.rlim_max < 65536 ? files.rlim_max : 65536;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
  }
  return files.rlim_cur > 128 ? static_cast<size_t>(files.rlim_cur) - 64 : 64;
}

// Listens on HOST:PORT; false, said, when it cannot.
bool Listen(Server& server, tcp::acceptor& acceptor, const std::string& host, int port) {
  beast::error_code ec;
  tcp::resolver resolver(server.events);
  auto found = resolver.resolve(host, std::to_string(port),
                                tcp::resolver::numeric_service | tcp::resolver::passive, ec);
  if (!ec && found.empty()) ec = asio::error::host_not_found;
  if (!ec) {
    tcp::endpoint endpoint = found.begin()->endpoint();
    acceptor.open(endpoint.protocol(), ec);
    // Only a port no one listens on: never shared with another board.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  }
  if (ec) {
    fprintf(stderr, "fendra-board: cannot listen on %s:%d: %s\n", host.c_str(), port,
            ec.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

int ServeBoard(const BoardOptions& options, Store* store) {
  signal(SIGPIPE, SIG_IGN);
  Server server;
  server.store = store;
  server.rate = options.rate;
  server.keep = options.keep;
  server.logPath = options.log;
  server.trustedProxies = options.trustedProxies;
  server.metricsFrom = options.metricsFrom;
  server.maxConnections = ConnectionsAllowed();
  if (options.connections > 0 && static_cast<size_t>(options.connections) < server.maxConnections) {
    server.maxConnections = static_cast<size_t>(options.connections);
  }
  if (!options.log.empty()) {
    server.log = fopen(options.log.c_str(), "a");
    if (!server.log) {
      fprintf(stderr, "fendra-board: %s: the log cannot be written\n", options.log.c_str());
      return 1;
    }
  }
  if (!options.site.empty()) {
    server.site = OpenSite(options.site);
    if (!server.site) {
      fprintf(stderr, "fendra-board: %s: no such folder\n", options.site.c_str());
      return 1;
    }
  }
  if (!Listen(server, server.acceptor, options.host, options.port)) return 1;
  if (options.metricsPort >= 0 &&
      !Listen(server, server.metricsAcceptor, options.metricsHost, options.metricsPort)) {
    return 1;
  }
  fprintf(server.log, "fendra-board: listening on %s\n",
          Printed(server.acceptor.local_endpoint()).c_str());
  if (server.metricsAcceptor.is_open()) {
    fprintf(server.log, "fendra-board: the figures on %s/metrics\n",
            Printed(server.metricsAcceptor.local_endpoint()).c_str());
  }
  fflush(server.log);
  NotifySystemd("READY=1");
  long long watchdog = WatchdogMicroseconds();
  if (watchdog > 0) {
    NotifySystemd("WATCHDOG=1");
    FeedWatchdog(server, std::chrono::microseconds(watchdog / 2));
  }
  WaitForSignals(server);
  Accept(server, server.acceptor, false);
  if (server.metricsAcceptor.is_open()) Accept(server, server.metricsAcceptor, true);
  server.events.run();
  server.workers.join();
  server.verifiers.join();
  return 0;
}
