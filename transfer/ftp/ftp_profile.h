#pragma once
// TFTPProfile: one stored FTP account with its upload folder and overwrite rule, kept as a "*.ftp" file
// (the component stream of a TFTPProfileModel) in FTPProfilesFolder. The passwords are stored scrambled,
// never as readable text.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "framework/xom_object.h"
#include "rtl/enum_info.h"

namespace zf {

class TcvFTPSend;

enum TcvFTPFileItemOverwrite { fioAlways, fioChecksum, fioAppend, fioNever };
ZF_ENUM_NAMES(TcvFTPFileItemOverwrite, "fioAlways", "fioChecksum", "fioAppend", "fioNever")

// The translated caption of a rule ("always", "checksum changed", "append", "never").
const std::string& FTPOverwriteCaption(TcvFTPFileItemOverwrite rule);

// The application data folder's "FTPProfiles/".
std::string FTPProfilesFolder();

class TFTPProfile : public TXOMObject {
    ZF_CLASS(TFTPProfile, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    using TXOMObject::Assign;
    // The published properties, the file name and both passwords.
    void Assign(TOMObject* source) override;

    // User "@" host ":" port.
    virtual std::string DisplayText() const;
    // The client's connection and proxy from this profile; nothing without a client.
    virtual void ApplyTo(TcvFTPSend* client) const;
    // A file without profiles changes nothing.
    void LoadFromFile(const std::string& fileName) override;
    void SaveToFile(const std::string& fileName) override;
    // The profile frame on a copy (the upload-folder row only with showFolder); true and the copy taken over
    // on OK.
    virtual bool Edit(bool showFolder);
    // The server's folder tree over this profile's connection; true and FTPTarget set on OK.
    virtual bool SelectFolder();

    // clang-format off
#define ZF_FTP_VALUE(Type, Name, Init)                     \
public:                                                    \
    Type Name() const { return F##Name; }                  \
    void Set##Name(Type value) { F##Name = value; }        \
                                                           \
private:                                                   \
    Type F##Name = Init;
#define ZF_FTP_TEXT(Name, Init)                                    \
public:                                                            \
    const std::string& Name() const { return F##Name; }            \
    void Set##Name(const std::string& value) { F##Name = value; }  \
                                                                   \
private:                                                           \
    std::string F##Name = Init;

    ZF_FTP_VALUE(bool, FTPChanges, true)
    ZF_FTP_TEXT(FTPHost, "")
    ZF_FTP_VALUE(bool, FTPLogging, false)
    ZF_FTP_VALUE(int32_t, FTPPort, 21)
    ZF_FTP_TEXT(FTPProxyHost, "")
    ZF_FTP_VALUE(int32_t, FTPProxyPort, 80)
    ZF_FTP_TEXT(FTPProxyUserName, "")
    ZF_FTP_TEXT(FTPTarget, "")
    ZF_FTP_TEXT(FTPUser, "Anonymous")
    ZF_FTP_VALUE(bool, FTPPassive, true)
    // The server takes the password without TLS; profiles saved before this setting load with it off.
    ZF_FTP_VALUE(bool, FTPPlainPassword, false)
    ZF_FTP_VALUE(TcvFTPFileItemOverwrite, FTPOverwriteType, fioAlways)
    ZF_FTP_TEXT(FTPPassword, "")
    ZF_FTP_TEXT(FTPProxyPassword, "")
#undef ZF_FTP_VALUE
#undef ZF_FTP_TEXT
    // clang-format on

public:
    const std::string& FileName() const { return FFileName; }

protected:
    void DefineProperties(TFiler* filer) override;

private:
    std::string FFileName;
};

class TFTPProfiles : public TXOMClass {
    ZF_CLASS(TFTPProfiles, TXOMClass)
public:
    explicit TFTPProfiles(TPersistent* owner = nullptr, const std::string& name = "");
    TFTPProfile* Items(int index) const override;
};

class TFTPProfileModel : public TXOMModel {
    ZF_CLASS(TFTPProfileModel, TXOMModel)
public:
    explicit TFTPProfileModel(TComponent* owner = nullptr);
    ~TFTPProfileModel() override;
    TFTPProfiles* Profiles() const { return FProfiles; }
    void SetProfiles(TFTPProfiles* value);

private:
    TFTPProfiles* FProfiles = nullptr;
};

} // namespace zf
