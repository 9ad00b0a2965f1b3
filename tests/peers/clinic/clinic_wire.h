#pragma once
// HTTP/1.1 on a plain POSIX socket for the clinic service double: reading one request
// (Content-Length or chunked body) and writing an answer in the framing asked for.

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "tests/peers/clinic/clinic_request.h"

namespace peers {

enum ClinicReadResult { rrRequest, rrClosed, rrMalformed };

// Reads the next request from Fd into Request (Verb, Path, Version, Headers, Body).
// Pending keeps bytes read past the request for the next one on the same connection.
// Gives up with rrClosed when the peer closes, Stopping is set, or nothing arrives for
// IdleMs.
ClinicReadResult ReadClinicRequest(int Fd, std::string& Pending, ClinicRequest& Request,
                                   const std::atomic<bool>& Stopping, int IdleMs, std::string& Problem);

// Writes all of Bytes; false when the peer is gone.
bool SendAllBytes(int Fd, const std::string& Bytes);

// Splits Body into chunks of at most 1024 bytes and the last empty chunk.
std::string ChunkedBody(const std::string& Body);

}  // namespace peers
