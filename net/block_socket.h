#pragma once
// TBlockSocket: one socket as a blocking, error-code style object. It creates its socket
// lazily for the family of the first address it resolves; connects, binds, listens and
// accepts; sends and receives buffers, strings, integers, length-prefixed blocks and
// streams; reads lines and fixed-size blocks through one line buffer; waits with time-outs,
// heartbeats and a stop flag; throttles bandwidth; and reports every step through optional
// hooks. Errors stay in LastError/LastErrorDesc; ENetSockError is raised only when
// RaiseExcept is on.

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "net/net_sock_error.h"
#include "net/socket_binding.h"
#include "platform/rtl/event.h"
#include "platform/rtl/list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"
#include "platform/sys/sockets.h"

namespace net {

using rtl::Byte;
using rtl::Cardinal;
using rtl::Integer;
using rtl::String;
using rtl::Word;

inline constexpr char CR = '\r';
inline constexpr char LF = '\n';
inline constexpr char CRLF[] = "\r\n";

enum TNetSockOptionType {
  SOT_Linger,
  SOT_RecvBuff,
  SOT_SendBuff,
  SOT_NonBlock,
  SOT_RecvTimeout,
  SOT_SendTimeout,
  SOT_Reuse,
  SOT_TTL,
  SOT_Broadcast,
  SOT_MulticastTTL,
  SOT_MulticastLoop
};

enum TSocketFamily { SF_Any, SF_IP4, SF_IP6 };

enum THookSocketReason {
  HR_ResolvingBegin,
  HR_ResolvingEnd,
  HR_SocketCreate,
  HR_SocketClose,
  HR_Bind,
  HR_Connect,
  HR_CanRead,
  HR_CanWrite,
  HR_Listen,
  HR_Accept,
  HR_ReadCount,
  HR_WriteCount,
  HR_Wait,
  HR_Error
};

using THookSocketStatus = rtl::Event<void(rtl::TObject* Sender, THookSocketReason Reason, const String& Value)>;
using THookDataFilter = rtl::Event<void(rtl::TObject* Sender, std::string& Value)>;
using THookCreateSocket = rtl::Event<void(rtl::TObject* Sender)>;
using THookMonitor = rtl::Event<void(rtl::TObject* Sender, bool Writing, const void* Buffer, Integer Len)>;
using THookHeartbeat = rtl::Event<void(rtl::TObject* Sender)>;

// One socket option waiting to be applied.
class TNetSockOption : public rtl::TObject {
  RTL_CLASS(TNetSockOption, rtl::TObject)

 public:
  TNetSockOptionType Option = SOT_Linger;
  bool Enabled = false;
  Integer Value = 0;
};

class TBlockSocket : public rtl::TObject {
  RTL_CLASS(TBlockSocket, rtl::TObject)

 public:
  // Create.
  TBlockSocket() = default;
  // CreateAlternate: the stub name is accepted and not used.
  explicit TBlockSocket(const String& Stub);
  ~TBlockSocket() override;
  void Destroy() override;

  // --- Socket creation and options ---------------------------------------------------
  void CreateSocket();
  void CreateSocketByName(const std::string& Value);
  void SetLinger(bool Enable, Integer Linger);
  void SetTimeout(Integer Timeout);
  void SetSendTimeout(Integer Timeout);
  void SetRecvTimeout(Integer Timeout);
  void EnableReuse(bool Value);

  // --- Connection --------------------------------------------------------------------
  void Bind(const std::string& IP, const std::string& Port);
  virtual void Connect(const std::string& IP, const std::string& Port);
  virtual void Listen();
  virtual TSocket Accept();
  virtual void CloseSocket();
  virtual void AbortSocket();
  void GetSinLocal();
  void GetSinRemote();
  void GetSins();
  void SetRemoteSin(const std::string& IP, const std::string& Port);
  virtual std::string GetLocalSinIP();
  virtual std::string GetRemoteSinIP();
  virtual Integer GetLocalSinPort();
  virtual Integer GetRemoteSinPort();

