#include "transfer/mail/smtp_profile.h"

#include "transfer/mail/smtp_message_frame.h"
#include "transfer/mail/smtp_profile_frame.h"

#include "framework/filer.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/files/public_functions.h"
#include "helpers/settings_access.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

void DefinePassword(TFiler* filer, std::string& password) {
    filer->DefineBinaryProperty(
        "SMTPPw", [&password](TStream* s) { password = DecodeFromStream(s); },
        [&password](TStream* s) { EncodeToStream(password, s); }, true);
}

int AddOnce(TStringList* list, const std::string& text) {
    for (int i = 0; i < list->Count(); ++i)
        if (SameText(list->Strings(i), text)) return i;
    return list->Add(text);
}

void CopyLines(TStringList* from, TStringList* to) {
    to->Clear();
    for (int i = 0; i < from->Count(); ++i) to->Add(from->Strings(i));
}

} // namespace

std::string SMTPProfilesFolder() { return DefaultAppDataDir() + "SMTPProfiles/"; }

// --- profiles -------------------------------------------------------------------------------------

ZF_PUBLISHED(TcvSMTPProfile) {
    using T = TcvSMTPProfile;
    c.Property("HostName", &T::HostName, &T::SetHostName);
    c.Property("HostPort", &T::HostPort, &T::SetHostPort).Default(25);
    c.Property("Authenticate", &T::Authenticate, &T::SetAuthenticate).Default(false);
    c.Property("UserName", &T::UserName, &T::SetUserName);
    c.Property("FullSSL", &T::FullSSL, &T::SetFullSSL).Default(false);
    c.Property("AutoTLS", &T::AutoTLS, &T::SetAutoTLS).Default(false);
    c.Property("PlainPassword", &T::PlainPassword, &T::SetPlainPassword).Default(false);
    c.Property("SenderEMail", &T::SenderEMail, &T::SetSenderEMail).Kind(tkWString);
    c.Property("SenderName", &T::SenderName, &T::SetSenderName).Kind(tkWString);
    c.Property("ContentType", &T::ContentType, &T::SetContentType).Default(sctHTML);
    c.Property("SendType", &T::SendType, &T::SetSendType).Default(sstAllInOne);
    c.Property("MAPIProfile", &T::MAPIProfile, &T::SetMAPIProfile).Default(false);
}

void TcvSMTPProfile::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    DefinePassword(filer, FPassword);
}

void TcvSMTPProfile::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TcvSMTPProfile*>(source)) {
        FPassword = other->FPassword;
        FFileName = other->FFileName;
    }
}

void TcvSMTPProfile::SaveToFile(const std::string& fileName) {
    auto model = MakeOwned<TcvSMTPProfileModel>(nullptr);
    static_cast<TcvSMTPProfile*>(model->Profiles()->Add())->Assign(static_cast<TOMObject*>(this));
    WideForceDirectories(WideExtractFilePath(fileName));
    model->Save(fileName, false);
    if (WideFileExists(fileName)) FFileName = fileName;
}

void TcvSMTPProfile::LoadFromFile(const std::string& fileName) {
    auto model = MakeOwned<TcvSMTPProfileModel>(nullptr);
    model->Load(fileName, false);
    if (model->Profiles()->Count() == 0) return;
    Assign(static_cast<TOMObject*>(model->Profiles()->Items(0)));
    FFileName = fileName;
}

void TcvSMTPProfile::ApplyTo(TcvSMTPSend* client) const {
    if (!client) return;
    client->UseMAPI = FMAPIProfile;
    client->SetTargetHost(FHostName);
    client->SetTargetPort(std::to_string(FHostPort));
    client->SetSender(FSenderEMail, FSenderName);
    client->ContentType = FContentType;
    client->Session().FullSSL = FFullSSL;
    client->Session().AutoTLS = FAutoTLS;
    client->Session().PlainPassword = FPlainPassword;
    client->Session().UserName = FAuthenticate ? FUserName : "";
    client->Session().Password = FAuthenticate ? FPassword : "";
}

ZF_IMPLEMENT_CLASS(TcvSMTPProfiles)

TcvSMTPProfiles::TcvSMTPProfiles(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvSMTPProfile::StaticClass(), owner, name) {}

TcvSMTPProfile* TcvSMTPProfiles::Items(int index) const {
    return static_cast<TcvSMTPProfile*>(TXOMClass::Items(index));
}

