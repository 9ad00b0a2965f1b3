#pragma once
// Small helpers shared by the TLS tests: a TCP socket with the OpenSSL plug-in, its error
// text, the plug-in's view, and our own socket as a TLS server for one connection.

#include <stdio.h>

#include <functional>
#include <string>
#include <thread>

#include "net/ssl_openssl.h"
#include "net/tcp_socket.h"
#include "platform/rtl/object.h"
#include "platform/rtl/utf.h"
#include "tests/peers/net/peer_openssl_server.h"

namespace tlstest {

using Socket = rtl::Owned<net::TTCPBlockSocket>;

// Whatever plug-in class is registered, these sockets talk TLS through OpenSSL.
inline Socket NewTlsSocket() { return rtl::MakeOwned<net::TTCPBlockSocket>(net::SSLClassOf<net::TSSLOpenSSL>()); }

inline std::string Desc(const net::TBlockSocket& Sock) { return rtl::StringToUtf8(Sock.LastErrorDesc()); }

// The certificates the TLS peers present, made once for the test run.
inline const peers::TestCertificates& Certs() { return peers::TestCertificates::Shared(); }

// The standard output of a shell command line, its last line end removed.
inline std::string CommandOutput(const std::string& CommandLine) {
  std::string out;
  if (FILE* pipe = ::popen(CommandLine.c_str(), "r")) {
    char buffer[512];
    std::size_t n;
    while ((n = ::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Our socket as a TLS server on 127.0.0.1 for one connection, served on its own thread:
// accept, TLS with the plug-in as Configure sets it up, read one line and answer
// "echo: " + that line. The results are read after Join().
class OneShotTlsServer {
 public:
  explicit OneShotTlsServer(std::function<void(net::TCustomSSL&)> Configure) {
    FListener->Bind("127.0.0.1", "0");
    FListener->Listen();
    FPort = std::to_string(FListener->GetLocalSinPort());
    FThread = std::thread([this, Configure = std::move(Configure)] { Serve(Configure); });
  }
  ~OneShotTlsServer() { Join(); }
  OneShotTlsServer(const OneShotTlsServer&) = delete;
  OneShotTlsServer& operator=(const OneShotTlsServer&) = delete;

  void Join() {
    if (FThread.joinable()) FThread.join();
  }
  const std::string& PortText() const { return FPort; }

  bool Accepted = false;
  std::string Line;
  std::string ErrorText;
  // The DER certificate the plug-in served with (made by it when it was given none).
  std::string ServedCertificate;

 private:
  void Serve(const std::function<void(net::TCustomSSL&)>& Configure) {
    if (!FListener->CanRead(15000)) {
      ErrorText = "no client came";
      return;
    }
    Socket conn = NewTlsSocket();
    conn->SetSocket(FListener->Accept());
    Configure(*conn->SSL());
    Accepted = conn->SSLAcceptConnection();
    ServedCertificate = conn->SSL()->Certificate();
    if (!Accepted) {
      ErrorText = Desc(*conn);
      return;
    }
    Line = conn->RecvTerminated(10000, "\n");
    if (conn->LastError() == 0) conn->SendString("echo: " + Line + "\n");
  }

  Socket FListener = NewTlsSocket();
  std::string FPort;
  std::thread FThread;
};

}  // namespace tlstest
