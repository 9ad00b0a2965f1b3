/*
 * Opens, configures, connects and closes one socket and resolves its addresses. Bind and Connect
 * follow one path: FillSockAddr turns the text into an address, CreateSocketFor opens a socket of
 * that family if there is none, and then the system call runs. Options set before a socket exists
 * wait in a list and are applied when one is created. Failures travel in FLastError, which the
 * next step tests; in Bind and Connect, ExceptCheck comes near the end, so that the object's state
 * is settled before it may raise.
 */
#include "net/block_socket.h"

#include <netinet/in.h>

#include <cstring>

#include "net/address_text.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"

// Life, socket creation and options, connection, addresses and name services.

namespace net {
namespace {

// SF_Any becomes AF_UNSPEC, which leaves the family open; FillSockAddr takes that value as its
// sign to look at the form of the address text.
Integer FamilyToAF(TSocketFamily Family) {
  switch (Family) {
    case SF_IP4:
      return AF_INET;
    case SF_IP6:
      return AF_INET6;
    default:
      return AF_UNSPEC;
  }
}

// 1500 gives 1 s and 500000 us. Zero and negative values give a zero timeval, which as a socket
// time-out means waiting without limit.
timeval MillisecondsToTimeval(Integer Ms) {
  timeval tv{};
  if (Ms > 0) {
    tv.tv_sec = Ms / 1000;
    tv.tv_usec = (Ms % 1000) * 1000;
  }
  return tv;
}

}  // namespace

TBlockSocket::TBlockSocket(const String& /*Stub*/) : TBlockSocket() {}

TBlockSocket::~TBlockSocket() {
  // Free() has closed the socket through CloseSocket; this only covers an object that
  // was deleted without it, so no descriptor leaks.
  if (FSocket != sys::INVALID_SOCKET) sys::closesocket(FSocket);
  ClearDelayedOptions();
}

// CloseSocket is virtual, so an override need not reach AbortSocket, which drops the waiting
// options. Clearing them here as well covers that case and does nothing on an empty list.
void TBlockSocket::Destroy() {
  CloseSocket();
  ClearDelayedOptions();
}

// --- Socket creation ---------------------------------------------------------------

void TBlockSocket::CreateSocket() {
  // With SF_Any nothing is created, because the family is not known until an address is resolved.
  // Otherwise sin carries only the family, which is all CreateSocketFor reads from it.
  ResetLastError();
  if (FFamily != SF_Any && FSocket == sys::INVALID_SOCKET) {
    TVarSin sin;
    std::memset(&sin, 0, sizeof(sin));
    sin.AddressFamily = FFamily == SF_IP6 ? AF_INET6 : AF_INET;
    CreateSocketFor(sin);
  }
}

void TBlockSocket::CreateSocketByName(const std::string& Value) {
  ResetLastError();
  if (FSocket != sys::INVALID_SOCKET) return;
  TVarSin sin;
  // The address is resolved only to learn its family, so the port does not matter.
  FillSockAddr(sin, Value, "0");
  if (FLastError == 0) CreateSocketFor(sin);
}

void TBlockSocket::CreateSocketFor(const TVarSin& Sin) {
  // The stop flag, the counters and the last error are reset even when a socket is already open;
  // the steps after the test below are for a new socket only.
  FStopFlag = false;
  FRecvCounter = 0;
  FSendCounter = 0;
  ResetLastError();
  if (FSocket != sys::INVALID_SOCKET) return;
  FBuffer.clear();
  FBinded = false;
  FIP6used = Sin.AddressFamily == AF_INET6;
  // Type and protocol come from virtual methods that return 0 in this class; a descendant supplies
  // its own by overriding them.
  FSocket = sys::socket(Sin.AddressFamily, GetSocketType(), GetSocketProtocol());
  if (FSocket == sys::INVALID_SOCKET) FLastError = sys::WSAGetLastError();
  sys::FD_Zero(FFDSet);
  if (FSocket != sys::INVALID_SOCKET) sys::FD_Set(FSocket, FFDSet);
  ExceptCheck();
  // Only a socket that exists is reported, configured and handed to the hook.
  if (FSocket == sys::INVALID_SOCKET) return;
  DoStatus(HR_SocketCreate, FIP6used ? String(u"IPv6") : String(u"IPv4"));
  // Waiting options go in before the creation hook runs, so the hook meets a configured socket and
  // whatever it sets itself comes last.
  ProcessDelayedOptions();
  DoCreateSocket();
}

void TBlockSocket::FillSockAddr(TVarSin& Sin, const std::string& IP, const std::string& Port) {
  DoStatus(HR_ResolvingBegin, IP + ':' + Port);
  ResetLastError();
  Integer family = FamilyToAF(FFamily);
  if (FSocket != sys::INVALID_SOCKET) {
    // An open socket fixes the family: the address must be one it can use.
    family = FIP6used ? AF_INET6 : AF_INET;
  } else if (family == AF_UNSPEC) {
    // A literal address decides the family by its form. A host name leaves it open, and FPreferIP4
    // is handed to the resolver below.
    if (IsIPv4Text(IP))
      family = AF_INET;
    else if (IsIPv6Text(IP))
      family = AF_INET6;
  }
  FLastError = ResolveSockAddr(Sin, IP, Port, family, GetSocketProtocol(), GetSocketType(), FPreferIP4);
  if (FLastError == 0) {
    // The hook is tested first so that the address text is not built when nobody listens.
    if (HasStatusHook()) DoStatus(HR_ResolvingEnd, SockAddrText(Sin) + ':' + std::to_string(SockAddrPort(Sin)));
  } else {
    FLastErrorDesc = GetErrorDescEx();
  }
}

// --- Options -----------------------------------------------------------------------

void TBlockSocket::DelayedOption(TNetSockOption* Value) {
  // Takes ownership of Value: ApplyOption frees it, or ClearDelayedOptions does if no socket ever
  // comes.
  if (FSocket == sys::INVALID_SOCKET)
    FDelayedOptions.insert(FDelayedOptions.begin(), Value);
  else
    ApplyOption(Value);
}

void TBlockSocket::ProcessDelayedOptions() {
  std::vector<TNetSockOption*> options;
  // The list is emptied before the loop because ApplyOption frees each option, and FDelayedOptions
  // must not keep pointers to freed objects.
  options.swap(FDelayedOptions);
  for (auto it = options.rbegin(); it != options.rend(); ++it) ApplyOption(*it);
}

void TBlockSocket::ClearDelayedOptions() {
  for (TNetSockOption* option : FDelayedOptions) rtl::Free(option);
  FDelayedOptions.clear();
}

void TBlockSocket::ApplyOption(TNetSockOption* Value) {
  // The results of the calls below are not checked, so an option the system refuses leaves
  // FLastError as it was. Connect depends on this when it restores the blocking mode after a
  // failure.
  const int flag = Value->Enabled ? 1 : 0;
  const int value = Value->Value;
  auto set_int = [this](int level, int name, int v) { sys::setsockopt(FSocket, level, name, &v, sizeof(v)); };
  switch (Value->Option) {
    case SOT_Linger: {
      linger li{};
      li.l_onoff = flag;
      // The system counts linger in whole seconds, the caller in milliseconds: 2500 becomes 2.
      li.l_linger = value / 1000;
      sys::setsockopt(FSocket, SOL_SOCKET, SO_LINGER, &li, sizeof(li));
      break;
    }
    case SOT_RecvBuff:
      set_int(SOL_SOCKET, SO_RCVBUF, value);
      break;
    case SOT_SendBuff:
      set_int(SOL_SOCKET, SO_SNDBUF, value);
      break;
    case SOT_NonBlock: {
      // The field changes here and not in SetNonBlockMode, so a request still waiting for a socket
      // does not show in NonBlockMode() yet.
      FNonBlockMode = Value->Enabled;
      Cardinal on = FNonBlockMode ? 1 : 0;
      sys::ioctlsocket(FSocket, FIONBIO, &on);
      break;
    }
    case SOT_RecvTimeout: {
      const timeval tv = MillisecondsToTimeval(value);
      sys::setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
      break;
    }
    case SOT_SendTimeout: {
      const timeval tv = MillisecondsToTimeval(value);
      sys::setsockopt(FSocket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
      break;
    }
    case SOT_Reuse:
      set_int(SOL_SOCKET, SO_REUSEADDR, flag);
      break;
    case SOT_TTL:
      // IPv4 and IPv6 keep this setting under different levels and names; FIP6used tells which
      // kind of socket is open.
      if (FIP6used)
        set_int(IPPROTO_IPV6, IPV6_UNICAST_HOPS, value);
      else
        set_int(IPPROTO_IP, IP_TTL, value);
      break;
    case SOT_Broadcast:
      set_int(SOL_SOCKET, SO_BROADCAST, flag);
      break;
    case SOT_MulticastTTL:
      if (FIP6used)
        set_int(IPPROTO_IPV6, IPV6_MULTICAST_HOPS, value);
      else
        set_int(IPPROTO_IP, IP_MULTICAST_TTL, value);
      break;
    case SOT_MulticastLoop:
      if (FIP6used)
        set_int(IPPROTO_IPV6, IPV6_MULTICAST_LOOP, flag);
      else
        set_int(IPPROTO_IP, IP_MULTICAST_LOOP, flag);
      break;
  }
  // The option is used up by being applied; callers must not touch Value afterwards.
  rtl::Free(Value);
}

namespace {

TNetSockOption* MakeOption(TNetSockOptionType Kind, bool Enabled, Integer Value) {
  TNetSockOption* option = rtl::Create<TNetSockOption>();
  option->Option = Kind;
  option->Enabled = Enabled;
  option->Value = Value;
  return option;
}

}  // namespace

void TBlockSocket::SetLinger(bool Enable, Integer Linger) { DelayedOption(MakeOption(SOT_Linger, Enable, Linger)); }

void TBlockSocket::SetTimeout(Integer Timeout) {
  SetSendTimeout(Timeout);
  SetRecvTimeout(Timeout);
}

void TBlockSocket::SetSendTimeout(Integer Timeout) { DelayedOption(MakeOption(SOT_SendTimeout, false, Timeout)); }

void TBlockSocket::SetRecvTimeout(Integer Timeout) { DelayedOption(MakeOption(SOT_RecvTimeout, false, Timeout)); }

void TBlockSocket::EnableReuse(bool Value) { DelayedOption(MakeOption(SOT_Reuse, Value, 0)); }

void TBlockSocket::SetNonBlockMode(bool Value) { DelayedOption(MakeOption(SOT_NonBlock, Value, 0)); }

void TBlockSocket::SetSizeRecvBuffer(Integer Size) { DelayedOption(MakeOption(SOT_RecvBuff, false, Size)); }

void TBlockSocket::SetSizeSendBuffer(Integer Size) { DelayedOption(MakeOption(SOT_SendBuff, false, Size)); }

void TBlockSocket::SetTTL(Integer TTL) { DelayedOption(MakeOption(SOT_TTL, false, TTL)); }

Integer TBlockSocket::SizeRecvBuffer() {
  int value = 0;
  int len = sizeof(value);
  // A failed query reports 1024 instead, unless ExceptCheck raises.
  if (SockCheck(sys::getsockopt(FSocket, SOL_SOCKET, SO_RCVBUF, &value, &len)) != 0) value = 1024;
  ExceptCheck();
  return value;
}

Integer TBlockSocket::SizeSendBuffer() {
  int value = 0;
  int len = sizeof(value);
  if (SockCheck(sys::getsockopt(FSocket, SOL_SOCKET, SO_SNDBUF, &value, &len)) != 0) value = 1024;
  ExceptCheck();
  return value;
}

Integer TBlockSocket::TTL() {
  int value = 0;
  int len = sizeof(value);
  // SockCheck is left out here, so asking for the TTL does not disturb the last error.
  const int r = FIP6used ? sys::getsockopt(FSocket, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &value, &len)
                         : sys::getsockopt(FSocket, IPPROTO_IP, IP_TTL, &value, &len);
  // -1 says "not known" when the socket cannot be asked (no socket yet).
  return r == 0 ? value : -1;
}

void TBlockSocket::SetMaxBandwidth(Integer Value) {
  FMaxSendBandwidth = Value;
  FMaxRecvBandwidth = Value;
}

void TBlockSocket::SetFamily(TSocketFamily Value) {
  FFamily = Value;
  // AbortSocket puts this value back into FFamily when it closes the socket.
  FFamilySave = Value;
}

// Takes over a descriptor opened elsewhere, such as one returned by Accept; from then on this
// object closes it.
void TBlockSocket::SetSocket(TSocket Value) {
  FRecvCounter = 0;
  FSendCounter = 0;
  FSocket = Value;
  sys::FD_Zero(FFDSet);
  sys::FD_Set(FSocket, FFDSet);
  // The addresses must be read first, because the next line takes the family from FRemoteSin.
  GetSins();
  FIP6used = FRemoteSin.AddressFamily == AF_INET6;
}

TWSAData TBlockSocket::WSAData() const { return SocketLayerWSAData(); }

Integer TBlockSocket::GetSocketType() { return 0; }

Integer TBlockSocket::GetSocketProtocol() { return 0; }

// --- Connection --------------------------------------------------------------------

void TBlockSocket::Bind(const std::string& IP, const std::string& Port) {
  ResetLastError();
  // Binding "any address, any port" before a socket exists is what a fresh socket has
  // anyway; doing nothing keeps the family open for the first real address.
  if (FSocket == sys::INVALID_SOCKET && FFamily == SF_Any && IP == "0.0.0.0" && Port == "0") return;
  TVarSin sin;
  FillSockAddr(sin, IP, Port);
  if (FLastError == 0) {
    if (FSocket == sys::INVALID_SOCKET) CreateSocketFor(sin);
    // Tested again because CreateSocketFor may have failed.
    if (FLastError == 0) {
      SockCheck(sys::bind(FSocket, sin));
      // Reading the address back shows the port the system picked when Port was "0".
      GetSinLocal();
      FBuffer.clear();
      FBinded = FLastError == 0;
    }
  }
  ExceptCheck();
  DoStatus(HR_Bind, IP + ':' + Port);
}

void TBlockSocket::Connect(const std::string& IP, const std::string& Port) {
  TVarSin sin;
  FillSockAddr(sin, IP, Port);
  if (FLastError == 0) {
    if (FSocket == sys::INVALID_SOCKET) CreateSocketFor(sin);
    if (FLastError == 0) {
      if (FConnectionTimeout <= 0) {
        SockCheck(sys::connect(FSocket, sin));
      } else {
        // CreateSocketFor has already applied any waiting options, so this is the mode the caller
        // asked for.
        const bool previous = FNonBlockMode;
        SetNonBlockMode(true);
        SockCheck(sys::connect(FSocket, sin));
        if (FLastError == sys::WSAEINPROGRESS || FLastError == sys::WSAEWOULDBLOCK) {
          if (!CanWrite(FConnectionTimeout)) {
            // An error recorded by the wait itself is kept; only a wait that ended without one
            // counts as a time-out.
            if (FLastError == 0) SetLastError(sys::WSAETIMEDOUT);
          } else {
            // Writable means finished, not succeeded: a refused connect is writable at once.
            int error = 0;
            int len = sizeof(error);
            // SO_ERROR delivers the platform's own code, so it is translated before it is stored
            // as the last error.
            if (SockCheck(sys::getsockopt(FSocket, SOL_SOCKET, SO_ERROR, &error, &len)) == 0 && error != 0)
              SetLastError(sys::TranslateSocketError(error));
          }
        }
        // Must come before ExceptCheck below, which may raise and would then leave the socket in
        // non-blocking mode.
        SetNonBlockMode(previous);
      }
      if (FLastError == 0) GetSins();
    }
  }
  // Unread bytes and the line-end state belong to the former connection, so they are dropped even
  // when this connect failed.
  FBuffer.clear();
  FLastCR = false;
  FLastLF = false;
  ExceptCheck();
  DoStatus(HR_Connect, IP + ':' + Port);
}

void TBlockSocket::Listen() {
  SockCheck(sys::listen(FSocket, SOMAXCONN));
  GetSins();
  ExceptCheck();
  DoStatus(HR_Listen, String());
}

TSocket TBlockSocket::Accept() {
  // The peer's address goes into this object's FRemoteSin. The returned descriptor belongs to the
  // caller, while FSocket goes on listening.
  const TSocket result = sys::accept(FSocket, FRemoteSin);
  ExceptCheck();
  DoStatus(HR_Accept, String());
  return result;
}

// Does the same as AbortSocket here, but both are virtual, so a descendant can change one without
// the other.
void TBlockSocket::CloseSocket() { AbortSocket(); }

// Also runs without an open socket and still reports HR_SocketClose. Options do not outlive the
// socket: waiting ones are dropped and applied ones are already freed, so they must be set again
// for the next one.
void TBlockSocket::AbortSocket() {
  if (FSocket != sys::INVALID_SOCKET) sys::closesocket(FSocket);
  FSocket = sys::INVALID_SOCKET;
  sys::FD_Zero(FFDSet);
  ClearDelayedOptions();
  FFamily = FFamilySave;
  DoStatus(HR_SocketClose, String());
}

void TBlockSocket::GetSinLocal() {
  // Without a socket the address stored earlier stays as it is.
  if (FSocket != sys::INVALID_SOCKET) sys::getsockname(FSocket, FLocalSin);
}

void TBlockSocket::GetSinRemote() {
  if (FSocket != sys::INVALID_SOCKET) sys::getpeername(FSocket, FRemoteSin);
}

void TBlockSocket::GetSins() {
  GetSinLocal();
  GetSinRemote();
}

void TBlockSocket::SetRemoteSin(const std::string& IP, const std::string& Port) { FillSockAddr(FRemoteSin, IP, Port); }

std::string TBlockSocket::GetLocalSinIP() { return SockAddrText(FLocalSin); }

std::string TBlockSocket::GetRemoteSinIP() { return SockAddrText(FRemoteSin); }

Integer TBlockSocket::GetLocalSinPort() { return SockAddrPort(FLocalSin); }

Integer TBlockSocket::GetRemoteSinPort() { return SockAddrPort(FRemoteSin); }

// --- Name services -----------------------------------------------------------------

std::string TBlockSocket::LocalName() {
  std::string name = sys::GetHostName();
  return name.empty() ? std::string("127.0.0.1") : name;
}

void TBlockSocket::ResolveNameToIP(const std::string& Name, rtl::TStrings* IPList) {
  ResolveHostAddresses(Name, FamilyToAF(FFamily), GetSocketProtocol(), GetSocketType(), IPList);
}

std::string TBlockSocket::ResolveName(const std::string& Name) {
  rtl::TStringList* list = rtl::Create<rtl::TStringList>();
  ResolveNameToIP(Name, list);
  // A name can have several addresses; the first in the list is the answer.
  const std::string result = rtl::StringToUtf8(list->Strings(0));
  rtl::Free(list);
  return result;
}

Word TBlockSocket::ResolvePort(const std::string& Port) {
  return ResolveServicePort(Port, FamilyToAF(FFamily), GetSocketProtocol(), GetSocketType());
}

std::string TBlockSocket::ResolveIPToName(const std::string& IP) {
  std::string address = IP;
  // The reverse lookup starts from an address, so a host name is resolved to one first.
  if (!IsIPv4Text(address) && !IsIPv6Text(address)) address = ResolveName(address);
  return ResolveAddressName(address, FamilyToAF(FFamily), GetSocketProtocol(), GetSocketType());
}

// --- Hooks -------------------------------------------------------------------------

void TBlockSocket::DoStatus(THookSocketReason Reason, const String& Value) {
  if (FOnStatus) FOnStatus(this, Reason, Value);
}

void TBlockSocket::DoStatus(THookSocketReason Reason, const std::string& Value) {
  // The conversion to UTF-16 happens only when a hook is set.
  if (FOnStatus) FOnStatus(this, Reason, rtl::Utf8ToString(Value));
}

void TBlockSocket::DoReadFilter(void* Buffer, Integer& Len) {
  // A count of zero or below carries no data, so it passes to the caller unchanged.
  if (!FOnReadFilter || Len <= 0) return;
  std::string data(static_cast<const char*>(Buffer), static_cast<std::size_t>(Len));
  FOnReadFilter(this, data);
  // A filter may shorten the data, never lengthen it: the buffer holds only Len bytes.
  if (data.size() > static_cast<std::size_t>(Len)) data.resize(static_cast<std::size_t>(Len));
  std::memcpy(Buffer, data.data(), data.size());
  Len = static_cast<Integer>(data.size());
}

void TBlockSocket::DoMonitor(bool Writing, const void* Buffer, Integer Len) {
  if (FOnMonitor) FOnMonitor(this, Writing, Buffer, Len);
}

void TBlockSocket::DoCreateSocket() {
  if (FOnCreateSocket) FOnCreateSocket(this);
}

void TBlockSocket::DoHeartbeat() {
  // A hook alone is not enough: with the default rate of 0 it is not called.
  if (FHeartbeatRate != 0 && FOnHeartbeat) FOnHeartbeat(this);
}

}  // namespace net
