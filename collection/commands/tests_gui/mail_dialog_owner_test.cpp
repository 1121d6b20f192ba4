// The mail program's dialogs belong to the program's window: the message handed over carries its X window id.
#include "collection/commands/mail_dialog_owner.h"

#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "collection/commands/collection_senders.h"
#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/mail/smtp_profile.h"

namespace zf {
namespace {

TEST(MailDialogOwnerTest, TheMessageNamesTheMainFormsWindow) {
    TApplication* app = InitApplication();
    TForm* form = nullptr;
    app->CreateForm(form);
    TCustomForm* main = app->MainForm();
    ASSERT_NE(main, nullptr);
    main->Show();
    app->ProcessMessages();
    // The main form is the only window shown: active or not, it owns the dialogs.
    const uint32_t xid = uint32_t(gdk_x11_window_get_xid(gtk_widget_get_window(main->Handle())));
    ASSERT_NE(xid, 0u);
    EXPECT_EQ(MailDialogOwner(), xid);

    auto message = MakeOwned<TcvSMTPMessage>();
    auto account = MakeOwned<TcvSMTPProfile>();
    auto items = MakeOwned<TTransferItems>();
    ComposeMailText(message.get(), account.get(), items.get());
    EXPECT_EQ(message->MAPIHandle(), xid);
    form->Free();
}

} // namespace
} // namespace zf
