#pragma once
// TTCPBlockSocket: the TCP socket the HTTP client drives. Connect goes directly, through
// a SOCKS server or through an HTTP CONNECT tunnel; the socket owns a TLS plug-in object
// through which every send and receive passes once TLS is on; closing shuts the
// connection down gracefully.

#include <string>

#include "net/socks_socket.h"
#include "net/ssl.h"
#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace net {

using THookAfterConnect = rtl::Event<void(rtl::TObject* Sender)>;

class TTCPBlockSocket : public TSocksBlockSocket {
  RTL_CLASS(TTCPBlockSocket, TSocksBlockSocket)

 public:
  // Create: a plug-in of the process-wide plug-in class (SSLImplementation()).
  TTCPBlockSocket();
  // CreateWithSSL: a plug-in of the given class.
  explicit TTCPBlockSocket(TSSLClass SSLPlugin);
  ~TTCPBlockSocket() override;
  // Closes the socket (through the plug-in), then frees the plug-in.
  void Destroy() override;

  void CloseSocket() override;
  // Directly, or through SOCKS when SocksIP is set, else through the HTTP tunnel when
  // HTTPTunnelIP is set; OnAfterConnect follows a connect that leaves no error.
  void Connect(const std::string& IP, const std::string& Port) override;
  // With SocksIP set: a SOCKS bind, the SOCKS server listening for us.
  void Listen() override;
  // With a SOCKS session: waits for the bind's second answer and returns this socket.
  TSocket Accept() override;
  Integer SendBuffer(const void* Buffer, Integer Length) override;
  Integer RecvBuffer(void* Buffer, Integer Length) override;
  // Bytes the plug-in has decrypted and waiting first, else the socket's own count.
  Integer WaitingData() override;
  std::string GetLocalSinIP() override;
  std::string GetRemoteSinIP() override;
  Integer GetLocalSinPort() override;
  Integer GetRemoteSinPort() override;
  Integer GetSocketType() override;
  Integer GetSocketProtocol() override;
  // For error 10091 with a plug-in error, the plug-in's own text.
  String GetErrorDescEx() override;

  // Starts TLS as the client on the connected socket; a failure is error 10091.
  void SSLDoConnect();
  // Ends TLS in both directions.
  void SSLDoShutdown();
  // Starts TLS as the server on an accepted socket; false (error 10091) on failure.
  bool SSLAcceptConnection();

  TCustomSSL* SSL() const { return FSSL.get(); }

  const THookAfterConnect& OnAfterConnect() const { return FOnAfterConnect; }
  void SetOnAfterConnect(THookAfterConnect Value) { FOnAfterConnect = std::move(Value); }
  const std::string& HTTPTunnelIP() const { return FHTTPTunnelIP; }
  void SetHTTPTunnelIP(const std::string& Value) { FHTTPTunnelIP = Value; }
  const std::string& HTTPTunnelPort() const { return FHTTPTunnelPort; }
  void SetHTTPTunnelPort(const std::string& Value) { FHTTPTunnelPort = Value; }
  bool HTTPTunnel() const { return FHTTPTunnel; }
  const std::string& HTTPTunnelUser() const { return FHTTPTunnelUser; }
  void SetHTTPTunnelUser(const std::string& Value) { FHTTPTunnelUser = Value; }
  const std::string& HTTPTunnelPass() const { return FHTTPTunnelPass; }
  void SetHTTPTunnelPass(const std::string& Value) { FHTTPTunnelPass = Value; }
  Integer HTTPTunnelTimeout() const { return FHTTPTunnelTimeout; }
  void SetHTTPTunnelTimeout(Integer Value) { FHTTPTunnelTimeout = Value; }

 protected:
  void ConnectViaSocks(const std::string& IP, const std::string& Port);
  void ConnectViaHttpTunnel(const std::string& IP, const std::string& Port);
  void ListenViaSocks();
  void DoAfterConnect();

  THookAfterConnect FOnAfterConnect;
  rtl::Owned<TCustomSSL> FSSL;
  std::string FHTTPTunnelIP;
  std::string FHTTPTunnelPort;
  bool FHTTPTunnel = false;
  std::string FHTTPTunnelRemoteIP;
  std::string FHTTPTunnelRemotePort;
  std::string FHTTPTunnelUser;
  std::string FHTTPTunnelPass;
  Integer FHTTPTunnelTimeout = 30000;
};

}  // namespace net
