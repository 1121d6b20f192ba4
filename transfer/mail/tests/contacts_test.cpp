/*
 * Saves an address book to a temporary file, loads it into a second, fresh book and compares
 * names, addresses and their order.
 */
#include "transfer/mail/contacts.h"

#include <gtest/gtest.h>

#include "helpers/app_folders.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

TEST(AddressBook, SavedContactsComeBackInTheirOrder) {
    testkit::TempDir dir;
    const std::string file = dir.File("AddressBook.contacts");
    // The names are not in alphabetical order and one consists of blanks, so a round trip that
    // sorted, trimmed or skipped entries would fail the comparison below.
    const std::pair<const char*, const char*> people[] = {
        {"Zoë Ährlich", "zoe@example.org"}, {"  ", "blank@example.org"}, {"Adam", "adam@example.org"}};
    {
        auto book = MakeOwned<TxomAddressBook>(nullptr);
        for (auto [name, address] : people) {
            auto* c = static_cast<TxomContact*>(book->Contacts()->Add());
            c->SetName(name);
            c->SetEmailAddress(address);
        }
        book->Save(file, false);
    }
    auto book = MakeOwned<TxomAddressBook>(nullptr);
    book->Load(file, false);
    ASSERT_EQ(book->Contacts()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(book->Contacts()->Items(i)->Name(), people[i].first);
        EXPECT_EQ(book->Contacts()->Items(i)->EmailAddress(), people[i].second);
    }
    EXPECT_EQ(AddressBookFileName(), DefaultAppDataDir() + "SMTPProfiles/AddressBook.contacts");
}

} // namespace
} // namespace zf