ZF_PUBLISHED(TcvSMTPProfileModel) {
    using T = TcvSMTPProfileModel;
    c.Property("Profiles", &T::Profiles, &T::SetProfiles);
}

TcvSMTPProfileModel::TcvSMTPProfileModel(TComponent* owner)
    : TXOMModel(owner), FProfiles(Create<TcvSMTPProfiles>(this, "Profiles")) {}

TcvSMTPProfileModel::~TcvSMTPProfileModel() { FreeAndNil(FProfiles); }

void TcvSMTPProfileModel::SetProfiles(TcvSMTPProfiles* value) { FProfiles->Assign(value); }

// --- messages -------------------------------------------------------------------------------------

ZF_PUBLISHED(TcvSMTPMessage) {
    using T = TcvSMTPMessage;
    c.Property("HostName", &T::HostName, &T::SetHostName);
    c.Property("HostPort", &T::HostPort, &T::SetHostPort).Default(25);
    c.Property("UserName", &T::UserName, &T::SetUserName);
    c.Property("FullSSL", &T::FullSSL, &T::SetFullSSL).Default(false);
    c.Property("PlainPassword", &T::PlainPassword, &T::SetPlainPassword).Default(false);
    c.Property("Body", &T::Body, &T::SetBody);
    c.Property("Subject", &T::Subject, &T::SetSubject).Kind(tkWString);
    c.Property("SenderEMail", &T::SenderEMail, &T::SetSenderEMail).Kind(tkWString);
    c.Property("SenderName", &T::SenderName, &T::SetSenderName).Kind(tkWString);
    c.Property("Receivers", &T::Receivers, &T::SetReceivers);
    c.Property("CCReceivers", &T::CCReceivers, &T::SetCCReceivers);
    c.Property("BCCReceivers", &T::BCCReceivers, &T::SetBCCReceivers);
    c.Property("ContentType", &T::ContentType, &T::SetContentType).Default(sctHTML);
    c.Property("Attachments", &T::Attachments, &T::SetAttachments);
    c.Property("SendType", &T::SendType, &T::SetSendType).Default(sstAllInOne);
    c.Property("MAPISend", &T::MAPISend, &T::SetMAPISend).Default(false);
    c.Property("MAPIHandle", &T::MAPIHandle, &T::SetMAPIHandle).Default(0);
}

void TcvSMTPMessage::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FBody = Create<TStringList>();
    FReceivers = Create<TStringList>();
    FCCReceivers = Create<TStringList>();
    FBCCReceivers = Create<TStringList>();
    FAttachments = Create<TcvSMTPAttachments>(nullptr);
}

void TcvSMTPMessage::BeforeDestruction() {
    FreeAndNil(FReceivers);
    FreeAndNil(FCCReceivers);
    FreeAndNil(FBCCReceivers);
    FreeAndNil(FBody);
    FreeAndNil(FAttachments);
    TXOMObject::BeforeDestruction();
}

void TcvSMTPMessage::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    DefinePassword(filer, FPassword);
}

void TcvSMTPMessage::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TcvSMTPMessage*>(source)) FPassword = other->FPassword;
}

std::string TcvSMTPMessage::AsString() {
    auto model = MakeOwned<TcvSMTPMessageModel>(nullptr);
    model->ExchangeMessage(this)->Free();
    std::string text;
    try {
        text = model->AsString();
    } catch (...) {
        model->ExchangeMessage(Create<TcvSMTPMessage>(nullptr));
        throw;
    }
    model->ExchangeMessage(Create<TcvSMTPMessage>(nullptr));
    return text;
}

void TcvSMTPMessage::FromString(const std::string& text) {
    auto model = MakeOwned<TcvSMTPMessageModel>(nullptr);
    model->ExchangeMessage(this)->Free();
    try {
        model->FromString(text);
    } catch (...) {
        model->ExchangeMessage(Create<TcvSMTPMessage>(nullptr));
        throw;
    }
    model->ExchangeMessage(Create<TcvSMTPMessage>(nullptr));
}

void TcvSMTPMessage::SetSender(const std::string& email, const std::string& name) {
    FSenderEMail = email;
    FSenderName = name;
}

int TcvSMTPMessage::AddReceiver(const std::string& email, const std::string& name) {
    return AddOnce(FReceivers, TcvSMTPSend::FormatEmailAddress({email, name}));
}
int TcvSMTPMessage::AddCCReceiver(const std::string& email, const std::string& name) {
    return AddOnce(FCCReceivers, TcvSMTPSend::FormatEmailAddress({email, name}));
}
int TcvSMTPMessage::AddBCCReceiver(const std::string& email, const std::string& name) {
    return AddOnce(FBCCReceivers, TcvSMTPSend::FormatEmailAddress({email, name}));
}

