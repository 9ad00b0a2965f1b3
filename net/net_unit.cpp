#include "net/net_unit.h"

#include "net/openssl_loader.h"
#include "net/socket_binding.h"
#include "net/ssl.h"
#include "net/ssl_openssl.h"

namespace net {

void InitializeNet() {
  StartSocketLayer();
  // HTTPS where OpenSSL is present; without it sockets keep the plug-in that says so.
  if (LoadTlsLibraries()) SetSSLImplementation(SSLClassOf<TSSLOpenSSL>());
}

void FinalizeNet() {
  SetSSLImplementation(nullptr);
  FinalizeTlsLibraries();
  StopSocketLayer();
}

}  // namespace net
