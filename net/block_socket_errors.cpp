/*
 * Turns the result of a socket call into error state kept on the socket object: a code, its text
 * and a mark for a close by the peer. A caller hands the raw result to SockCheck right after the
 * call, does its own handling, then calls ExceptCheck, which informs the status hook and may
 * throw. When exceptions are off, ExceptCheck simply returns, so callers have to test FLastError
 * before they go on.
 */
#include "net/block_socket.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"

// Error codes, their texts and the raising of ENetSockError.

namespace net {
namespace {

struct TErrorText {
  Integer Code;
  const char16_t* Text;
};

constexpr TErrorText ErrorTexts[] = {
    {sys::WSAEINTR, u"Interrupted system call"},
    {sys::WSAEBADF, u"Bad file number"},
    {sys::WSAEACCES, u"Permission denied"},
    {sys::WSAEFAULT, u"Bad address"},
    {sys::WSAEINVAL, u"Invalid argument"},
    {sys::WSAEMFILE, u"Too many open files"},
    {sys::WSAEWOULDBLOCK, u"Operation would block"},
    {sys::WSAEINPROGRESS, u"Operation now in progress"},
    {sys::WSAEALREADY, u"Operation already in progress"},
    {sys::WSAENOTSOCK, u"Socket operation on nonsocket"},
    {sys::WSAEDESTADDRREQ, u"Destination address required"},
    {sys::WSAEMSGSIZE, u"Message too long"},
    {sys::WSAEPROTOTYPE, u"Protocol wrong type for Socket"},
    {sys::WSAENOPROTOOPT, u"Protocol not available"},
    {sys::WSAEPROTONOSUPPORT, u"Protocol not supported"},
    {sys::WSAESOCKTNOSUPPORT, u"Socket not supported"},
    {sys::WSAEOPNOTSUPP, u"Operation not supported on Socket"},
    {sys::WSAEPFNOSUPPORT, u"Protocol family not supported"},
    {sys::WSAEAFNOSUPPORT, u"Address family not supported"},
    {sys::WSAEADDRINUSE, u"Address already in use"},
    {sys::WSAEADDRNOTAVAIL, u"Can't assign requested address"},
    {sys::WSAENETDOWN, u"Network is down"},
    {sys::WSAENETUNREACH, u"Network is unreachable"},
    {sys::WSAENETRESET, u"Network dropped connection on reset"},
    {sys::WSAECONNABORTED, u"Software caused connection abort"},
    {sys::WSAECONNRESET, u"Connection reset by peer"},
    {sys::WSAENOBUFS, u"No Buffer space available"},
    {sys::WSAEISCONN, u"Socket is already connected"},
    {sys::WSAENOTCONN, u"Socket is not connected"},
    {sys::WSAESHUTDOWN, u"Can't send after Socket shutdown"},
    {sys::WSAETOOMANYREFS, u"Too many references:can't splice"},
    {sys::WSAETIMEDOUT, u"Connection timed out"},
    {sys::WSAECONNREFUSED, u"Connection refused"},
    {sys::WSAELOOP, u"Too many levels of symbolic links"},
    {sys::WSAENAMETOOLONG, u"File name is too long"},
    {sys::WSAEHOSTDOWN, u"Host is down"},
    {sys::WSAEHOSTUNREACH, u"No route to host"},
    {sys::WSAENOTEMPTY, u"Directory is not empty"},
    {sys::WSAEPROCLIM, u"Too many processes"},
    {sys::WSAEUSERS, u"Too many users"},
    {sys::WSAEDQUOT, u"Disk quota exceeded"},
    {sys::WSAESTALE, u"Stale NFS file handle"},
    {sys::WSAEREMOTE, u"Too many levels of remote in path"},
    {sys::WSASYSNOTREADY, u"Network subsystem is unusable"},
    {sys::WSAVERNOTSUPPORTED, u"Winsock DLL cannot support this application"},
    {sys::WSANOTINITIALISED, u"Winsock not initialized"},
    {sys::WSAEDISCON, u"Disconnect"},
    {sys::WSAHOST_NOT_FOUND, u"Host not found"},
    {sys::WSATRY_AGAIN, u"Non authoritative - host not found"},
    {sys::WSANO_RECOVERY, u"Non recoverable error"},
    {sys::WSANO_DATA, u"Valid name, no data record of requested type"},
};

}  // namespace

// The table is searched from the top, so the order of entries does not matter while their codes
// differ. A code that is not listed still gets a text: 12345 gives "Other Winsock error (12345)".
String TBlockSocket::GetErrorDesc(Integer ErrorCode) {
  if (ErrorCode == 0) return String();
  for (const TErrorText& entry : ErrorTexts)
    if (entry.Code == ErrorCode) return entry.Text;
  return u"Other Winsock error (" + rtl::IntToStr(ErrorCode) + u")";
}

String TBlockSocket::GetErrorDescEx() { return GetErrorDesc(FLastError); }

// This also clears the peer-closed mark, so FPeerClosed has to be set after the last reset or
// SockCheck, as RecvBuffer does.
void TBlockSocket::ResetLastError() {
  FLastError = 0;
  FLastErrorDesc.clear();
  FPeerClosed = false;
}

// Success wipes an earlier error, because the reset comes first. A result of 0 counts as success
// here, so receivers handle a close by the peer themselves.
Integer TBlockSocket::SockCheck(Integer SockResult) {
  ResetLastError();
  if (SockResult == sys::SOCKET_ERROR) {
    // Winsock keeps one last error per thread and later socket calls can replace it, so it is read
    // before anything else is called.
    FLastError = sys::WSAGetLastError();
    FLastErrorDesc = GetErrorDescEx();
  }
  return FLastError;
}

void TBlockSocket::ExceptCheck() {
  // Rebuilding the text keeps it in step with a code that did not come through SockCheck.
  FLastErrorDesc = GetErrorDescEx();
  // "Would block" and "in progress" are states of a non-blocking socket, not failures.
  if (FLastError == 0 || FLastError == sys::WSAEWOULDBLOCK || FLastError == sys::WSAEINPROGRESS) return;
  // The hook runs before the throw and gets code and text in one string, such as "10054,Connection
  // reset by peer".
  if (HasStatusHook()) DoStatus(HR_Error, rtl::IntToStr(FLastError) + u"," + FLastErrorDesc);
  if (FRaiseExcept)
    throw ENetSockError(rtl::Format(u"NetSock TCP/IP Socket error %d: %s", {FLastError, FLastErrorDesc}), FLastError,
                        FLastErrorDesc);
}

}  // namespace net
