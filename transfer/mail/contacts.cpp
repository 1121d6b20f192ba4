#include "transfer/mail/contacts.h"

#include "transfer/mail/smtp_profile.h"

namespace zf {

std::string AddressBookFileName() { return SMTPProfilesFolder() + "AddressBook.contacts"; }

ZF_PUBLISHED(TxomContact) {
    c.Property("EmailAddress", &TxomContact::EmailAddress, &TxomContact::SetEmailAddress).Kind(tkWString);
}

ZF_IMPLEMENT_CLASS(TxomContacts)

TxomContacts::TxomContacts(TPersistent* owner, const std::string& name)
    : TXOMClass(TxomContact::StaticClass(), owner, name) {}

TxomContact* TxomContacts::Items(int index) const { return static_cast<TxomContact*>(TXOMClass::Items(index)); }

ZF_PUBLISHED(TxomAddressBook) {
    c.Property("Contacts", &TxomAddressBook::Contacts, &TxomAddressBook::SetContacts);
}

TxomAddressBook::TxomAddressBook(TComponent* owner)
    : TXOMModel(owner), FContacts(Create<TxomContacts>(this, "Contacts")) {}

TxomAddressBook::~TxomAddressBook() { FreeAndNil(FContacts); }

void TxomAddressBook::SetContacts(TxomContacts* value) { FContacts->Assign(value); }

} // namespace zf