  // --- Name services -----------------------------------------------------------------
  std::string LocalName();
  void ResolveNameToIP(const std::string& Name, rtl::TStrings* IPList);
  std::string ResolveName(const std::string& Name);
  Word ResolvePort(const std::string& Port);
  std::string ResolveIPToName(const std::string& IP);

  // --- Sending -----------------------------------------------------------------------
  virtual Integer SendBuffer(const void* Buffer, Integer Length);
  virtual void SendByte(Byte Data);
  virtual void SendString(const std::string& Data);
  virtual void SendInteger(Integer Data);
  virtual void SendBlock(const std::string& Data);
  virtual void SendStreamRaw(rtl::TStream* Stream);
  virtual void SendStream(rtl::TStream* Stream);
  virtual void SendStreamIndy(rtl::TStream* Stream);
  virtual Integer SendBufferTo(const void* Buffer, Integer Length);

  // --- Receiving ---------------------------------------------------------------------
  virtual Integer RecvBuffer(void* Buffer, Integer Length);
  virtual Integer RecvBufferEx(void* Buffer, Integer Len, Integer Timeout);
  virtual std::string RecvBufferStr(Integer Len, Integer Timeout);
  virtual Byte RecvByte(Integer Timeout);
  virtual Integer RecvInteger(Integer Timeout);
  virtual std::string RecvString(Integer Timeout);
  virtual std::string RecvTerminated(Integer Timeout, const std::string& Terminator);
  virtual std::string RecvPacket(Integer Timeout);
  virtual std::string RecvBlock(Integer Timeout);
  virtual void RecvStreamRaw(rtl::TStream* Stream, Integer Timeout);
  void RecvStreamSize(rtl::TStream* Stream, Integer Timeout, Integer Size);
  virtual void RecvStream(rtl::TStream* Stream, Integer Timeout);
  virtual void RecvStreamIndy(rtl::TStream* Stream, Integer Timeout);
  virtual Integer PeekBuffer(void* Buffer, Integer Length);
  virtual Byte PeekByte(Integer Timeout);
  virtual Integer RecvBufferFrom(void* Buffer, Integer Length);
  // Bytes waiting in the socket (at most 65536); 0 when that cannot be told.
  virtual Integer WaitingData();
  // The line buffer's length when it holds bytes, else WaitingData.
  Integer WaitingDataEx();
  void Purge();

  // --- Waiting -----------------------------------------------------------------------
  virtual bool CanRead(Integer Timeout);
  virtual bool CanReadEx(Integer Timeout);
  virtual bool CanWrite(Integer Timeout);
  // Fills CanReadList with the TBlockSocket items of SocketList whose sockets are readable.
  bool GroupCanRead(rtl::TList* SocketList, Integer Timeout, rtl::TList* CanReadList);

  // --- Errors ------------------------------------------------------------------------
  void ResetLastError();
  virtual Integer SockCheck(Integer SockResult);
  void ExceptCheck();
  static String GetErrorDesc(Integer ErrorCode);
  virtual String GetErrorDescEx();
  // Whether the last error, 10054, came from the peer closing the connection in order
  // (0 bytes read) rather than from a reset: both keep 10054 as the classic layer
  // reports them, but a reader of data "until close" must tell them apart.
  bool PeerClosed() const { return FPeerClosed && FLastError == sys::WSAECONNRESET; }

  virtual Integer GetSocketType();
  virtual Integer GetSocketProtocol();

  // --- Properties --------------------------------------------------------------------
  const THookSocketStatus& OnStatus() const { return FOnStatus; }
  void SetOnStatus(THookSocketStatus Value) { FOnStatus = std::move(Value); }
  const THookDataFilter& OnReadFilter() const { return FOnReadFilter; }
  void SetOnReadFilter(THookDataFilter Value) { FOnReadFilter = std::move(Value); }
  const THookCreateSocket& OnCreateSocket() const { return FOnCreateSocket; }
  void SetOnCreateSocket(THookCreateSocket Value) { FOnCreateSocket = std::move(Value); }
  const THookMonitor& OnMonitor() const { return FOnMonitor; }
  void SetOnMonitor(THookMonitor Value) { FOnMonitor = std::move(Value); }
  const THookHeartbeat& OnHeartbeat() const { return FOnHeartbeat; }
  void SetOnHeartbeat(THookHeartbeat Value) { FOnHeartbeat = std::move(Value); }

