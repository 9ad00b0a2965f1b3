// The clinic service double as a program of its own, for the demo and for trying the
// display by hand: the same server the tests start in-process, set up from switches.
//
//   clinic_double [--port N] [--data FILE] [--base-path /api] [--user U --password P]
//                 [--token-lifetime SECONDS] [--framing length|chunked|until-close]
//                 [--keep-alive] [--fault METHOD=KIND[:ARG]]...
//
// KIND is rpc:CODE[:MESSAGE], http:STATUS[:REASON], body:TEXT, delay:MS, close or
// no-status-line; METHOD is a method name or "*". Faults given here are persistent. The
// first line on stdout is "port N"; the program runs until SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tests/peers/clinic/clinic_double.h"

namespace {

int Number(const std::string& Text, const std::string& Switch) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(Text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != Text.size()) throw std::runtime_error(Switch + " wants a number, not \"" + Text + "\"");
  return value;
}

// "KIND[:ARG[:MORE]]" of a --fault switch.
peers::ClinicFault ParseFault(const std::string& Spec) {
  const std::size_t colon = Spec.find(':');
  const std::string kind = Spec.substr(0, colon);
  const std::string arg = colon == std::string::npos ? std::string() : Spec.substr(colon + 1);
  const std::size_t second = arg.find(':');
  const std::string first = arg.substr(0, second);
  const std::string rest = second == std::string::npos ? std::string() : arg.substr(second + 1);
  peers::ClinicFault fault;
  if (kind == "rpc")
    fault = peers::ClinicFault::RpcError(Number(first, "--fault rpc"), rest.empty() ? "Ошибка" : rest);
  else if (kind == "http")
    fault = peers::ClinicFault::HttpStatus(Number(first, "--fault http"), rest.empty() ? "Error" : rest);
  else if (kind == "body")
    fault = peers::ClinicFault::RawBody(arg);
  else if (kind == "delay")
    fault = peers::ClinicFault::Delay(Number(arg, "--fault delay"));
  else if (kind == "close")
    fault = peers::ClinicFault::Close();
  else if (kind == "no-status-line")
    fault = peers::ClinicFault::NoStatusLine();
  else
    throw std::runtime_error("unknown fault kind \"" + kind + "\"");
  return fault.Always();
}

void Configure(peers::ClinicDouble& Double, int argc, char** argv, int& Port) {
  std::string user = "display", password = "secret";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " wants a value");
      return argv[++i];
    };
    if (arg == "--port") {
      Port = Number(value(), arg);
    } else if (arg == "--data") {
      Double.LoadFile(value());
    } else if (arg == "--base-path") {
      Double.SetBasePath(value());
    } else if (arg == "--user") {
      user = value();
    } else if (arg == "--password") {
      password = value();
    } else if (arg == "--token-lifetime") {
      Double.SetTokenLifetime(Number(value(), arg));
    } else if (arg == "--framing") {
      const std::string framing = value();
      if (framing == "length")
        Double.SetFraming(peers::frLength);
      else if (framing == "chunked")
        Double.SetFraming(peers::frChunked);
      else if (framing == "until-close")
        Double.SetFraming(peers::frUntilClose);
      else
        throw std::runtime_error("--framing is length, chunked or until-close");
    } else if (arg == "--keep-alive") {
      Double.SetKeepAlive(true);
    } else if (arg == "--fault") {
      const std::string spec = value();
      const std::size_t equals = spec.find('=');
      if (equals == std::string::npos) throw std::runtime_error("--fault wants METHOD=KIND[:ARG]");
      Double.AddFault(spec.substr(0, equals), ParseFault(spec.substr(equals + 1)));
    } else {
      throw std::runtime_error("unknown switch " + arg);
    }
  }
  Double.SetCredentials(user, password);
}

}  // namespace

int main(int argc, char** argv) {
  // The signals are taken by sigwait below, not by handlers, so the server threads go on
  // undisturbed until the stop.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  peers::ClinicDouble server;
  try {
    int port = 0;
    Configure(server, argc, argv, port);
    server.Start(port);
  } catch (const std::exception& e) {
    std::cerr << "clinic_double: " << e.what() << "\n";
    return 2;
  }
  std::cout << "port " << server.Port() << std::endl;
  std::cerr << "clinic_double: serving " << server.Url() << "\n";
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  return 0;
}
