#pragma once
// The e-mail side of sending pictures: TcvSMTPProfile, one stored mail account (an SMTP server or the
// desktop's mail program, the sender, the security), kept as a "*.smtp" file in SMTPProfilesFolder; and
// TcvSMTPMessage, one message to send with the account data copied from a profile, which travels through
// the e-mail service as its text form. Passwords are stored scrambled, never as readable text.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "framework/xom_object.h"
#include "rtl/string_list.h"
#include "transfer/mail/smtp_send.h"

namespace zf {

enum TcvSMTPSendType { sstAllInOne, sstOneByOne };
ZF_ENUM_NAMES(TcvSMTPSendType, "sstAllInOne", "sstOneByOne")

// The application data folder's "SMTPProfiles/" (the address book lies there too).
std::string SMTPProfilesFolder();

#define ZF_MAIL_VALUE(Type, Name, Init)                    \
public:                                                    \
    Type Name() const { return F##Name; }                  \
    void Set##Name(Type value) { F##Name = value; }        \
                                                           \
private:                                                   \
    Type F##Name = Init;
#define ZF_MAIL_TEXT(Name)                                         \
public:                                                            \
    const std::string& Name() const { return F##Name; }            \
    void Set##Name(const std::string& value) { F##Name = value; }  \
                                                                   \
private:                                                           \
    std::string F##Name;

class TcvSMTPProfile : public TXOMObject {
    ZF_CLASS(TcvSMTPProfile, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    using TXOMObject::Assign;
    // The published properties, the password and the file name.
    void Assign(TOMObject* source) override;
    void SaveToFile(const std::string& fileName) override;
    // A file without profiles changes nothing.
    void LoadFromFile(const std::string& fileName) override;
    // The client's server, sender, kind of text and security from this profile; nothing without a client.
    virtual void ApplyTo(TcvSMTPSend* client) const;
    // The account frame on a copy; true and the copy taken over on OK.
    virtual bool Edit();

    ZF_MAIL_TEXT(HostName)
    ZF_MAIL_VALUE(int32_t, HostPort, 25)
    ZF_MAIL_VALUE(bool, Authenticate, false)
    ZF_MAIL_TEXT(UserName)
    ZF_MAIL_TEXT(Password)
    ZF_MAIL_VALUE(bool, FullSSL, false)
    ZF_MAIL_VALUE(bool, AutoTLS, false)
    // The password may go to the server without TLS; otherwise a login requires TLS or STARTTLS.
    ZF_MAIL_VALUE(bool, PlainPassword, false)
    ZF_MAIL_TEXT(SenderEMail)
    ZF_MAIL_TEXT(SenderName)
    ZF_MAIL_VALUE(TSMTPContentType, ContentType, sctHTML)
    ZF_MAIL_VALUE(TcvSMTPSendType, SendType, sstAllInOne)
    ZF_MAIL_VALUE(bool, MAPIProfile, false)

public:
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }

protected:
    void DefineProperties(TFiler* filer) override;

private:
    std::string FFileName;
};

class TcvSMTPProfiles : public TXOMClass {
    ZF_CLASS(TcvSMTPProfiles, TXOMClass)
public:
    explicit TcvSMTPProfiles(TPersistent* owner = nullptr, const std::string& name = "");
    TcvSMTPProfile* Items(int index) const override;
};

class TcvSMTPProfileModel : public TXOMModel {
    ZF_CLASS(TcvSMTPProfileModel, TXOMModel)
public:
    explicit TcvSMTPProfileModel(TComponent* owner = nullptr);
    ~TcvSMTPProfileModel() override;
    TcvSMTPProfiles* Profiles() const { return FProfiles; }
    void SetProfiles(TcvSMTPProfiles* value);

private:
    TcvSMTPProfiles* FProfiles = nullptr;
};

class TcvSMTPMessage : public TXOMObject {
    ZF_CLASS(TcvSMTPMessage, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    using TXOMObject::Assign;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // The published properties and the password.
    void Assign(TOMObject* source) override;
    // The component text of a TcvSMTPMessageModel holding this message, password included (scrambled).
    std::string AsString() override;
    void FromString(const std::string& text) override;

    // The message frame on a copy (the account from the profile, else from the file named by the setting
    // "LastSMTPProfile"); true and the copy taken over on OK. A message for the mail program shows nothing.
    virtual bool Edit(TcvSMTPProfile* profile);
    virtual void SetSender(const std::string& email, const std::string& name);
    // The formatted address joins its list unless the list holds it already in any letter case; the
    // result is the index of the new or the existing entry.
    virtual int AddReceiver(const std::string& email, const std::string& name);
    virtual int AddCCReceiver(const std::string& email, const std::string& name);
    virtual int AddBCCReceiver(const std::string& email, const std::string& name);
    virtual TcvSMTPAttachment* AddAttachment(const std::string& fileName, bool deleteAfter);
    // A host and a sender (not only blanks) and at least one receiver in any list.
    virtual bool IsReady() const;
    virtual void ApplyTo(TcvSMTPSend* client) const;
    virtual void ApplyProfile(const TcvSMTPProfile* profile);

    ZF_MAIL_TEXT(HostName)
    ZF_MAIL_VALUE(int32_t, HostPort, 25)
    ZF_MAIL_TEXT(UserName)
    ZF_MAIL_VALUE(bool, FullSSL, false)
    ZF_MAIL_VALUE(bool, PlainPassword, false)
    ZF_MAIL_TEXT(Subject)
    ZF_MAIL_TEXT(SenderEMail)
    ZF_MAIL_TEXT(SenderName)
    ZF_MAIL_VALUE(TSMTPContentType, ContentType, sctHTML)
    ZF_MAIL_VALUE(TcvSMTPSendType, SendType, sstAllInOne)
    ZF_MAIL_VALUE(bool, MAPISend, false)
    ZF_MAIL_VALUE(uint32_t, MAPIHandle, 0)
    ZF_MAIL_TEXT(Password)

public:
    TStringList* Body() const { return FBody; }
    void SetBody(TStringList* v) { FBody->Assign(v); }
    TStringList* Receivers() const { return FReceivers; }
    void SetReceivers(TStringList* v) { FReceivers->Assign(v); }
    TStringList* CCReceivers() const { return FCCReceivers; }
    void SetCCReceivers(TStringList* v) { FCCReceivers->Assign(v); }
    TStringList* BCCReceivers() const { return FBCCReceivers; }
    void SetBCCReceivers(TStringList* v) { FBCCReceivers->Assign(v); }
    TcvSMTPAttachments* Attachments() const { return FAttachments; }
    void SetAttachments(TcvSMTPAttachments* v) { FAttachments->Assign(v); }

protected:
    void DefineProperties(TFiler* filer) override;

private:
    TStringList *FBody = nullptr, *FReceivers = nullptr, *FCCReceivers = nullptr, *FBCCReceivers = nullptr;
    TcvSMTPAttachments* FAttachments = nullptr;
};

#undef ZF_MAIL_VALUE
#undef ZF_MAIL_TEXT

class TcvSMTPMessageModel : public TXOMModel {
    ZF_CLASS(TcvSMTPMessageModel, TXOMModel)
public:
    explicit TcvSMTPMessageModel(TComponent* owner = nullptr);
    ~TcvSMTPMessageModel() override;
    TcvSMTPMessage* SMTPMessage() const { return FMessage; }
    void SetSMTPMessage(TcvSMTPMessage* value);
    // Puts message in place of the model's own and returns the one it held; the caller owns that one.
    TcvSMTPMessage* ExchangeMessage(TcvSMTPMessage* message);

private:
    TcvSMTPMessage* FMessage = nullptr;
};

} // namespace zf