  const TVarSin& LocalSin() const { return FLocalSin; }
  void SetLocalSin(const TVarSin& Value) { FLocalSin = Value; }
  const TVarSin& RemoteSin() const { return FRemoteSin; }
  void SetRemoteSin(const TVarSin& Value) { FRemoteSin = Value; }
  Integer Tag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  const std::string& LineBuffer() const { return FBuffer; }
  void SetLineBuffer(const std::string& Value) { FBuffer = Value; }
  bool RaiseExcept() const { return FRaiseExcept; }
  void SetRaiseExcept(bool Value) { FRaiseExcept = Value; }
  bool NonBlockMode() const { return FNonBlockMode; }
  void SetNonBlockMode(bool Value);
  Integer MaxLineLength() const { return FMaxLineLength; }
  void SetMaxLineLength(Integer Value) { FMaxLineLength = Value; }
  Integer MaxSendBandwidth() const { return FMaxSendBandwidth; }
  void SetMaxSendBandwidth(Integer Value) { FMaxSendBandwidth = Value; }
  Integer MaxRecvBandwidth() const { return FMaxRecvBandwidth; }
  void SetMaxRecvBandwidth(Integer Value) { FMaxRecvBandwidth = Value; }
  // Sets both throttles.
  void SetMaxBandwidth(Integer Value);
  bool ConvertLineEnd() const { return FConvertLineEnd; }
  void SetConvertLineEnd(bool Value) { FConvertLineEnd = Value; }
  TSocketFamily Family() const { return FFamily; }
  virtual void SetFamily(TSocketFamily Value);
  bool IP6used() const { return FIP6used; }
  bool PreferIP4() const { return FPreferIP4; }
  void SetPreferIP4(bool Value) { FPreferIP4 = Value; }
  bool InterPacketTimeout() const { return FInterPacketTimeout; }
  void SetInterPacketTimeout(bool Value) { FInterPacketTimeout = Value; }
  const TFDSet& FDset() const { return FFDSet; }
  Integer RecvCounter() const { return FRecvCounter; }
  Integer SendCounter() const { return FSendCounter; }
  Integer SendMaxChunk() const { return FSendMaxChunk; }
  void SetSendMaxChunk(Integer Value) { FSendMaxChunk = Value; }
  // May be set from another thread; polled before each transfer and during waits.
  bool StopFlag() const { return FStopFlag.load(); }
  void SetStopFlag(bool Value) { FStopFlag.store(Value); }
  Integer NonblockSendTimeout() const { return FNonblockSendTimeout; }
  void SetNonblockSendTimeout(Integer Value) { FNonblockSendTimeout = Value; }
  Integer HeartbeatRate() const { return FHeartbeatRate; }
  void SetHeartbeatRate(Integer Value) { FHeartbeatRate = Value; }
  Integer ConnectionTimeout() const { return FConnectionTimeout; }
  void SetConnectionTimeout(Integer Value) { FConnectionTimeout = Value; }
  TSocket Socket() const { return FSocket; }
  virtual void SetSocket(TSocket Value);
  Integer LastError() const { return FLastError; }
  const String& LastErrorDesc() const { return FLastErrorDesc; }
  rtl::TObject* Owner() const { return FOwner; }
  void SetOwner(rtl::TObject* Value) { FOwner = Value; }
  Integer SizeRecvBuffer();
  void SetSizeRecvBuffer(Integer Size);
  Integer SizeSendBuffer();
  void SetSizeSendBuffer(Integer Size);
  Integer TTL();
  void SetTTL(Integer TTL);
  TWSAData WSAData() const;

 protected:
  virtual void SendStreamCore(rtl::TStream* Stream, bool WithSize, bool Indy);
  virtual bool PollReadable(Integer Timeout);

