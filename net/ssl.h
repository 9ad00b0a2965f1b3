#pragma once
// The TLS plug-in contract. A TCP socket owns one plug-in object through which its sends
// and receives pass once TLS is on. TCustomSSL answers every operation with "no TLS
// here"; TSSLNone is that answer as a class of its own and the process-wide default, so
// plain connections always work and a TLS request fails with a readable reason.

#include <cstdint>

#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace net {

class TTCPBlockSocket;
class TCustomSSL;

enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_SSHv2 };

// The last word on a peer whose certificate verified; false refuses the connection.
using THookVerifyCert = rtl::Event<bool(rtl::TObject* Sender)>;

// What every plug-in answers while no TLS library does the work.
inline constexpr char16_t kSSLNotAvailableText[] = u"SSL/TLS support is not compiled!";

class TCustomSSL : public rtl::TObject {
  RTL_CLASS(TCustomSSL, rtl::TObject)

 public:
  // The plug-in's "virtual constructor": made through a TSSLClass with the socket it serves.
  explicit TCustomSSL(TTCPBlockSocket* Value);

  // Copies the settings a connection is configured with (not the event, not the SSH fields).
  virtual void Assign(const TCustomSSL* Value);

  virtual rtl::String LibVersion();
  virtual rtl::String LibName();

  virtual bool Connect();
  virtual bool Accept();
  virtual bool Shutdown();
  virtual bool BiShutdown();
  virtual std::int32_t SendBuffer(const void* Buffer, std::int32_t Len);
  virtual std::int32_t RecvBuffer(void* Buffer, std::int32_t Len);
  virtual std::int32_t WaitingData();

  virtual rtl::String GetSSLVersion();
  virtual rtl::String GetPeerSubject();
  virtual std::int32_t GetPeerSerialNo();
  virtual rtl::String GetPeerIssuer();
  virtual rtl::String GetPeerName();
  virtual std::uint32_t GetPeerNameHash();
  virtual rtl::String GetPeerFingerprint();
  virtual rtl::String GetCertInfo();
  virtual rtl::String GetCipherName();
  virtual std::int32_t GetCipherBits();
  virtual std::int32_t GetCipherAlgBits();
  virtual std::int32_t GetVerifyCert();

  virtual bool MakeSelfSignedCert(const rtl::String& Host);

  TTCPBlockSocket* Socket() const { return FSocket; }
  bool SSLEnabled() const { return FSSLEnabled; }
  std::int32_t LastError() const { return FLastError; }
  const rtl::String& LastErrorDesc() const { return FLastErrorDesc; }

