/*
 * Runs the sign-in step shared by the services that ask for a password, and builds the form it may
 * show. AccountFromSettings first tries the profile's settings and returns their account without
 * any window when they are marked authenticated. Otherwise it shows TdlgLogin, prefilled from the
 * service's settings section, and after OK writes the two fields back there. The TLoginAccount
 * constants carry the texts and key names that differ, so the steps themselves are the same for
 * the three services.
 */
#include "transfer/web/dialogs/login_dialog.h"

#include "framework/element_tree.h"
#include "framework/translation.h"
#include "helpers/files/public_functions.h"
#include "helpers/settings_access.h"
#include "rtl/main_queue.h"
#include "rtl/object.h"
#include "rtl/string_stream.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdlgLogin)

const TLoginAccount kSmugMugLogin = {"Login to SmugMug", "E-Mail address", "SmugMug", "EMail", "UserEMail"};
const TLoginAccount kSkyvessaLogin = {"Login to Skyvessa", "E-Mail address", "Skyvessa", "EMail", "UserEMail"};
const TLoginAccount kZenfolioLogin = {"Login to Zenfolio", "User name", "Zenfolio", "Username", "UserName"};

TdlgLogin::TdlgLogin(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TdlgLogin::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetCaption("Login");
    SetBorderStyle(bsDialog);
    SetClientWidth(313);
    SetClientHeight(161 - 41);
    TvxBackground* root = Root();
    auto label = [&](const char* text, float x, float y) {
        auto* made = Create<TvxLabel>();
        made->SetText(text);
        made->SetBounds(x, y, 125, 18);
        root->AddObject(made);
        return made;
    };
    lblUsername = label("User name", 16, 18);
    lblPassword = label("Password", 16, 48);
    lblInfo = label("", 16, 71);
    // The helper makes labels 125 wide. This line is widened to 281 so that it ends at 297, the
    // right edge of the fields (144 + 153).
    lblInfo->SetBounds(16, 71, 281, 18);
    lblInfo->FontFill()->SetColor("#FF808080");
    dfUserName = Create<TvxTextBox>();
    dfUserName->SetBounds(144, 16, 153, 21);
    root->AddObject(dfUserName);
    dfPassword = Create<TvxTextBox>();
    dfPassword->SetBounds(144, 46, 153, 21);
    dfPassword->SetPassword(true);
    root->AddObject(dfPassword);
    cbInfo = Create<TvxCheckBox>();
    cbInfo->SetBounds(16, 92, 281, 19);
    cbInfo->SetVisible(false);
    root->AddObject(cbInfo);
    PrepareModal({mbOK, mbCancel});
    TranslateTexts();
}

namespace {

// A missing value, empty or null, counts as false and is sorted out before AsBoolean has to
// convert it.
bool BoolProp(TcvElement* settings, const std::string& name) {
    const Variant value = settings->GetProp(name);
    return !(VarIsEmpty(value) || VarIsNull(value)) && value.AsBoolean();
}

} // namespace

bool AccountFromSettings(TcvElement* settings, const TLoginAccount& account, std::string& user,
                         std::string& password) {
    if (settings && BoolProp(settings, "Authenticated")) {
        user = VarToStr(settings->GetProp(account.ProfileUserKey));
        password = Decode(VarToStr(settings->GetProp("UserPassword")));
        return true;
    }
    bool result = false;
    auto ask = [&] {
        Owned<TdlgLogin> dialog(Create<TdlgLogin>());
        // These texts arrive after AfterConstruction has run TranslateTexts, so they are
        // translated one by one here.
        dialog->SetCaption(TranslateText(account.Caption));
        dialog->lblUsername->SetText(TranslateText(account.UserLabel));
        dialog->dfUserName->SetText(VarToStr(ReadFromRegistry(account.Section, account.SectionUserKey, Variant(""))));
        TStringStream stored;
        // Without a remembered password the field stays empty. A found one is rewound first, so
        // that decoding starts at its first byte.
        if (ReadStreamFromRegistry(account.Section, "Password", &stored)) {
            stored.SetPosition(0);
            dialog->dfPassword->SetText(DecodeFromStream(&stored));
        }
        // Cancel leaves before the writes, with user, password and result untouched.
        if (dialog->ShowModal() != mrOk) return;
        WriteToRegistry(account.Section, account.SectionUserKey, Variant(dialog->dfUserName->Text()));
        TStringStream scrambled;
        EncodeToStream(dialog->dfPassword->Text(), &scrambled);
        // Rewound so that the whole scrambled text is stored, not just what follows the position
        // where encoding stopped.
        scrambled.SetPosition(0);
        WriteStreamToRegistry(account.Section, "Password", &scrambled);
        user = dialog->dfUserName->Text();
        password = dialog->dfPassword->Text();
        result = true;
    };
    // The dialog is a form: on the main thread.
    Synchronize(ask);
    return result;
}

} // namespace zf
