#pragma once
// Sets the process-wide TLS plug-in class for one test and restores the one found.

#include "net/ssl.h"

class ScopedSSLImplementation {
 public:
  explicit ScopedSSLImplementation(net::TSSLClass Implementation) : FSaved(net::SSLImplementation()) {
    net::SetSSLImplementation(Implementation);
  }
  ~ScopedSSLImplementation() { net::SetSSLImplementation(FSaved); }
  ScopedSSLImplementation(const ScopedSSLImplementation&) = delete;
  ScopedSSLImplementation& operator=(const ScopedSSLImplementation&) = delete;

 private:
  net::TSSLClass FSaved;
};