  const THookVerifyCert& OnVerifyCert() const { return FOnVerifyCert; }
  void SetOnVerifyCert(THookVerifyCert Value) { FOnVerifyCert = std::move(Value); }
  TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType Value) { FSSLType = Value; }
  const rtl::String& KeyPassword() const { return FKeyPassword; }
  void SetKeyPassword(const rtl::String& Value) { FKeyPassword = Value; }
  const rtl::String& Ciphers() const { return FCiphers; }
  void SetCiphers(const rtl::String& Value) { FCiphers = Value; }
  const rtl::String& CertificateFile() const { return FCertificateFile; }
  void SetCertificateFile(const rtl::String& Value) { FCertificateFile = Value; }
  const rtl::String& PrivateKeyFile() const { return FPrivateKeyFile; }
  void SetPrivateKeyFile(const rtl::String& Value) { FPrivateKeyFile = Value; }
  const std::string& Certificate() const { return FCertificate; }
  void SetCertificate(const std::string& Value) { FCertificate = Value; }
  const std::string& PrivateKey() const { return FPrivateKey; }
  void SetPrivateKey(const std::string& Value) { FPrivateKey = Value; }
  const std::string& PFX() const { return FPFX; }
  void SetPFX(const std::string& Value) { FPFX = Value; }
  const rtl::String& PFXfile() const { return FPFXfile; }
  void SetPFXfile(const rtl::String& Value) { FPFXfile = Value; }
  const std::string& CertCA() const { return FCertCA; }
  void SetCertCA(const std::string& Value) { FCertCA = Value; }
  const rtl::String& CertCAFile() const { return FCertCAFile; }
  virtual void SetCertCAFile(const rtl::String& Value);
  const std::string& TrustCertificate() const { return FTrustCertificate; }
  void SetTrustCertificate(const std::string& Value) { FTrustCertificate = Value; }
  const rtl::String& TrustCertificateFile() const { return FTrustCertificateFile; }
  void SetTrustCertificateFile(const rtl::String& Value) { FTrustCertificateFile = Value; }
  bool VerifyCert() const { return FVerifyCert; }
  void SetVerifyCert(bool Value) { FVerifyCert = Value; }
  const rtl::String& Username() const { return FUsername; }
  void SetUsername(const rtl::String& Value) { FUsername = Value; }
  const rtl::String& Password() const { return FPassword; }
  void SetPassword(const rtl::String& Value) { FPassword = Value; }
  const rtl::String& SSHChannelType() const { return FSSHChannelType; }
  void SetSSHChannelType(const rtl::String& Value) { FSSHChannelType = Value; }
  const rtl::String& SSHChannelArg1() const { return FSSHChannelArg1; }
  void SetSSHChannelArg1(const rtl::String& Value) { FSSHChannelArg1 = Value; }
  const rtl::String& SSHChannelArg2() const { return FSSHChannelArg2; }
  void SetSSHChannelArg2(const rtl::String& Value) { FSSHChannelArg2 = Value; }
  std::int32_t CertComplianceLevel() const { return FCertComplianceLevel; }
  void SetCertComplianceLevel(std::int32_t Value) { FCertComplianceLevel = Value; }
  const rtl::String& SNIHost() const { return FSNIHost; }
  void SetSNIHost(const rtl::String& Value) { FSNIHost = Value; }

 protected:
  // LastError -1 with the "not compiled" text: what a plug-in without a TLS library says.
  void SetNotAvailableError();
  // OnVerifyCert's answer when there is a handler, else true.
  bool AskVerifyCert();

  THookVerifyCert FOnVerifyCert;
  TTCPBlockSocket* FSocket;
  bool FSSLEnabled = false;
  std::int32_t FLastError = 0;
  rtl::String FLastErrorDesc;
  TSSLType FSSLType = LT_all;
  rtl::String FKeyPassword;
  rtl::String FCiphers;
  rtl::String FCertificateFile;
  rtl::String FPrivateKeyFile;
  std::string FCertificate;
  std::string FPrivateKey;
  std::string FPFX;
  rtl::String FPFXfile;
  std::string FCertCA;
  rtl::String FCertCAFile;
  std::string FTrustCertificate;
  rtl::String FTrustCertificateFile;
  bool FVerifyCert = false;
  rtl::String FUsername;
  rtl::String FPassword;
  rtl::String FSSHChannelType;
  rtl::String FSSHChannelArg1;
  rtl::String FSSHChannelArg2;
  std::int32_t FCertComplianceLevel = -1;
  rtl::String FSNIHost;
};

// The default plug-in: no TLS library behind it.
class TSSLNone : public TCustomSSL {
  RTL_CLASS(TSSLNone, TCustomSSL)

 public:
  using TCustomSSL::TCustomSSL;

  rtl::String LibVersion() override;
  rtl::String LibName() override;
};

// A plug-in class reference: its name and its virtual constructor, so a socket can make
// "an instance of whatever plug-in class is configured" without knowing the class.
class TSSLClassRef {
 public:
  constexpr TSSLClassRef(const rtl::TClass* (*AClassInfo)(), TCustomSSL* (*ANew)(TTCPBlockSocket*))
      : FClassInfo(AClassInfo), FNew(ANew) {}
  // A new plug-in object of this class serving Value; the caller frees it (rtl::Free).
  TCustomSSL* Create(TTCPBlockSocket* Value) const { return FNew(Value); }
  const rtl::TClass* ClassInfo() const { return FClassInfo(); }
  rtl::String ClassName() const { return ClassInfo()->ClassName(); }

 private:
  const rtl::TClass* (*FClassInfo)();
  TCustomSSL* (*FNew)(TTCPBlockSocket*);
};

using TSSLClass = const TSSLClassRef*;

// The class reference of plug-in class T (one per class, so references compare by address).
template <class T>
TSSLClass SSLClassOf() {
  static constexpr TSSLClassRef ref(&T::StaticClass,
                                    [](TTCPBlockSocket* Value) -> TCustomSSL* { return rtl::Create<T>(Value); });
  return &ref;
}

// The plug-in class new TCP sockets get: TSSLNone until a TLS plug-in registers itself at
// start-up. Read by every socket constructor, so it may be read from any thread.
TSSLClass SSLImplementation();
void SetSSLImplementation(TSSLClass Value);

}  // namespace net