  // Creates the socket for the family of Sin when there is none.
  void CreateSocketFor(const TVarSin& Sin);
  // Resolves IP and Port with this socket's family, type and protocol into Sin; the
  // resolver's code becomes LastError. Reported with HR_ResolvingBegin/HR_ResolvingEnd.
  void FillSockAddr(TVarSin& Sin, const std::string& IP, const std::string& Port);
  // OnHeartbeat; when StopFlag is set it is cleared, the error becomes 10053 and true
  // is returned: the caller ends without transferring.
  bool CheckStopFlag();
  // Waits out the bandwidth limit before a transfer of Length bytes, then moves Next on.
  void ThrottleBandwidth(Integer Length, Integer MaxB, Cardinal& Next);
  void DelayedOption(TNetSockOption* Value);
  void ProcessDelayedOptions();
  void ApplyOption(TNetSockOption* Value);
  void ClearDelayedOptions();

  void DoStatus(THookSocketReason Reason, const String& Value);
  void DoStatus(THookSocketReason Reason, const std::string& Value);
  bool HasStatusHook() const { return static_cast<bool>(FOnStatus); }
  // The read filter over the Len bytes at Buffer; Len becomes the filtered count.
  void DoReadFilter(void* Buffer, Integer& Len);
  void DoMonitor(bool Writing, const void* Buffer, Integer Len);
  void DoCreateSocket();
  void DoHeartbeat();
  // Counts Len received bytes and reports them (HR_ReadCount, OnMonitor, read filter).
  void AfterReceive(void* Buffer, Integer& Len);
  // Sets the layer's own error code (not from the platform).
  void SetLastError(Integer Value) {
    FLastError = Value;
    FPeerClosed = false;
  }

  THookSocketStatus FOnStatus;
  THookDataFilter FOnReadFilter;
  THookCreateSocket FOnCreateSocket;
  THookMonitor FOnMonitor;
  THookHeartbeat FOnHeartbeat;
  TVarSin FLocalSin{};
  TVarSin FRemoteSin{};
  Integer FTag = 0;
  std::string FBuffer;
  bool FRaiseExcept = false;
  bool FNonBlockMode = false;
  Integer FMaxLineLength = 0;
  Integer FMaxSendBandwidth = 0;
  Cardinal FNextSend = 0;
  Integer FMaxRecvBandwidth = 0;
  Cardinal FNextRecv = 0;
  bool FConvertLineEnd = false;
  bool FLastCR = false;
  bool FLastLF = false;
  bool FBinded = false;
  TSocketFamily FFamily = SF_Any;
  TSocketFamily FFamilySave = SF_Any;
  bool FIP6used = false;
  bool FPreferIP4 = true;
  // Newest first; applied from the back so options reach the socket in the order set.
  std::vector<TNetSockOption*> FDelayedOptions;
  bool FInterPacketTimeout = true;
  TFDSet FFDSet;
  Integer FRecvCounter = 0;
  Integer FSendCounter = 0;
  Integer FSendMaxChunk = 65536;
  std::atomic<bool> FStopFlag{false};
  Integer FNonblockSendTimeout = 15000;
  Integer FHeartbeatRate = 0;
  Integer FConnectionTimeout = 0;
  TSocket FSocket = sys::INVALID_SOCKET;
  Integer FLastError = 0;
  String FLastErrorDesc;
  rtl::TObject* FOwner = nullptr;
  bool FPeerClosed = false;

 private:
  // One piece of a send: loops until every byte is out, waiting for writability when the
  // socket would block. Returns the bytes sent; LastError tells why it stopped short.
  Integer SendPiece(const char* Data, Integer Length);
  // The wait of one select for reading or writing.
  bool WaitSocket(Integer Timeout, bool Write);
  bool PollWritable(Integer Timeout) { return WaitSocket(Timeout, true); }
  // Waits up to Timeout ms with Poll; once a first try fails, the rest goes in
  // heartbeat-sized steps, each after the heartbeat, so a stop request from the hook or
  // another thread ends the wait early (answering false).
  bool WaitInSteps(Integer Timeout, bool (TBlockSocket::*Poll)(Integer));
};

}  // namespace net