TcvSMTPAttachment* TcvSMTPMessage::AddAttachment(const std::string& fileName, bool deleteAfter) {
    auto* a = static_cast<TcvSMTPAttachment*>(FAttachments->Add());
    a->SetFileName(fileName);
    a->SetDeleteAfter(deleteAfter);
    return a;
}

bool TcvSMTPMessage::IsReady() const {
    return !Trim(FHostName).empty() && !Trim(FSenderEMail).empty() &&
           (FReceivers->Count() > 0 || FCCReceivers->Count() > 0 || FBCCReceivers->Count() > 0);
}

void TcvSMTPMessage::ApplyTo(TcvSMTPSend* client) const {
    if (!client) return;
    client->SetTargetHost(FHostName);
    client->SetTargetPort(std::to_string(FHostPort));
    client->SetSender(FSenderEMail, FSenderName);
    client->ContentType = FContentType;
    client->Session().FullSSL = FFullSSL;
    client->Session().PlainPassword = FPlainPassword;
    client->Session().UserName = FUserName;
    client->Session().Password = FPassword;
    client->Subject = FSubject;
    client->UseMAPI = FMAPISend;
    client->WindowHandle = FMAPIHandle;
    CopyLines(FReceivers, client->ToList());
    CopyLines(FCCReceivers, client->CcList());
    CopyLines(FBCCReceivers, client->BccList());
    CopyLines(FBody, client->Body());
    client->Attachments()->Clear();
    client->Attachments()->Assign(FAttachments);
}

void TcvSMTPMessage::ApplyProfile(const TcvSMTPProfile* profile) {
    if (!profile) return;
    FHostName = profile->HostName();
    FHostPort = profile->HostPort();
    FUserName = profile->Authenticate() ? profile->UserName() : "";
    FPassword = profile->Authenticate() ? profile->Password() : "";
    FFullSSL = profile->FullSSL();
    FPlainPassword = profile->PlainPassword();
    FContentType = profile->ContentType();
    FSenderEMail = profile->SenderEMail();
    FSenderName = profile->SenderName();
    FSendType = profile->SendType();
    FMAPISend = profile->MAPIProfile();
}

ZF_PUBLISHED(TcvSMTPMessageModel) {
    using T = TcvSMTPMessageModel;
    c.Property("SMTPMessage", &T::SMTPMessage, &T::SetSMTPMessage);
}

TcvSMTPMessageModel::TcvSMTPMessageModel(TComponent* owner) : TXOMModel(owner) {
    FMessage = Create<TcvSMTPMessage>(nullptr);
}

TcvSMTPMessageModel::~TcvSMTPMessageModel() { FreeAndNil(FMessage); }

void TcvSMTPMessageModel::SetSMTPMessage(TcvSMTPMessage* value) { FMessage->Assign(value); }

TcvSMTPMessage* TcvSMTPMessageModel::ExchangeMessage(TcvSMTPMessage* message) {
    TcvSMTPMessage* previous = FMessage;
    FMessage = message;
    return previous;
}

bool TcvSMTPProfile::Edit() {
    Owned<TfraSMTPProfile> frame(Create<TfraSMTPProfile>(nullptr));
    frame->Profile()->Assign(this);
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return false;
    Assign(frame->Profile());
    return true;
}

bool TcvSMTPMessage::Edit(TcvSMTPProfile* profile) {
    if (FMAPISend) return true;
    Owned<TfraSMTPMessage> frame(Create<TfraSMTPMessage>(nullptr));
    if (profile) {
        frame->Profile()->Assign(profile);
    } else {
        const std::string last = VarToStr(ReadFromRegistry("", "LastSMTPProfile", Variant("")));
        if (!last.empty() && WideFileExists(last)) frame->Profile()->LoadFromFile(last);
    }
    ApplyProfile(frame->Profile());
    frame->Message()->Assign(this);
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return false;
    Assign(frame->Message());
    ApplyProfile(frame->Profile());
    if (!frame->Profile()->FileName().empty())
        WriteToRegistry("", "LastSMTPProfile", Variant(frame->Profile()->FileName()));
    if (profile) profile->Assign(frame->Profile());
    return true;
}

} // namespace zf
