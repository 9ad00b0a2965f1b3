/*
 * Plays the server side of HTTP exchanges from a caller's function. The constructor binds, listens
 * and starts a thread; Run accepts one connection at a time and passes it to the script as a
 * ScriptedConnection. The reads of that connection record what arrived through Keep, and a mutex
 * guards the records because tests read them from another thread. The destructor raises a flag and
 * joins the thread.
 */
#include "tests/peers/net/scripted_server.h"

#include <charconv>
#include <exception>

#include "platform/rtl/utf.h"

namespace peers {

namespace {

// The plain block socket makes no socket of its own kind; the server speaks TCP.
class TStreamSocket : public net::TBlockSocket {
 public:
  rtl::Integer GetSocketType() override { return SOCK_STREAM; }
  rtl::Integer GetSocketProtocol() override { return IPPROTO_TCP; }
};

// Changes ASCII letters only, so the length and every offset stay the same.
std::string Upper(std::string Value) {
  for (char& c : Value)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Value;
}

// The value of header Name (upper-case, with its colon) in Block; empty when absent.
std::string HeaderValue(const std::string& Block, const std::string& Name) {
  const std::string upper = Upper(Block);
  // The leading CR LF ties the match to the start of a line, so "EXPECT:" is not found inside
  // "X-Expect:". The search uses the upper-case copy, while the value is cut from Block and keeps
  // its case.
  const auto at = upper.find("\r\n" + Name);
  if (at == std::string::npos) return {};
  const auto start = at + 2 + Name.size();
  std::string value = Block.substr(start, Block.find("\r\n", start) - start);
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return value;
}

}  // namespace

std::string ScriptedConnection::ReadHeaderBlock() {
  const std::string block = FSock.RecvTerminated(ScriptedServer::kReadTimeout, "\r\n\r\n");
  if (FSock.LastError() != 0) return {};
  // The terminator is put back so that the kept request matches what was sent.
  const std::string whole = block + "\r\n\r\n";
  FServer.Keep(whole, true);
  return whole;
}

// Each line read without error is kept as a request of its own.
std::string ScriptedConnection::ReadLine() {
  const std::string line = FSock.RecvString(ScriptedServer::kReadTimeout);
  if (FSock.LastError() == 0) FServer.Keep(line + "\r\n", true);
  return line;
}

std::string ScriptedConnection::ReadBody(int Count) {
  const std::string body = FSock.RecvBufferStr(Count, ScriptedServer::kReadTimeout);
  FServer.Keep(body, false);
  return body;
}

std::string ScriptedConnection::ReadRequest() {
  std::string request = ReadHeaderBlock();
  if (request.empty()) return request;
  // Such a client holds its body back until it gets an interim answer; the script sends that and
  // then calls ReadBody itself.
  if (Upper(HeaderValue(request, "EXPECT:")) == "100-CONTINUE") return request;
  const std::string length = HeaderValue(request, "CONTENT-LENGTH:");
  // Stays 0 when the header is absent or does not start with a number, and no body is read then.
  int size = 0;
  std::from_chars(length.data(), length.data() + length.size(), size);
  if (size > 0) request += ReadBody(size);
  return request;
}

void ScriptedConnection::Send(const std::string& Bytes) { FSock.SendString(Bytes); }

void ScriptedConnection::Reset() {
  // Lingering for zero seconds makes the close send a reset.
  FSock.SetLinger(true, 0);
  FSock.CloseSocket();
}

ScriptedServer::ScriptedServer(Script AScript) : FScript(std::move(AScript)), FListener(rtl::Create<TStreamSocket>()) {
  // Port 0 lets the system choose; the real number is read back once the socket listens.
  FListener->Bind("127.0.0.1", "0");
  if (FListener->LastError() == 0) FListener->Listen();
  if (FListener->LastError() != 0) {
    FFailure = "cannot listen: " + rtl::StringToUtf8(FListener->LastErrorDesc());
    return;
  }
  FPort = FListener->GetLocalSinPort();
  FThread = std::thread([this] { Run(); });
}

ScriptedServer::~ScriptedServer() {
  // A script still running is waited for, so destruction can last as long as its pending reads.
  FStopping = true;
  if (FThread.joinable()) FThread.join();
}

void ScriptedServer::Run() {
  while (!FStopping) {
    // The short wait lets the loop notice FStopping within about 20 ms when nobody connects.
    if (!FListener->CanRead(20)) continue;
    const net::TSocket handle = FListener->Accept();
    if (handle == sys::INVALID_SOCKET) continue;
    rtl::Owned<TStreamSocket> sock(rtl::Create<TStreamSocket>());
    sock->SetSocket(handle);
    // The old value becomes the index: the first connection gets 0 while AcceptedCount() already
    // says 1.
    ScriptedConnection connection(*sock, *this, FAccepted++);
    try {
      FScript(connection);
    } catch (const std::exception& e) {
      // Caught here, a failed script is noted and the next connection is still served.
      std::lock_guard<std::mutex> guard(FLock);
      FFailure += std::string("script failed: ") + e.what() + "\n";
    }
    sock->CloseSocket();
  }
}

void ScriptedServer::Keep(const std::string& Bytes, bool NewRequest) {
  std::lock_guard<std::mutex> guard(FLock);
  // Body bytes join the last request, or start an entry when nothing was kept before them.
  if (NewRequest || FRequests.empty())
    FRequests.push_back(Bytes);
  else
    FRequests.back() += Bytes;
}

std::vector<std::string> ScriptedServer::Requests() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FRequests;
}

std::string ScriptedServer::LastRequest() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FRequests.empty() ? std::string() : FRequests.back();
}

std::string ScriptedServer::Failure() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FFailure;
}

}  // namespace peers
