#pragma once
// TdlgLogin: the small dialog in which a transfer service asks for an account (a user name or e-mail
// address and a masked password, and a check box a service may show), and the credential step the
// services that sign in with a password share: the account comes from the profile's sign-in settings when
// they are marked "Authenticated", else from the dialog, whose user name and password are remembered in
// the service's settings section. Passwords are only ever stored scrambled.

#include <string>

#include "controls/frame_form.h"

namespace zf {

class TcvElement;
class TvxCheckBox;
class TvxLabel;
class TvxTextBox;

class TdlgLogin : public TvxSceneForm {
    ZF_CLASS(TdlgLogin, TvxSceneForm)
public:
    explicit TdlgLogin(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    TvxLabel* lblUsername = nullptr;
    TvxLabel* lblPassword = nullptr;
    TvxLabel* lblInfo = nullptr;
    TvxTextBox* dfUserName = nullptr;
    TvxTextBox* dfPassword = nullptr;
    TvxCheckBox* cbInfo = nullptr;
};

// What differs between the services that share the credential step.
struct TLoginAccount {
    const char* Caption;         // the dialog's caption
    const char* UserLabel;       // the caption of lblUsername
    const char* Section;         // the settings section that remembers the account
    const char* SectionUserKey;  // its value of the user
    const char* ProfileUserKey;  // the profile settings' value of the user
};
extern const TLoginAccount kSmugMugLogin;
extern const TLoginAccount kSkyvessaLogin;
extern const TLoginAccount kZenfolioLogin;

// The account from settings (a profile's sign-in settings, may be nullptr) or from the dialog. False when
// the dialog was cancelled; then nothing is written. Runs the dialog on the main thread.
bool AccountFromSettings(TcvElement* settings, const TLoginAccount& account, std::string& user,
                         std::string& password);

} // namespace zf
