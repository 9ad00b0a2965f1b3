/*
 * Sends data by cutting it into chunks, delaying each to keep the bandwidth limit, and repeating
 * partial sends until a chunk is out. Strings, integers, blocks and streams all end up in
 * SendBuffer, which also does the counting and reporting; datagrams take a separate path with one
 * call each. Size prefixes must match the byte order that the receiving methods expect.
 */
#include <cstring>

#include "net/block_socket.h"
#include "net/helpers.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/numbers.h"

// Sending: buffers in pieces, strings, integers, blocks and streams; datagrams; the
// bandwidth throttle and the stop flag that every transfer checks first.

namespace net {

// The exchange reads and clears the flag in one step, so one stop request ends one transfer and
// the next can proceed.
bool TBlockSocket::CheckStopFlag() {
  DoHeartbeat();
  if (!FStopFlag.exchange(false)) return false;
  SetLastError(sys::WSAECONNABORTED);
  ExceptCheck();
  return true;
}

// Next is the earliest time for the following transfer, kept separately for each direction. A
// limit of 0 or below switches the throttle off.
void TBlockSocket::ThrottleBandwidth(Integer Length, Integer MaxB, Cardinal& Next) {
  if (FStopFlag || MaxB <= 0) return;
  const Cardinal now = TickCountMs();
  if (now < Next) {
    const Cardinal wait = Next - now;
    if (HasStatusHook()) DoStatus(HR_Wait, rtl::IntToStr(wait));
    // Sleeps in quarter seconds so that a stop request is seen soon.
    rtl::Sleep(wait % 250);
    for (Cardinal n = wait / 250; n > 0 && !FStopFlag; --n) rtl::Sleep(250);
  }
  // Sending 5000 bytes at 10000 per second blocks the next transfer for 500 ms. The division in
  // double keeps the fraction and avoids overflow.
  Next = TickCountMs() + static_cast<Cardinal>(static_cast<double>(Length) / MaxB * 1000);
}

// Returns the bytes really sent, even after an error, so the caller's totals stay right.
Integer TBlockSocket::SendPiece(const char* Data, Integer Length) {
  Integer sent = 0;
  // send() may take less than offered; the rest follows until the piece is out.
  while (sent < Length) {
    const Integer r = sys::send(FSocket, Data + sent, Length - sent, 0);
    SockCheck(r);
    if (FLastError == sys::WSAEWOULDBLOCK) {
      // Nothing was taken, so the same bytes are offered again once the socket is writable.
      // CanWrite has replaced the would-block code by then.
      if (CanWrite(FNonblockSendTimeout)) continue;
      if (FLastError == 0) SetLastError(sys::WSAETIMEDOUT);
    }
    if (FLastError != 0) break;
    sent += r;
  }
  return sent;
}

Integer TBlockSocket::SendBuffer(const void* Buffer, Integer Length) {
  if (CheckStopFlag()) return 0;
  DoMonitor(true, Buffer, Length);
  const char* data = static_cast<const char*>(Buffer);
  const Integer chunk = FSendMaxChunk > 0 ? FSendMaxChunk : Length;
  Integer total = 0;
  while (total < Length) {
    const Integer piece = Length - total < chunk ? Length - total : chunk;
    ThrottleBandwidth(piece, FMaxSendBandwidth, FNextSend);
    const Integer sent = SendPiece(data + total, piece);
    // Progress is counted before the error test, because a piece can fail after part of it went
    // out.
    if (sent > 0) {
      total += sent;
      FSendCounter += sent;
      if (HasStatusHook()) DoStatus(HR_WriteCount, rtl::IntToStr(sent));
    }
    if (FLastError != 0) break;
  }
  ExceptCheck();
  return total;
}

void TBlockSocket::SendByte(Byte Data) { SendBuffer(&Data, 1); }

void TBlockSocket::SendString(const std::string& Data) { SendBuffer(Data.data(), static_cast<Integer>(Data.size())); }

namespace {

std::string LittleEndian32(Cardinal Value) {
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((Value >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

void TBlockSocket::SendInteger(Integer Data) { SendString(LittleEndian32(static_cast<Cardinal>(Data))); }

// Length and data go out as one string: "abc" becomes 03 00 00 00 followed by the three letters.
void TBlockSocket::SendBlock(const std::string& Data) {
  SendString(LittleEndian32(static_cast<Cardinal>(Data.size())) + Data);
}

// Sends from the stream's current position to its end, reading one chunk at a time.
void TBlockSocket::SendStreamCore(rtl::TStream* Stream, bool WithSize, bool Indy) {
  ResetLastError();
  if (Stream == nullptr) return;
  const Integer chunk = FSendMaxChunk > 0 ? FSendMaxChunk : 65536;
  // Taken before the first read, which moves the position.
  const auto remaining = static_cast<Cardinal>(Stream->Size() - Stream->Position());
  std::string piece;
  bool first = true;
  for (;;) {
    piece = ReadBytesFromStream(Stream, chunk);
    if (piece.empty()) break;
    // The size is put before the first piece alone, which makes it 4 bytes longer than a chunk;
    // SendBuffer splits it again if FSendMaxChunk is set.
    if (first && WithSize) piece.insert(0, Indy ? PackLongBE(remaining) : LittleEndian32(remaining));
    first = false;
    SendString(piece);
    if (FLastError != 0) break;
  }
}

void TBlockSocket::SendStreamRaw(rtl::TStream* Stream) { SendStreamCore(Stream, false, false); }

void TBlockSocket::SendStream(rtl::TStream* Stream) { SendStreamCore(Stream, true, false); }

void TBlockSocket::SendStreamIndy(rtl::TStream* Stream) { SendStreamCore(Stream, true, true); }

// The data is not split, since each sendto makes a datagram of its own.
Integer TBlockSocket::SendBufferTo(const void* Buffer, Integer Length) {
  if (CheckStopFlag()) return 0;
  DoMonitor(true, Buffer, Length);
  ThrottleBandwidth(Length, FMaxSendBandwidth, FNextSend);
  const Integer r = sys::sendto(FSocket, Buffer, Length, 0, FRemoteSin);
  SockCheck(r);
  ExceptCheck();
  if (r <= 0) return 0;
  FSendCounter += r;
  if (HasStatusHook()) DoStatus(HR_WriteCount, rtl::IntToStr(r));
  return r;
}

}  // namespace net
