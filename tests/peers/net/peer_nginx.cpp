#include "tests/peers/net/peer_nginx.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace peers {

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kTaskset = "/usr/bin/taskset";

// The HTTPS listener of the server block; empty without a certificate.
std::string TlsConfig(const NginxTls& Tls, int SslPort) {
  if (Tls.CertificateFile.empty()) return {};
  return "    listen 127.0.0.1:" + std::to_string(SslPort) +
         " ssl;\n"
         "    ssl_certificate " +
         Tls.CertificateFile +
         ";\n"
         "    ssl_certificate_key " +
         Tls.KeyFile +
         ";\n"
         "    ssl_protocols TLSv1.2 TLSv1.3;\n"
         "    location = /sni { default_type text/plain; return 200 \"$ssl_server_name\"; }\n";
}

// The reverse-proxy location; empty when none is set.
std::string ProxyConfig(const std::string& Location, const std::string& Target) {
  if (Location.empty()) return {};
  return "    location " + Location + " { proxy_pass " + Target + "; }\n";
}

std::string Config(const std::string& Dir, int Port, const std::string& Tls) {
  return "daemon off;\n"
         "master_process off;\n"
         "error_log " +
         Dir +
         "error.log warn;\n"
         "pid " +
         Dir +
         "nginx.pid;\n"
         "events { worker_connections 128; }\n"
         "http {\n"
         "  access_log off;\n"
         "  client_body_temp_path " +
         Dir +
         "tmp/body;\n"
         "  proxy_temp_path " +
         Dir +
         "tmp/proxy;\n"
         "  fastcgi_temp_path " +
         Dir +
         "tmp/fastcgi;\n"
         "  uwsgi_temp_path " +
         Dir +
         "tmp/uwsgi;\n"
         "  scgi_temp_path " +
         Dir +
         "tmp/scgi;\n"
         "  default_type application/octet-stream;\n"
         "  types { text/html html; text/plain txt; application/json json; }\n"
         "  keepalive_timeout 60;\n"
         "  keepalive_requests 100000;\n"
         "  gzip on;\n"
         "  gzip_types text/plain;\n"
         "  gzip_min_length 1;\n"
         "  gzip_http_version 1.0;\n"
         "  server {\n"
         "    listen 127.0.0.1:" +
         std::to_string(Port) +
         ";\n"
         "    server_name localhost;\n" +
         Tls + "    root " + Dir +
         "www;\n"
         "    location /ssi/ { ssi on; }\n"
         "  }\n"
         "}\n";
}

// The whole answer to a plain GET of Path on 127.0.0.1:Port, read until the server closes;
// empty when nothing answers within a few seconds.
std::string RawGet(int Port, const std::string& Path) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(static_cast<uint16_t>(Port));
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  const std::string request = "GET " + Path + " HTTP/1.0\r\n\r\n";
  if (::connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

}  // namespace

bool NginxServer::Start(const std::string& Cpus) {
  FFailure = MissingBinary(kNginx, "nginx");
  if (FFailure.empty() && !Cpus.empty()) FFailure = MissingBinary(kTaskset, "util-linux");
  if (!FFailure.empty()) return false;
  const std::string dir = FDir.Native("");
  // A worker that drops privileges must still read what it serves.
  ::chmod(dir.c_str(), 0755);
  std::filesystem::create_directories(FDir.Native("www"));
  std::filesystem::create_directories(FDir.Native("tmp"));
  const std::string token = "nginx fixture " + std::to_string(std::random_device{}()) + " in " + dir;
  WriteFile("fixture-token.txt", token);
  // nginx needs its port in the configuration, so a port taken between the probe and
  // nginx's bind is met by trying again with another.
  for (int attempt = 0; attempt < 5; ++attempt) {
    FPort = FreeLoopbackPort();
    FSslPort = 0;
    for (int probe = 0; probe < 10 && !FTls.CertificateFile.empty() && (FSslPort == 0 || FSslPort == FPort); ++probe)
      FSslPort = FreeLoopbackPort();
    std::ofstream(FDir.Native("nginx.conf"))
        << Config(dir, FPort, TlsConfig(FTls, FSslPort) + ProxyConfig(FProxyLocation, FProxyTarget));
    std::vector<std::string> argv = {
        kNginx, "-p", dir, "-c", FDir.Native("nginx.conf"), "-e", FDir.Native("error.log")};
    // taskset sets the affinity and then becomes nginx, whose workers inherit it.
    if (!Cpus.empty()) argv.insert(argv.begin(), {kTaskset, "-c", Cpus});
    if (FDaemon.Start(argv, FDir.Native("nginx.log"), FPort)) {
      // Whatever listens must be this nginx and not a server of another test process
      // that took the port in the meantime: it has to serve this folder's token.
      const std::string answer = RawGet(FPort, "/fixture-token.txt");
      if (answer.size() >= token.size() && answer.compare(answer.size() - token.size(), token.size(), token) == 0)
        return true;
      FDaemon.Stop();
      FFailure = "port " + PortText() + " was answered by another server";
      continue;
    }
    FFailure = FDaemon.Failure() + "\nerror log:\n" + FDir.Read("error.log");
  }
  return false;
}

void NginxServer::WriteFile(const std::string& Name, const std::string& Bytes) const {
  const std::filesystem::path path = FDir.Native("www/" + Name);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << Bytes;
  ::chmod(path.c_str(), 0644);
}

}  // namespace peers
