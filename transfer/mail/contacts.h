#pragma once
// The e-mail address book: contacts with a name (the object's Name) and an address, kept as the component
// stream of a TxomAddressBook in "AddressBook.contacts" beside the SMTP profiles.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "framework/xom_object.h"

namespace zf {

// SMTPProfilesFolder + "AddressBook.contacts".
std::string AddressBookFileName();

class TxomContact : public TXOMObject {
    ZF_CLASS(TxomContact, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    const std::string& EmailAddress() const { return FEmailAddress; }
    void SetEmailAddress(const std::string& v) { FEmailAddress = v; }

private:
    std::string FEmailAddress;
};

class TxomContacts : public TXOMClass {
    ZF_CLASS(TxomContacts, TXOMClass)
public:
    explicit TxomContacts(TPersistent* owner = nullptr, const std::string& name = "");
    TxomContact* Items(int index) const override;
};

class TxomAddressBook : public TXOMModel {
    ZF_CLASS(TxomAddressBook, TXOMModel)
public:
    explicit TxomAddressBook(TComponent* owner = nullptr);
    ~TxomAddressBook() override;
    TxomContacts* Contacts() const { return FContacts; }
    void SetContacts(TxomContacts* value);

private:
    TxomContacts* FContacts = nullptr;
};

} // namespace zf
