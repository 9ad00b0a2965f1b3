/*
 * Carries a TCP stream over one of three routes, with TLS layered on top on request. Connect
 * clears the route flags, picks the route and runs the hook; the address getters later read those
 * flags to answer for the far end rather than for the proxy. SSLDoConnect or SSLAcceptConnection
 * needs a connected socket, and from then on SendBuffer and RecvBuffer go through FSSL instead of
 * the inherited calls. Failures collect in FLastError, which later steps test before they go on,
 * and ExceptCheck follows once the state has been stored.
 */
#include "net/tcp_socket.h"

#include <algorithm>

#include "net/address_text.h"
#include "net/helpers.h"

namespace net {

namespace {

constexpr Byte kSocksConnect = 1;
constexpr Byte kSocksBind = 2;

}  // namespace

TTCPBlockSocket::TTCPBlockSocket() : TTCPBlockSocket(SSLImplementation()) {}

// A null class falls back to the process-wide one. The plug-in receives this socket, since it
// works on the socket's handle and time-outs.
TTCPBlockSocket::TTCPBlockSocket(TSSLClass SSLPlugin)
    : FSSL((SSLPlugin != nullptr ? SSLPlugin : SSLImplementation())->Create(this)) {}

TTCPBlockSocket::~TTCPBlockSocket() = default;

void TTCPBlockSocket::Destroy() {
  // The inherited destruction closes the socket, which may still talk TLS.
  TSocksBlockSocket::Destroy();
  // Freed last, because CloseSocket still asks the plug-in to shut TLS down.
  FSSL.reset();
}

void TTCPBlockSocket::DoAfterConnect() {
  if (FOnAfterConnect) FOnAfterConnect(this);
}

// --- Connection -------------------------------------------------------------------------

void TTCPBlockSocket::CloseSocket() {
  // TLS must end first: its closing message still has to travel over the open socket, before the
  // send direction is shut below.
  if (FSSL && FSSL->SSLEnabled()) FSSL->Shutdown();
  // After an error there is no orderly end to wait for, so the socket goes straight to the
  // inherited close.
  if (FSocket != sys::INVALID_SOCKET && FLastError == 0) {
    // Tell the peer we are done and drain what it still sends, so the close is orderly
    // and does not turn into a reset.
    sys::shutdown(FSocket, sys::SD_SEND);
    Purge();
  }
  TSocksBlockSocket::CloseSocket();
}

void TTCPBlockSocket::Connect(const std::string& IP, const std::string& Port) {
  // A new connection has no proxy session yet; the addresses of an earlier one must not
  // show through a direct connection made afterwards.
  FUsingSocks = false;
  FHTTPTunnel = false;
  if (!FSocksIP.empty())
    ConnectViaSocks(IP, Port);
  else if (!FHTTPTunnelIP.empty())
    ConnectViaHttpTunnel(IP, Port);
  else
    TSocksBlockSocket::Connect(IP, Port);
  // On a proxied route the proxy has already agreed by now, so the hook finds a stream that
  // reaches the target.
  if (FLastError == 0) DoAfterConnect();
}

void TTCPBlockSocket::ConnectViaSocks(const std::string& IP, const std::string& Port) {
  // The inherited connect goes to the proxy; the real target travels only inside the SOCKS
  // request.
  TSocksBlockSocket::Connect(FSocksIP, FSocksPort);
  if (FLastError == 0) {
    const bool ok = SocksOpen() && SocksRequest(kSocksConnect, IP, Port) && SocksResponse();
    // The steps stop at the first that fails. One that fails without setting an error still has to
    // count as a failed connect, so a code is supplied here.
    if (!ok && FLastError == 0) SetLastError(sys::WSASYSNOTREADY);
    FSocksLocalIP = FSocksResponseIP;
    FSocksLocalPort = FSocksResponsePort;
    // The remote side is the target as the caller gave it, while the local side is what the SOCKS
    // server answered.
    FSocksRemoteIP = IP;
    FSocksRemotePort = Port;
  }
  ExceptCheck();
  DoStatus(HR_Connect, IP + ":" + Port);
}

void TTCPBlockSocket::ConnectViaHttpTunnel(const std::string& IP, const std::string& Port) {
  const std::string port = std::to_string(ResolvePort(Port));
  TSocksBlockSocket::Connect(FHTTPTunnelIP, FHTTPTunnelPort);
  if (FLastError != 0) return;
  FHTTPTunnel = false;
  // An IPv6 literal needs brackets to keep its colons apart from the port's: "::1" with port 443
  // is sent as "CONNECT [::1]:443 HTTP/1.0".
  const std::string target = IsIPv6Text(IP) ? "[" + IP + "]" : IP;
  std::string request = "CONNECT " + target + ":" + port + " HTTP/1.0" + CRLF;
  if (!FHTTPTunnelUser.empty())
    request += "Proxy-Authorization: Basic " + Base64EncodeText(FHTTPTunnelUser + ":" + FHTTPTunnelPass) + CRLF;
  request += CRLF;
  SendString(request);
  // Reads the whole reply header up to its blank line, so that what follows belongs to the
  // tunnelled stream. Lines are cut at LF, which is why a blank line may still hold a CR. The
  // time-out applies to each line, not to the whole reply.
  while (FLastError == 0) {
    const std::string line = RecvTerminated(FHTTPTunnelTimeout, std::string(1, LF));
    if (FLastError != 0 || line.empty() || line == "\r") break;
    // "HTTP/1.x 2.." : the tenth character is the first digit of the status.
    if (line.size() > 11 && line.compare(0, 5, "HTTP/") == 0) FHTTPTunnel = line[9] == '2';
  }
  // An answer such as "HTTP/1.0 407 ..." has '4' at index 9, leaves the flag false and ends as a
  // refused connection.
  if (FLastError == 0 && !FHTTPTunnel) SetLastError(sys::WSAECONNREFUSED);
  FHTTPTunnelRemoteIP = IP;
  FHTTPTunnelRemotePort = Port;
  ExceptCheck();
}

void TTCPBlockSocket::Listen() {
  if (FSocksIP.empty())
    TSocksBlockSocket::Listen();
  else
    ListenViaSocks();
}

void TTCPBlockSocket::ListenViaSocks() {
  // The local address has to be read before the connect to the SOCKS server, which puts this
  // socket on another connection. An address of all zeros names no host, so the machine's name is
  // sent instead.
  std::string ip = TSocksBlockSocket::GetLocalSinIP();
  if (ip == "0.0.0.0") ip = LocalName();
  const std::string port = std::to_string(TSocksBlockSocket::GetLocalSinPort());
  TSocksBlockSocket::Connect(FSocksIP, FSocksPort);
  bool ok = false;
  if (FLastError == 0) ok = SocksOpen() && SocksRequest(kSocksBind, ip, port) && SocksResponse();
  if (!ok && FLastError == 0) SetLastError(sys::WSANO_RECOVERY);
  // An answer of all zeros means the server listens on its own address, the one we reached it by.
  FSocksLocalIP = FSocksResponseIP == "0.0.0.0" ? FSocksIP : FSocksResponseIP;
  FSocksLocalPort = FSocksResponsePort;
  // The peer is unknown until Accept reads the second answer.
  FSocksRemoteIP.clear();
  FSocksRemotePort.clear();
  ExceptCheck();
  DoStatus(HR_Listen, std::string());
}

TSocket TTCPBlockSocket::Accept() {
  if (!FUsingSocks) return TSocksBlockSocket::Accept();
  // The SOCKS server accepted for us: its second answer names the peer, and this very
  // connection now carries the accepted stream.
  if (!SocksResponse() && FLastError == 0) SetLastError(sys::WSANO_RECOVERY);
  FSocksRemoteIP = FSocksResponseIP;
  FSocksRemotePort = FSocksResponsePort;
  ExceptCheck();
  DoStatus(HR_Accept, std::string());
  // This is the object's own handle, not a new one as in a plain accept, so closing either closes
  // both.
  return FSocket;
}

// --- Addresses --------------------------------------------------------------------------

std::string TTCPBlockSocket::GetLocalSinIP() {
  return FUsingSocks ? FSocksLocalIP : TSocksBlockSocket::GetLocalSinIP();
}

Integer TTCPBlockSocket::GetLocalSinPort() {
  return FUsingSocks ? ResolvePort(FSocksLocalPort) : TSocksBlockSocket::GetLocalSinPort();
}

std::string TTCPBlockSocket::GetRemoteSinIP() {
  if (FUsingSocks) return FSocksRemoteIP;
  // Names the target, not the proxy at the other end of the TCP connection.
  if (FHTTPTunnel) return FHTTPTunnelRemoteIP;
  return TSocksBlockSocket::GetRemoteSinIP();
}

Integer TTCPBlockSocket::GetRemoteSinPort() {
  if (FUsingSocks) return ResolvePort(FSocksRemotePort);
  if (FHTTPTunnel) return ResolvePort(FHTTPTunnelRemotePort);
  return TSocksBlockSocket::GetRemoteSinPort();
}

Integer TTCPBlockSocket::GetSocketType() { return 1; }

Integer TTCPBlockSocket::GetSocketProtocol() { return 6; }

// --- Transfer ---------------------------------------------------------------------------

Integer TTCPBlockSocket::SendBuffer(const void* Buffer, Integer Length) {
  if (!FSSL->SSLEnabled()) return TSocksBlockSocket::SendBuffer(Buffer, Length);
  if (CheckStopFlag()) return 0;
  ResetLastError();
  DoMonitor(true, Buffer, Length);
  const char* data = static_cast<const char*>(Buffer);
  Integer total = 0;
  while (total < Length) {
    // The lower bound of 1 keeps the loop moving when the chunk limit is zero or negative. With
    // Length 10 and a limit of 4 the pieces are 4, 4 and 2, if each goes out whole.
    const Integer piece = std::min(Length - total, std::max<Integer>(FSendMaxChunk, 1));
    ThrottleBandwidth(piece, FMaxSendBandwidth, FNextSend);
    const Integer sent = FSSL->SendBuffer(data + total, piece);
    // Nothing sent without an error would loop for ever: it is a failed transfer too.
    if (FSSL->LastError() != 0 || sent <= 0) {
      SetLastError(sys::WSASYSNOTREADY);
      break;
    }
    FSendCounter += sent;
    if (HasStatusHook()) DoStatus(HR_WriteCount, std::to_string(sent));
    // Advances by what was really sent, so a short write is continued from the right byte. After a
    // failure the result is the count sent before it.
    total += sent;
  }
  ExceptCheck();
  return total;
}

Integer TTCPBlockSocket::RecvBuffer(void* Buffer, Integer Length) {
  if (!FSSL->SSLEnabled()) return TSocksBlockSocket::RecvBuffer(Buffer, Length);
  if (CheckStopFlag()) return 0;
  ResetLastError();
  ThrottleBandwidth(Length, FMaxRecvBandwidth, FNextRecv);
  Integer count = FSSL->RecvBuffer(Buffer, Length);
  // The plug-in's error belongs to this call, as TSSLOpenSSL clears it at the start of each
  // transfer. A zero count is a close only when data was asked for.
  if (FSSL->LastError() != 0 || count < 0) {
    SetLastError(sys::WSASYSNOTREADY);
  } else if (count == 0 && Length > 0) {
    // The peer ended TLS in order: the same orderly close a plain socket reports.
    SetLastError(sys::WSAECONNRESET);
    FPeerClosed = true;
  }
  ExceptCheck();
  if (count > 0) AfterReceive(Buffer, count);
  return std::max<Integer>(count, 0);
}

Integer TTCPBlockSocket::WaitingData() {
  Integer result = 0;
  if (FSSL->SSLEnabled() && FSocket != sys::INVALID_SOCKET) result = FSSL->WaitingData();
  // Bytes already decrypted no longer show on the socket, so the plug-in is asked first. With TLS
  // on, the socket's own count is of encrypted bytes and does not promise readable data.
  if (result == 0) result = TSocksBlockSocket::WaitingData();
  return result;
}

// --- TLS --------------------------------------------------------------------------------

void TTCPBlockSocket::SSLDoConnect() {
  ResetLastError();
  // The socket records only this general code; the plug-in keeps the detail, which GetErrorDescEx
  // fetches.
  if (!FSSL->Connect()) SetLastError(sys::WSASYSNOTREADY);
  ExceptCheck();
}

void TTCPBlockSocket::SSLDoShutdown() {
  ResetLastError();
  FSSL->BiShutdown();
}

bool TTCPBlockSocket::SSLAcceptConnection() {
  ResetLastError();
  if (!FSSL->Accept()) SetLastError(sys::WSASYSNOTREADY);
  ExceptCheck();
  return FLastError == 0;
}

String TTCPBlockSocket::GetErrorDescEx() {
  // A failed SOCKS connect can set the same code, so the plug-in's text is used only when the
  // plug-in has an error of its own.
  if (FLastError == sys::WSASYSNOTREADY && FSSL && FSSL->LastError() != 0) return FSSL->LastErrorDesc();
  return TSocksBlockSocket::GetErrorDescEx();
}

}  // namespace net
