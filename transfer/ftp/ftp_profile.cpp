#include "transfer/ftp/ftp_profile.h"

#include "framework/filer.h"
#include "framework/safe_file.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/files/public_functions.h"
#include "rtl/utf8.h"
#include "transfer/ftp/ftp_profile_frame.h"
#include "transfer/ftp/ftp_select_folder.h"
#include "transfer/net/ftp_client.h"

namespace zf {

namespace {

// The stored form: the UTF-8 bytes, each widened to a character of its own, scrambled.
void WritePassword(const std::string& password, TStream* stream) {
    EncodeToStream(Latin1ToUtf8(password), stream);
}

std::string ReadPassword(TStream* stream) {
    std::string narrowed;
    for (char32_t c : Utf8ToUtf32(DecodeFromStream(stream))) narrowed += static_cast<char>(c & 0xFF);
    return narrowed;
}

} // namespace

const std::string& FTPOverwriteCaption(TcvFTPFileItemOverwrite rule) {
    static const std::string captions[] = {TranslateText("always"), TranslateText("checksum changed"),
                                           TranslateText("append"), TranslateText("never")};
    return captions[static_cast<int>(rule) & 3];
}

std::string FTPProfilesFolder() { return DefaultAppDataDir() + "FTPProfiles/"; }

ZF_PUBLISHED(TFTPProfile) {
    using T = TFTPProfile;
    c.Property("FTPChanges", &T::FTPChanges, &T::SetFTPChanges).Default(true);
    c.Property("FTPHost", &T::FTPHost, &T::SetFTPHost).Kind(tkWString);
    c.Property("FTPLogging", &T::FTPLogging, &T::SetFTPLogging);
    c.Property("FTPPort", &T::FTPPort, &T::SetFTPPort).Default(21);
    c.Property("FTPProxyHost", &T::FTPProxyHost, &T::SetFTPProxyHost).Kind(tkWString);
    c.Property("FTPProxyPort", &T::FTPProxyPort, &T::SetFTPProxyPort).Default(80);
    c.Property("FTPProxyUserName", &T::FTPProxyUserName, &T::SetFTPProxyUserName).Kind(tkWString);
    c.Property("FTPTarget", &T::FTPTarget, &T::SetFTPTarget).Kind(tkWString);
    c.Property("FTPUser", &T::FTPUser, &T::SetFTPUser).Kind(tkWString);
    c.Property("FTPPassive", &T::FTPPassive, &T::SetFTPPassive).Default(true);
    c.Property("FTPPlainPassword", &T::FTPPlainPassword, &T::SetFTPPlainPassword).Default(false);
    c.Property("FTPOverwriteType", &T::FTPOverwriteType, &T::SetFTPOverwriteType).Default(fioAlways);
}

void TFTPProfile::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "FTPPw", [this](TStream* s) { FFTPPassword = ReadPassword(s); },
        [this](TStream* s) { WritePassword(FFTPPassword, s); }, true);
    filer->DefineBinaryProperty(
        "ProxyPw", [this](TStream* s) { FFTPProxyPassword = ReadPassword(s); },
        [this](TStream* s) { WritePassword(FFTPProxyPassword, s); }, true);
}

void TFTPProfile::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TFTPProfile*>(source)) {
        FFileName = other->FFileName;
        FFTPPassword = other->FFTPPassword;
        FFTPProxyPassword = other->FFTPProxyPassword;
    }
}

std::string TFTPProfile::DisplayText() const { return FFTPUser + "@" + FFTPHost + ":" + std::to_string(FFTPPort); }

void TFTPProfile::ApplyTo(TcvFTPSend* client) const {
    if (!client) return;
    client->SetHost(FFTPHost);
    client->SetPort(FFTPPort);
    client->SetUserName(FFTPUser);
    client->SetPassword(FFTPPassword);
    client->SetPassive(FFTPPassive);
    client->SetPlainPassword(FFTPPlainPassword);
    TFTPProxySettings* proxy = client->ProxySettings();
    proxy->SetProxyType(FFTPProxyHost.empty() ? fpmDirect : fpmOpen);
    proxy->SetHost(FFTPProxyHost);
    proxy->SetPort(FFTPProxyPort);
    proxy->SetUserName(FFTPProxyUserName);
    proxy->SetPassword(FFTPProxyPassword);
}

void TFTPProfile::LoadFromFile(const std::string& fileName) {
    auto model = MakeOwned<TFTPProfileModel>(nullptr);
    model->Load(fileName, false);
    if (model->Profiles()->Count() > 0) {
        Assign(static_cast<TOMObject*>(model->Profiles()->Items(0)));
        FFileName = fileName;
    }
}

void TFTPProfile::SaveToFile(const std::string& fileName) {
    auto model = MakeOwned<TFTPProfileModel>(nullptr);
    static_cast<TFTPProfile*>(model->Profiles()->Add())->Assign(static_cast<TOMObject*>(this));
    WideForceDirectories(WideExtractFilePath(fileName));
    // The profile keeps the server's password (scrambled, not encrypted).
    SaveOwnerOnly(fileName, [&] { model->Save(fileName, false); });
    if (WideFileExists(fileName)) FFileName = fileName;
}

ZF_IMPLEMENT_CLASS(TFTPProfiles)

TFTPProfiles::TFTPProfiles(TPersistent* owner, const std::string& name)
    : TXOMClass(TFTPProfile::StaticClass(), owner, name) {}

TFTPProfile* TFTPProfiles::Items(int index) const { return static_cast<TFTPProfile*>(TXOMClass::Items(index)); }

ZF_PUBLISHED(TFTPProfileModel) {
    using T = TFTPProfileModel;
    c.Property("Profiles", &T::Profiles, &T::SetProfiles);
}

TFTPProfileModel::TFTPProfileModel(TComponent* owner)
    : TXOMModel(owner), FProfiles(Create<TFTPProfiles>(this, "Profiles")) {}

TFTPProfileModel::~TFTPProfileModel() { FreeAndNil(FProfiles); }

void TFTPProfileModel::SetProfiles(TFTPProfiles* value) { FProfiles->Assign(value); }

bool TFTPProfile::Edit(bool showFolder) {
    Owned<TfraFTPProfile> frame(Create<TfraFTPProfile>(nullptr));
    frame->Profile()->Assign(this);
    frame->SetShowFolder(showFolder);
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return false;
    Assign(frame->Profile());
    return true;
}

bool TFTPProfile::SelectFolder() {
    Owned<TdlgFTPSelectFolder> dialog(Create<TdlgFTPSelectFolder>(nullptr));
    ApplyTo(dialog->Client());
    if (dialog->ShowModal() != mrOk) return false;
    FFTPTarget = dialog->SelectedFolder();
    return true;
}

} // namespace zf
