// cvSMTPSend: mail with receivers, a body, attachments and a subject for scripts, sent over SMTP. Address
// records cross as wrapper objects with Email and Name; each read gives a new copy.
#include "rtl/string_list.h"
#include "scripting/libraries/net_library_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "transfer/mail/smtp_send.h"

namespace zf {

// A mail address as a script holds it: Email and Name.
class TEMailAddressWrapper : public TatRecordWrapper {
    // Adds nothing to the record wrapper but a class of its own. AddressOf asks for exactly this
    // class, so an address can be told apart from other records a script holds.
    ZF_CLASS(TEMailAddressWrapper, TatRecordWrapper)
};

ZF_IMPLEMENT_CLASS(TEMailAddressWrapper)

namespace cv_smtp_send_library {

using namespace script_bind;

// The result is detached from the mail. Changing Email on what FromAddress returned alters the
// copy alone; a script has to assign the record back to FromAddress for the change to count.
Variant WrapAddress(const TEMailAddress& address) {
    return TatRecordWrapper::MakeAs<TEMailAddressWrapper>({{"Email", address.Email}, {"Name", address.Name}});
}

// The way back from WrapAddress. The keys "Email" and "Name" must be spelled the same in both, and
// the braces fill TEMailAddress by position, so its first two members must stay Email and then
// Name.
TEMailAddress AddressOf(const Variant& value) {
    // The pointer is dereferenced at once, so the value has to hold an address wrapper.
    auto& w = *static_cast<TEMailAddressWrapper*>(ValueAsObject(value, TEMailAddressWrapper::StaticClass()));
    return {VarToStr(w["Email"]), VarToStr(w["Name"])};
}

// The member pointer is captured by value, so the closures stay usable after this function
// returns. One helper thus serves both the from and the reply address.
void AddressProperty(TatClass* cls, const char* name, TEMailAddress TcvSMTPSend::*member) {
    cls->BindProperty(name, [member](TObject* o) { return WrapAddress(static_cast<TcvSMTPSend*>(o)->*member); },
                      [member](TObject* o, const Variant& v) { static_cast<TcvSMTPSend*>(o)->*member = AddressOf(v); });
}

// Returns a reference into the sender, so an assignment through it changes the sender's own
// session and not a copy.
TSMTPSession& Session(TObject* o) {
    return static_cast<TcvSMTPSend*>(o)->Session();
}

// read is a plain function pointer, so the lambdas passed for it in Init must not capture
// anything. The null setter makes these values read only.
void SessionValue(TatClass* cls, const char* name, Variant (*read)(const TSMTPSession&)) {
    cls->BindProperty(name, [read](TObject* o) { return read(Session(o)); }, nullptr);
}

// The writable counterpart of SessionValue for bool members: a write goes directly into the
// session the sender holds.
void SessionFlag(TatClass* cls, const char* name, bool TSMTPSession::*flag) {
    cls->BindProperty(name, [flag](TObject* o) { return Variant(static_cast<TcvSMTPSend*>(o)->Session().*flag); },
                      [flag](TObject* o, const Variant& v) { static_cast<TcvSMTPSend*>(o)->Session().*flag = v.AsBoolean(); });
}

// The session is not bound as a class. Its login, TLS settings and server replies appear as
// properties of TcvSMTPSend, which fetch the session anew on each access, so a script deals with
// the one sender object.
void Init(TatLibrary& lib) {
    TatClass* attachment = lib.BindClass("TcvSMTPAttachment", nullptr, TcvSMTPAttachment::StaticClass());
    net_bind::LifecycleHooks(attachment, false);
    Property<&TcvSMTPAttachment::FileName, &TcvSMTPAttachment::SetFileName>(attachment, "FileName");
    Property<&TcvSMTPAttachment::DeleteAfter, &TcvSMTPAttachment::SetDeleteAfter>(attachment, "DeleteAfter");

    TatClass* attachments = lib.BindClass("TcvSMTPAttachments", nullptr, TcvSMTPAttachments::StaticClass());
    // Writing copies the given attachment's content into the one at that position; the given one stays
    // the script's.
    attachments->BindIndexedProperty(
        "Items", 1,
        [](TObject* o, const Variant* ix) {
            auto* list = static_cast<TcvSMTPAttachments*>(o);
            int index = ValueAsInteger(ix[0]);
            // Positions run from 0 to Count - 1: with two attachments, 0 and 1 pass and 2 raises
            // the error. The test comes before Items is called.
            if (index < 0 || index >= list->Count()) RaiseScriptError("List index out of bounds (" + std::to_string(index) + ")");
            return VarFromObject(list->Items(index));
        },
        [](TObject* o, const Variant* ix, const Variant& v) {
            auto* list = static_cast<TcvSMTPAttachments*>(o);
            int index = ValueAsInteger(ix[0]);
            // A position outside the list is reported before the value is looked at. Writing to
            // Items[Count] therefore does not append; AddAttachment is the way to add one.
            if (index < 0 || index >= list->Count()) RaiseScriptError("List index out of bounds (" + std::to_string(index) + ")");
            auto* given = static_cast<TcvSMTPAttachment*>(ValueAsObject(v, TcvSMTPAttachment::StaticClass()));
            // File name and delete flag are the two values bound on TcvSMTPAttachment, and both
            // have to be copied. If the class gains another value, it must be added here or a
            // write to Items would drop it.
            list->Items(index)->SetFileName(given->FileName());
            list->Items(index)->SetDeleteAfter(given->DeleteAfter());
        },
        true);

    TatClass* smtp = lib.BindClass("TcvSMTPSend", nullptr, TcvSMTPSend::StaticClass());
    Constructor<TcvSMTPSend>(smtp);
    net_bind::LifecycleHooks(smtp);
    Method(smtp, "FormatEmailAddress", [](TcvSMTPSend*, Variant address) {
        // The formatter is static and uses nothing of the mail. The argument arrives as a Variant
        // because an address is a wrapped record, which AddressOf unpacks first.
        return TcvSMTPSend::FormatEmailAddress(AddressOf(address));
    });
    Method<&TcvSMTPSend::Send>(smtp, "Send");
    Method<&TcvSMTPSend::SetSender>(smtp, "SetSender");
    Method<&TcvSMTPSend::AddReceiver>(smtp, "AddReceiver");
    Method<&TcvSMTPSend::AddCCReceiver>(smtp, "AddCCReceiver");
    Method<&TcvSMTPSend::AddBCCReceiver>(smtp, "AddBCCReceiver");
    Method<&TcvSMTPSend::DeleteReceiver>(smtp, "DeleteReceiver");
    Method<&TcvSMTPSend::DeleteCCReceiver>(smtp, "DeleteCCReceiver");
    Method<&TcvSMTPSend::DeleteBCCReceiver>(smtp, "DeleteBCCReceiver");
    // Files a script attaches are never deleted by Send unless it sets DeleteAfter itself.
    Method(smtp, "AddAttachment", [](TcvSMTPSend* self, std::string fileName) { return self->AddAttachment(fileName, false); });
    AddressProperty(smtp, "FromAddress", &TcvSMTPSend::FromAddress);
    AddressProperty(smtp, "ReplyAddress", &TcvSMTPSend::ReplyAddress);
    Field<&TcvSMTPSend::Subject>(smtp, "Subject");
    Field<&TcvSMTPSend::ContentType>(smtp, "ContentType");
    // The sender keeps its own body list: an assigned list is copied into it and stays the script's.
    smtp->BindProperty("Body", [](TObject* o) { return VarFromObject(static_cast<TcvSMTPSend*>(o)->Body()); },
                       [](TObject* o, const Variant& v) {
                           // Any TStrings descendant will do, so a script can pass the lines of a
                           // control as well as a string list it made.
                           auto* list = static_cast<TStrings*>(ValueAsObject(v, TStrings::StaticClass()));
                           static_cast<TcvSMTPSend*>(o)->Body()->Assign(list);
                       });
    Property<&TcvSMTPSend::TargetHost, &TcvSMTPSend::SetTargetHost>(smtp, "TargetHost");
    Property<&TcvSMTPSend::TargetPort, &TcvSMTPSend::SetTargetPort>(smtp, "TargetPort");
    Property<&TcvSMTPSend::Timeout, &TcvSMTPSend::SetTimeout>(smtp, "Timeout");
    Property<&TcvSMTPSend::ResultCode>(smtp, "ResultCode");
    Property<&TcvSMTPSend::ResultString>(smtp, "ResultString");
    // The login data lives in the session, not in the sender, so these two properties reach
    // through Session() for reading and writing.
    smtp->BindProperty("UserName", [](TObject* o) { return Variant(static_cast<TcvSMTPSend*>(o)->Session().UserName); },
                       [](TObject* o, const Variant& v) { static_cast<TcvSMTPSend*>(o)->Session().UserName = VarToStr(v); });
    smtp->BindProperty("Password", [](TObject* o) { return Variant(static_cast<TcvSMTPSend*>(o)->Session().Password); },
                       [](TObject* o, const Variant& v) { static_cast<TcvSMTPSend*>(o)->Session().Password = VarToStr(v); });
    // TLS from the first byte, or STARTTLS when offered; a password asks for TLS whatever these say.
    SessionFlag(smtp, "FullSSL", &TSMTPSession::FullSSL);
    SessionFlag(smtp, "AutoTLS", &TSMTPSession::AutoTLS);
    smtp->BindProperty("SystemName", [](TObject* o) { return Variant(Session(o).SystemName); },
                       [](TObject* o, const Variant& v) { Session(o).SystemName = VarToStr(v); });
    // What the server's replies to the last Send told. The extensions come as a new list, the script's.
    SessionValue(smtp, "ESMTP", [](const TSMTPSession& s) { return Variant(s.ESMTP); });
    smtp->BindProperty("ESMTPcap", [](TObject* o) {
        // Each read builds another list, one line per capability in the order the session holds
        // them. A script that loops over ESMTPcap should keep it in a variable first, and changes
        // to the list do not reach the session.
        auto* lines = Create<TStringList>();
        for (const std::string& line : Session(o).Capabilities) lines->Add(line);
        // Hands the finished list to the script side, which is then responsible for it; the
        // library keeps no pointer to it.
        AdoptScriptObject(lines);
        return VarFromObject(lines);
    }, nullptr);
    // ESMTPSize reads the member SizeAnnounced and stands apart from the limit itself, which is
    // MaxSize below.
    SessionValue(smtp, "ESMTPSize", [](const TSMTPSession& s) { return Variant(s.SizeAnnounced); });
    SessionValue(smtp, "MaxSize", [](const TSMTPSession& s) { return Variant(s.MaxSize); });
    SessionValue(smtp, "AuthDone", [](const TSMTPSession& s) { return Variant(s.AuthDone); });
    // An enhanced SMTP status code has three parts, class, subject and detail. A reply with 5.7.1
    // reads as EnhCode1 = 5, EnhCode2 = 7 and EnhCode3 = 1.
    SessionValue(smtp, "EnhCode1", [](const TSMTPSession& s) { return Variant(s.EnhancedCode[0]); });
    SessionValue(smtp, "EnhCode2", [](const TSMTPSession& s) { return Variant(s.EnhancedCode[1]); });
    SessionValue(smtp, "EnhCode3", [](const TSMTPSession& s) { return Variant(s.EnhancedCode[2]); });

    // The position in the list gives each constant its number, so the order must match the content
    // type enumeration that the ContentType property uses.
    EnumConstants(lib, {"sctText", "sctHTML"});
}

} // namespace cv_smtp_send_library

void RegisterCvSMTPSendLibrary() {
    RegisterBindingLibrary("cvSMTPSend", cv_smtp_send_library::Init);
}

} // namespace zf
