/*
 * Moves bytes from the socket to the caller through FBuffer, which holds what was received but not
 * yet consumed. The packet reader empties FBuffer before it touches the socket, and the line,
 * block and stream readers are built on it and put their surplus back. Raw, peek and datagram
 * reads go straight to the socket and bypass FBuffer, so mixing them with buffered reads can
 * change the order in which bytes are seen. Failure shows in FLastError, since an empty or zero
 * result can also be valid.
 */
#include <cstring>

#include "net/block_socket.h"
#include "net/helpers.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/numbers.h"

// Receiving: raw buffers, packets through the line buffer, lines, fixed-size blocks,
// integers, streams, peeking and datagrams.

namespace net {
namespace {

// Upper limit for what WaitingData reports, and so for the buffer that RecvPacket allocates from
// it.
constexpr Integer MaxPacket = 65536;

// The first byte is the lowest: 10 27 00 00 (hex) gives 16 + 39 * 256 = 10000. Missing bytes count
// as zero. The cast to unsigned char stops a byte of 80 hex or more from being sign-extended over
// the higher bits.
Cardinal LittleEndianValue(const std::string& Bytes) {
  Cardinal value = 0;
  for (std::size_t i = 0; i < 4 && i < Bytes.size(); ++i)
    value |= static_cast<Cardinal>(static_cast<unsigned char>(Bytes[i])) << (8 * i);
  return value;
}

}  // namespace

// The counter, status hook and monitor get the data as it came off the wire, so they run before
// the read filter. Len is a reference, and its value after the filter is what RecvBuffer returns.
void TBlockSocket::AfterReceive(void* Buffer, Integer& Len) {
  FRecvCounter += Len;
  if (HasStatusHook()) DoStatus(HR_ReadCount, rtl::IntToStr(Len));
  DoMonitor(false, Buffer, Len);
  DoReadFilter(Buffer, Len);
}

Integer TBlockSocket::RecvBuffer(void* Buffer, Integer Length) {
  if (CheckStopFlag()) return 0;
  ThrottleBandwidth(Length, FMaxRecvBandwidth, FNextRecv);
  Integer r = sys::recv(FSocket, Buffer, Length, 0);
  if (r == 0) {
    // An orderly close by the peer: reported as a reset, as the classic layer does.
    SetLastError(sys::WSAECONNRESET);
    // Set after the error is recorded, and without SockCheck on this path, which would clear it
    // again.
    FPeerClosed = true;
  } else {
    SockCheck(r);
  }
  ExceptCheck();
  if (r <= 0) return 0;
  AfterReceive(Buffer, r);
  return r;
}

// Returns whatever is available first, not a full message: buffered bytes, then bytes waiting in
// the socket, then what arrives within Timeout.
std::string TBlockSocket::RecvPacket(Integer Timeout) {
  ResetLastError();
  std::string result;
  if (!FBuffer.empty()) {
    result.swap(FBuffer);
  } else {
    rtl::Sleep(0);
    Integer waiting = WaitingData();
    if (waiting > 0) {
      result.resize(static_cast<std::size_t>(waiting));
      // The string is sized for the expected bytes, then cut to the number really delivered, which
      // is 0 on failure.
      result.resize(static_cast<std::size_t>(RecvBuffer(result.data(), waiting)));
    } else if (CanRead(Timeout)) {
      waiting = WaitingData();
      if (waiting == 0) {
        // Readable with nothing waiting: the peer closed or reset the connection. One
        // read tells which (0 bytes, or the reset's error), or hands over data that
        // arrived meanwhile.
        waiting = 4096;
      }
      result.resize(static_cast<std::size_t>(waiting));
      result.resize(static_cast<std::size_t>(RecvBuffer(result.data(), waiting)));
    } else if (FLastError == 0) {
      // CanRead gives false without an error when time runs out or when a stop request ends the
      // wait; both are recorded as a time-out.
      SetLastError(sys::WSAETIMEDOUT);
    }
  }
  if (FConvertLineEnd && !result.empty()) {
    // The second half of a CR LF (or LF CR) whose first half ended the previous line.
    if ((FLastCR && result.front() == LF) || (FLastLF && result.front() == CR)) result.erase(0, 1);
    // The marks apply to the first byte after the line end alone, so they are dropped once any
    // data has come.
    FLastCR = false;
    FLastLF = false;
  }
  ExceptCheck();
  return result;
}

// Collects packets until Terminator appears and returns the text before it, without the
// terminator. On failure the result is empty.
std::string TBlockSocket::RecvTerminated(Integer Timeout, const std::string& Terminator) {
  ResetLastError();
  if (Terminator.empty()) return std::string();
  // In this mode CR LF, LF CR, a lone CR and a lone LF each end a line.
  const bool line_end_mode = FConvertLineEnd && Terminator == CRLF;
  std::string work;
  std::size_t searched = 0;  // everything before this was searched without a find
  std::size_t found = std::string::npos;
  std::size_t end_length = 0;
  Integer timeout = Timeout;
  for (;;) {
    const Cardinal started = TickCountMs();
    const std::string packet = RecvPacket(timeout);
    if (FLastError != 0) break;
    work += packet;
    if (line_end_mode) {
      found = work.find_first_of("\r\n", searched);
      if (found != std::string::npos) {
        const char first = work[found];
        const char other = first == CR ? LF : CR;
        if (found + 1 < work.size() && work[found + 1] == other) {
          end_length = 2;
        } else {
          // A lone CR or LF; when it is the last byte received, its partner may still
          // come in the next packet and is dropped there.
          end_length = 1;
          FLastCR = first == CR;
          FLastLF = first == LF;
        }
      }
      searched = work.size();
    } else {
      found = work.find(Terminator, searched);
      // The terminator may be split between packets, so its length less one byte is searched
      // again: with 10 bytes and a terminator of 4, the next search starts at 7.
      searched = work.size() >= Terminator.size() ? work.size() - Terminator.size() + 1 : 0;
      end_length = Terminator.size();
    }
    // The limit is on the line: a short line followed by more data in the same packet
    // is fine, a line that is already too long without its end is not.
    const std::size_t line_length = found != std::string::npos ? found : work.size();
    // A limit of 0 means no limit.
    if (FMaxLineLength != 0 && line_length > static_cast<std::size_t>(FMaxLineLength)) {
      SetLastError(sys::WSAENOBUFS);
      break;
    }
    if (found != std::string::npos) break;
    if (!FInterPacketTimeout) {
      // Timeout covers the whole line here: of 1000 ms, a packet that took 300 ms leaves 700. With
      // FInterPacketTimeout set, each packet gets the full time.
      timeout -= static_cast<Integer>(TickSpan(started, TickCountMs()));
      if (timeout <= 0) {
        SetLastError(sys::WSAETIMEDOUT);
        break;
      }
    }
  }
  std::string result;
  if (FLastError == 0 && found != std::string::npos) {
    result.assign(work, 0, found);
    // "AB", CR, LF, "CD" returns "AB" and keeps "CD" for the next read.
    FBuffer.assign(work, found + end_length, std::string::npos);
  } else {
    // The incomplete line goes back, so a later call can continue with it.
    FBuffer = std::move(work);
  }
  ExceptCheck();
  return result;
}

std::string TBlockSocket::RecvString(Integer Timeout) {
  std::string result = RecvTerminated(Timeout, CRLF);
  if (FLastError != 0) result.clear();
  return result;
}

// Fills Buffer with exactly Len bytes unless an error stops it; the return value then tells how
// many bytes were stored.
Integer TBlockSocket::RecvBufferEx(void* Buffer, Integer Len, Integer Timeout) {
  ResetLastError();
  if (Len <= 0) return 0;
  char* target = static_cast<char*>(Buffer);
  Integer done = 0;
  Integer timeout = Timeout;
  while (done < Len) {
    const Cardinal started = TickCountMs();
    std::string packet = RecvPacket(timeout);
    if (FLastError != 0) break;
    const auto take = static_cast<Integer>(
        packet.size() < static_cast<std::size_t>(Len - done) ? packet.size() : static_cast<std::size_t>(Len - done));
    std::memcpy(target + done, packet.data(), static_cast<std::size_t>(take));
    done += take;
    // RecvPacket has emptied FBuffer, so the surplus can replace its content without losing
    // anything.
    if (static_cast<std::size_t>(take) < packet.size()) FBuffer.assign(packet, static_cast<std::size_t>(take));
    if (done < Len && !FInterPacketTimeout) {
      timeout -= static_cast<Integer>(TickSpan(started, TickCountMs()));
      if (timeout <= 0) {
        SetLastError(sys::WSAETIMEDOUT);
        ExceptCheck();
        break;
      }
    }
  }
  return done;
}

// All or nothing: any error gives an empty string, even if some bytes had arrived.
std::string TBlockSocket::RecvBufferStr(Integer Len, Integer Timeout) {
  ResetLastError();
  if (Len < 1) return std::string();
  std::string result(static_cast<std::size_t>(Len), '\0');
  const Integer n = RecvBufferEx(result.data(), Len, Timeout);
  if (FLastError != 0) return std::string();
  result.resize(static_cast<std::size_t>(n));
  return result;
}

// Fetches a whole packet into FBuffer and takes one byte from it. A result of 0 may be data or a
// failure; FLastError tells which.
Byte TBlockSocket::RecvByte(Integer Timeout) {
  ResetLastError();
  if (FBuffer.empty()) FBuffer = RecvPacket(Timeout);
  if (FLastError != 0 || FBuffer.empty()) return 0;
  const auto result = static_cast<Byte>(FBuffer.front());
  FBuffer.erase(0, 1);
  return result;
}

Integer TBlockSocket::RecvInteger(Integer Timeout) {
  const std::string bytes = RecvBufferStr(4, Timeout);
  if (FLastError != 0) return 0;
  return static_cast<Integer>(LittleEndianValue(bytes));
}

// Counterpart of SendBlock: a 4-byte length, then the data. A length of 0 or below gives an empty
// string.
std::string TBlockSocket::RecvBlock(Integer Timeout) {
  const Integer length = RecvInteger(Timeout);
  if (FLastError != 0) return std::string();
  return RecvBufferStr(length, Timeout);
}

// There is no length, so the loop runs until an error; the usual end is the peer's close, which
// leaves WSAECONNRESET.
void TBlockSocket::RecvStreamRaw(rtl::TStream* Stream, Integer Timeout) {
  for (;;) {
    const std::string packet = RecvPacket(Timeout);
    if (FLastError != 0) break;
    WriteBytesToStream(Stream, packet);
  }
}

// Reads in chunks to bound memory: 150000 bytes with a chunk of 65536 are two chunks and a rest of
// 18928. Timeout applies to each piece anew.
void TBlockSocket::RecvStreamSize(rtl::TStream* Stream, Integer Timeout, Integer Size) {
  ResetLastError();
  const Integer chunk = FSendMaxChunk > 0 ? FSendMaxChunk : 65536;
  for (Integer n = Size / chunk; n > 0; --n) {
    const std::string piece = RecvBufferStr(chunk, Timeout);
    if (FLastError != 0) return;
    WriteBytesToStream(Stream, piece);
  }
  const Integer rest = Size % chunk;
  if (rest > 0) {
    const std::string piece = RecvBufferStr(rest, Timeout);
    if (FLastError != 0) return;
    WriteBytesToStream(Stream, piece);
  }
}

void TBlockSocket::RecvStream(rtl::TStream* Stream, Integer Timeout) {
  const Integer size = RecvInteger(Timeout);
  if (FLastError == 0) RecvStreamSize(Stream, Timeout, size);
}

// The size arrives high byte first: 00 00 01 00 is read as 65536 and swapped to 256.
void TBlockSocket::RecvStreamIndy(rtl::TStream* Stream, Integer Timeout) {
  const Integer size = RecvInteger(Timeout);
  if (FLastError == 0)
    RecvStreamSize(Stream, Timeout, static_cast<Integer>(SwapLongBytes(static_cast<Cardinal>(size))));
}

Integer TBlockSocket::PeekBuffer(void* Buffer, Integer Length) {
  const Integer r = sys::recv(FSocket, Buffer, Length, MSG_PEEK);
  SockCheck(r);
  ExceptCheck();
  return r > 0 ? r : 0;
}

Byte TBlockSocket::PeekByte(Integer Timeout) {
  Byte result = 0;
  if (CanRead(Timeout)) {
    const Integer r = sys::recv(FSocket, &result, 1, MSG_PEEK);
    if (r == 0) {
      SetLastError(sys::WSAECONNRESET);
      FPeerClosed = true;
    } else {
      SockCheck(r);
    }
    if (r <= 0) result = 0;
  } else if (FLastError == 0) {
    SetLastError(sys::WSAETIMEDOUT);
  }
  ExceptCheck();
  return result;
}

// A result of 0 is an empty datagram, not a close, so no error is set. The sender's address lands
// in FRemoteSin, where SendBufferTo finds its target.
Integer TBlockSocket::RecvBufferFrom(void* Buffer, Integer Length) {
  if (CheckStopFlag()) return 0;
  ThrottleBandwidth(Length, FMaxRecvBandwidth, FNextRecv);
  const Integer r = sys::recvfrom(FSocket, Buffer, Length, 0, FRemoteSin);
  SockCheck(r);
  ExceptCheck();
  if (r <= 0) return 0;
  FRecvCounter += r;
  if (HasStatusHook()) DoStatus(HR_ReadCount, rtl::IntToStr(r));
  DoMonitor(false, Buffer, r);
  return r;
}

Integer TBlockSocket::WaitingData() {
  Cardinal waiting = 0;
  if (sys::ioctlsocket(FSocket, FIONREAD, &waiting) != 0) return 0;
  return waiting > static_cast<Cardinal>(MaxPacket) ? MaxPacket : static_cast<Integer>(waiting);
}

// Gives the buffered count alone when there is one, not the sum with the socket's.
Integer TBlockSocket::WaitingDataEx() {
  if (!FBuffer.empty()) return static_cast<Integer>(FBuffer.size());
  return WaitingData();
}

void TBlockSocket::Purge() {
  rtl::Sleep(1);
  try {
    while (!FBuffer.empty() || WaitingData() > 0) {
      RecvPacket(0);
      // An error ends the loop, since a broken socket might never run empty.
      if (FLastError != 0) break;
    }
  } catch (...) {
    // Purging is best effort: whatever went wrong, the data is gone either way.
  }
  ResetLastError();
}

}  // namespace net
