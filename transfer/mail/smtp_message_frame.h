#pragma once
// TfraSMTPMessage: the dialog frame in which a message is edited before it is queued: the sending account
// (a stored profile or a new one), subject, text and receivers, picked from the address book or typed.
// TcvSMTPMessage::Edit shows it on a copy of the message.

#include <string>

#include "controls/frame_form.h"

namespace zf {

class TcvSMTPMessage;
class TcvSMTPProfile;
class TPopupMenu;
class TStringList;
class TvxLabel;
class TvxLayout;
class TvxListBox;
class TvxMemo;
class TvxPathButton;
class TvxTextBox;
class TxomAddressBook;

class TfraSMTPMessage : public TvxSceneForm {
    ZF_CLASS(TfraSMTPMessage, TvxSceneForm)
public:
    explicit TfraSMTPMessage(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TModalResult ShowModal() override;
    // With OK only a message that can be sent closes the frame.
    bool CanClose(TModalResult AResult) override;

    void UpdateControls();
    void FillAddressBook();
    void FillRecipients();
    void pmProfilesPopup();
    // Every selected contact of the book joins the To (0), Cc (1) or Bcc (2) receivers.
    void AddSelectedContacts(int list);
    // Every selected entry of that list leaves the message, from the last to the first.
    void RemoveSelectedReceivers(int list);
    void pbNewContactClick();
    void pbEditContactClick();
    void pbDelContactsClick();
    // The recipients editor's text: the valid addresses between ";" (or ",") become the To receivers.
    void RecipientsTyped(const std::string& text);
    void SaveAddressBook();

    TcvSMTPProfile* Profile() const { return FProfile; }
    TcvSMTPMessage* Message() const { return FMessage; }
    TxomAddressBook* AddressBook() const { return FAddressBook; }
    const std::string& AddressBookFile() const { return FAddressBookFile; }

    TvxPathButton* cmbAccount = nullptr;
    TPopupMenu* pmProfiles = nullptr;
    TvxTextBox* dfSubject = nullptr;
    TvxLabel* lblRecipients = nullptr;
    TvxMemo* mmBody = nullptr;
    TvxLayout* coAddress = nullptr;
    TvxListBox* lbAddressBook = nullptr;
    TvxListBox* lbTo = nullptr;
    TvxListBox* lbCC = nullptr;
    TvxListBox* lbBCC = nullptr;

private:
    TStringList* Receivers(int list) const;
    TvxListBox* ReceiverBox(int list) const;
    void ShowAccount();

    TcvSMTPProfile* FProfile = nullptr;    // owned
    TcvSMTPMessage* FMessage = nullptr;    // owned
    TxomAddressBook* FAddressBook = nullptr; // owned
    std::string FAddressBookFile;
    bool FUpdating = false;
};

} // namespace zf
