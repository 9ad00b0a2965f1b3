#include "net/block_socket.h"

// Waiting for a socket to become readable or writable, alone or in a group.

namespace net {
namespace {

// The select time value of a time-out in milliseconds; -1 waits without limit (null).
const timeval* TimeValue(Integer Timeout, timeval& tv) {
  if (Timeout == -1) return nullptr;
  if (Timeout < 0) Timeout = 0;
  tv.tv_sec = Timeout / 1000;
  tv.tv_usec = (Timeout % 1000) * 1000;
  return &tv;
}

}  // namespace

bool TBlockSocket::WaitSocket(Integer Timeout, bool Write) {
  TFDSet set = FFDSet;
  timeval tv{};
  const Integer r = Write ? sys::select(0, nullptr, &set, nullptr, TimeValue(Timeout, tv))
                          : sys::select(0, &set, nullptr, nullptr, TimeValue(Timeout, tv));
  SockCheck(r);
  return FLastError == 0 && r > 0;
}

bool TBlockSocket::PollReadable(Integer Timeout) { return WaitSocket(Timeout, false); }

bool TBlockSocket::WaitInSteps(Integer Timeout, bool (TBlockSocket::*Poll)(Integer)) {
  Integer rounds = 0;
  Integer first = Timeout;
  if (FHeartbeatRate != 0 && Timeout != -1) {
    rounds = Timeout / FHeartbeatRate;
    first = Timeout % FHeartbeatRate;
  }
  if ((this->*Poll)(first)) return true;
  for (Integer n = 0; n <= rounds; ++n) {
    DoHeartbeat();
    if (FStopFlag.exchange(false)) return false;
    if ((this->*Poll)(FHeartbeatRate)) return true;
  }
  return false;
}

bool TBlockSocket::CanRead(Integer Timeout) {
  const bool result = WaitInSteps(Timeout, &TBlockSocket::PollReadable);
  ExceptCheck();
  if (result) DoStatus(HR_CanRead, String());
  return result;
}

bool TBlockSocket::CanReadEx(Integer Timeout) {
  if (!FBuffer.empty()) return true;
  return CanRead(Timeout);
}

bool TBlockSocket::CanWrite(Integer Timeout) {
  // A connect or a send to a peer that takes nothing waits here: a stop ends it as it ends
  // a read.
  const bool result = WaitInSteps(Timeout, &TBlockSocket::PollWritable);
  ExceptCheck();
  if (result) DoStatus(HR_CanWrite, String());
  return result;
}

bool TBlockSocket::GroupCanRead(rtl::TList* SocketList, Integer Timeout, rtl::TList* CanReadList) {
  TFDSet set;
  sys::FD_Zero(set);
  auto socket_at = [SocketList](Integer i) -> TBlockSocket* {
    return dynamic_cast<TBlockSocket*>(static_cast<rtl::TObject*>(SocketList->Items(i)));
  };
  for (Integer i = 0; i < SocketList->Count(); ++i)
    if (TBlockSocket* s = socket_at(i)) sys::FD_Set(s->Socket(), set);
  timeval tv{};
  const Integer r = sys::select(0, &set, nullptr, nullptr, TimeValue(Timeout, tv));
  SockCheck(r);
  ExceptCheck();
  const bool result = FLastError == 0 && r > 0;
  CanReadList->Clear();
  if (result)
    for (Integer i = 0; i < SocketList->Count(); ++i)
      if (TBlockSocket* s = socket_at(i); s != nullptr && sys::FD_IsSet(s->Socket(), set))
        CanReadList->Add(static_cast<rtl::TObject*>(s));
  return result;
}

}  // namespace net
