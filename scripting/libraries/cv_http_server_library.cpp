// cvhttpserver: the embedded HTTP/1.0 server for scripts: make a server, set its port and root folder,
// start and stop it and read its state; the request, header, cookie and posted-field classes with their
// members. Servers a script makes listen on 127.0.0.1 and an unprivileged port unless told otherwise.
#include "framework/cache.h"
#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "rtl/memory_stream.h"
#include "scripting/libraries/net_library_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "transfer/server/http_document.h"
#include "transfer/server/http_request.h"
#include "transfer/server/http_server.h"

namespace zf {

namespace cv_http_server_library {

using namespace script_bind;
using THandler = TcvHTTPServerClientBaseRequestHandler;

// Written to Port by the Create constructor that BindServer defines for TcvHTTPServer. It is a
// starting value and no limit: Port stays writable for scripts.
constexpr int32_t kScriptServerPort = 8080;

// Positions of a list's items, checked.
template <class L>
auto* ItemAt(TObject* o, const Variant& index) {
    // The cast is unchecked, so L must be the class the property was bound on; it has to offer
    // Count() and Items(int).
    auto* list = static_cast<L*>(o);
    int i = ValueAsInteger(index);
    // The valid range is 0 to Count - 1. With three items, 2 passes while 3 and -1 raise the
    // script error, and an empty list refuses every index. Items is reached after this test, so it
    // does not see an index outside the list.
    if (i < 0 || i >= list->Count()) RaiseScriptError("List index out of bounds (" + std::to_string(i) + ")");
    return list->Items(i);
}

// Both classes get the script's tstringlist as parent, so a script can use them as string lists
// and the bindings here add what is special to them. The parent is looked up first because both
// BindClass calls need it.
void BindResponseAndHeader(TatLibrary& lib) {
    TatClass* stringList = script_gui::LibraryClass("Classes", "tstringlist");
    TatClass* response = lib.BindClass("TcvHTTPServerResponse", stringList, TcvHTTPServerResponse::StaticClass());
    net_bind::LifecycleHooks(response, false);
    // Write is Add under another name and hands back Add's result. The text goes into the response
    // as a list entry, not as raw bytes to the connection.
    Method(response, "Write", [](TcvHTTPServerResponse* self, std::string text) { return self->Add(text); });
    Field<&TcvHTTPServerResponse::ContentType>(response, "ContentType");

    TatClass* header = lib.BindClass("TcvHTTPHeader", stringList, TcvHTTPHeader::StaticClass());
    net_bind::LifecycleHooks(header, false);
    Method<&TcvHTTPHeader::GetValue>(header, "GetValue");
    // The flag has no effect.
    Method(header, "GetContentValue", [](TcvHTTPHeader* self, std::string name, std::string sub, bool) {
        // The unnamed bool holds the place of the script's last argument, so the script signature
        // has one more argument than the C++ method it ends in.
        return self->GetContentValue(name, sub);
    });
    Method<&TcvHTTPHeader::HasContentValue>(header, "HasContentValue");
    Method<&TcvHTTPHeader::ChangeValue>(header, "ChangeValue");
}

// Binds the two lists a request carries, posted fields and cookies, together with their item
// classes. Both lists follow one pattern: a checked index, a write that copies into the item
// already there, and a Count without a setter.
void BindFieldsAndCookies(TatLibrary& lib) {
    TatClass* field = lib.BindClass("TcvPostField", nullptr, TcvPostField::StaticClass());
    net_bind::LifecycleHooks(field);
    Method<&TcvPostField::SaveDataToStream>(field, "SaveDataToStream");
    Method<&TcvPostField::SaveDataToFile>(field, "SaveDataToFile");
    // Property with one accessor gives scripts a value they can read but not write. A second
    // accessor, as StringValue has below, makes it writable.
    Property<&TcvPostField::IsFile>(field, "IsFile");
    Property<&TcvPostField::StringValue, &TcvPostField::SetStringValue>(field, "StringValue");
    Property<&TcvPostField::WideStringValue>(field, "WideStringValue");
    // A plain Field is writable: a write stores the value in the member with no setter run. The
    // false passed for the block fields further down is what takes writing away.
    Field<&TcvPostField::FileName>(field, "FileName");
    Property<&TcvPostField::ContentType>(field, "ContentType");
    Property<&TcvPostField::Header>(field, "Header");
    // Where the field lies in the posted body: read only, so that a script cannot point a copy past its end.
    Field<&TcvPostField::BlockStream>(field, "BlockStream", false);
    Field<&TcvPostField::BlockOffset>(field, "BlockOffset", false);
    Field<&TcvPostField::BlockSize>(field, "BlockSize", false);
    Field<&TcvPostField::DataOffset>(field, "DataOffset", false);
    Field<&TcvPostField::DataSize>(field, "DataSize", false);

    TatClass* fields = lib.BindClass("TcvPostFields", nullptr, TcvPostFields::StaticClass());
    fields->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return VarFromObject(ItemAt<TcvPostFields>(o, ix[0])); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            // Items[i] := x copies the content of x into the field at i through Assign. The list
            // keeps its own object and the script keeps x, so neither ends up owning the other's.
            ItemAt<TcvPostFields>(o, ix[0])->Assign(static_cast<TcvPostField*>(ValueAsObject(v, TcvPostField::StaticClass())));
        },
        true);
    // The null setter makes Count read only. Nothing bound on this class adds or removes fields,
    // so a script can change the items but not the length.
    fields->BindProperty("Count", [](TObject* o) { return Variant(static_cast<TcvPostFields*>(o)->Count()); }, nullptr);

    TatClass* cookie = lib.BindClass("TcvCookie", nullptr, TcvCookie::StaticClass());
    net_bind::LifecycleHooks(cookie, false);
    Method<&TcvCookie::CookieString>(cookie, "CookieString");

    TatClass* cookies = lib.BindClass("TcvCookies", nullptr, TcvCookies::StaticClass());
    // Name, value, path, expiry as a script passes them; the list takes the expiry before the path.
    Method(cookies, "AddCookie", [](TcvCookies* self, std::string name, std::string value, std::string path, double expires) {
        // AddCookie('id', '7', '/', 0) in a script arrives here as name, value, path, expires and
        // goes on as AddCookie("id", "7", 0, "/"). Keep the swap when either signature changes:
        // the script's order is what existing scripts rely on.
        return self->AddCookie(name, value, expires, path);
    });
    Method<&TcvCookies::FindCookie>(cookies, "FindCookie");
    Indexed<&TcvCookies::CookieValue, &TcvCookies::SetCookieValue>(cookies, "CookieValue");
    cookies->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return VarFromObject(ItemAt<TcvCookies>(o, ix[0])); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            // As with posted fields, the cookie at that position takes over the content of the
            // given one. The pointer in the list is not replaced, so a cookie the script made is
            // not pulled into the list.
            ItemAt<TcvCookies>(o, ix[0])->Assign(static_cast<TcvCookie*>(ValueAsObject(v, TcvCookie::StaticClass())));
        },
        true);
    cookies->BindProperty("Count", [](TObject* o) { return Variant(static_cast<TcvCookies*>(o)->Count()); }, nullptr);
}

// Binds the request handler and the two thread handlers, and returns the request handler's class
// because BindServer needs it as the parent of the document handler.
TatClass* BindRequestHandler(TatLibrary& lib) {
    TatClass* base = lib.BindClass("TcvHTTPServerBaseHandler", nullptr, TcvHTTPServerBaseHandler::StaticClass());
    net_bind::LifecycleHooks(base, false);
    // The script name is Logging while the member is LogLevel. The request handler below uses the
    // same pair of names, and the hll constants bound in Init are the names for its values.
    Field<&TcvHTTPServerBaseHandler::LogLevel>(base, "Logging");

    TatClass* handler = lib.BindClass("TcvHTTPServerClientBaseRequestHandler", nullptr, THandler::StaticClass());
    net_bind::LifecycleHooks(handler);
    // The C++ function is static, so the object the script calls it on plays no part in the
    // answer.
    Method(handler, "IsApplicationTerminated", [](THandler*) { return THandler::IsApplicationTerminated(); });
    Method(handler, "_LogText", [](THandler* self, std::string text) { self->_LogText(text); });
    Method(handler, "LogText", [](THandler* self, std::string text) { self->LogText(text); });
    Method(handler, "LogInfo", [](THandler* self, std::string text) { self->LogInfo(text); });
    Method(handler, "ParseURI", [](THandler* self) { self->ParseURI(); });
    Method(handler, "ParsePostData", [](THandler* self) { self->ParsePostData(); });
    Method(handler, "AddCookiesToHeader", [](THandler* self, TcvHTTPHeader* header) {
        // A script can pass nil for an object argument. It is refused here with a message, before
        // the pointer reaches the handler.
        if (!header) RaiseScriptError("AddCookiesToHeader needs a header list");
        self->AddCookiesToHeader(header);
    });
    Method(handler, "WriteWideStringToStream", [](THandler*, TStream* stream, std::string text) {
        // A nil stream makes this call, and WriteStringToStream below, do nothing. That differs
        // from AddCookiesToHeader, which raises an error on nil, so a script gets no sign here
        // that its text was not written.
        if (stream) THandler::WriteWideStringToStream(stream, text);
    });
    Method(handler, "WriteStringToStream", [](THandler*, TStream* stream, std::string text) {
        if (stream) THandler::WriteStringToStream(stream, text);
    });
    Field<&THandler::LogLevel>(handler, "Logging");
    // Scripts know the ServerItem member as DataObject. The false keeps them from pointing the
    // handler at another item.
    Field<&THandler::ServerItem>(handler, "DataObject", false);
    Field<&THandler::Protocol>(handler, "Protocol");
    Field<&THandler::Method>(handler, "Method");
    Field<&THandler::URI>(handler, "URI");
    Property<&THandler::RequestHeader>(handler, "RequestHeaders");
    Property<&THandler::ResponseHeader>(handler, "ResponseHeaders");
    Field<&THandler::Document>(handler, "Document", false);
    // Parameters is the QueryString field and is read only; QueryStrings on the next line is a
    // separate accessor. Several script names here differ from the C++ ones, FormFields for
    // PostFields among them, so search for both when renaming.
    Field<&THandler::QueryString>(handler, "Parameters", false);
    Property<&THandler::QueryStrings>(handler, "QueryStrings");
    Property<&THandler::PostFields>(handler, "FormFields");
    Property<&THandler::Cookies>(handler, "Cookies");
    // The session entry is the session cache's; a script may point the request at another entry.
    Field<&THandler::Session>(handler, "ClientSession");
    Property<&THandler::SessionData>(handler, "SessionData");
    // The handler keeps a copy of what a script assigns: the script's stream stays the script's.
    handler->BindProperty("PostData", [](TObject* o) { return VarFromObject(static_cast<THandler*>(o)->PostData()); },
                          [](TObject* o, const Variant& v) {
                              // The last argument lets nil through, and the test on source below
                              // depends on that: assigning nil is a valid way for a script to take
                              // the posted data away.
                              auto* source = static_cast<TStream*>(ValueAsObject(v, TStream::StaticClass(), true));
                              // Held until the copy is whole: a stream that cannot be read fails the script, not the copy.
                              Owned<TMemoryStream> copy;
                              if (source) {
                                  copy = MakeOwned<TMemoryStream>();
                                  // By the convention of Delphi's TStream, a count of 0 asks for
                                  // the whole source from its beginning, not for zero bytes. Where
                                  // the script had left its stream's position does not matter.
                                  copy->CopyFrom(source, 0);
                                  // Copying leaves the position behind the last byte. Without this
                                  // step a reader that starts at the current position would find
                                  // no data.
                                  copy->SetPosition(0);
                              }
                              // release() gives up ownership, so the handler has to free the copy
                              // from here on. If the script assigned nil, copy was never filled
                              // and SetPostData receives a null pointer.
                              static_cast<THandler*>(o)->SetPostData(copy.release());
                          });

    // The client and server handlers share base, so Logging is bound once there and both inherit
    // it.
    TatClass* client = lib.BindClass("TcvHTTPServerClientHandler", base, TcvHTTPServerClientHandler::StaticClass());
    net_bind::LifecycleHooks(client, false);
    TatClass* server = lib.BindClass("TcvHTTPServerServerHandler", base, TcvHTTPServerServerHandler::StaticClass());
    net_bind::LifecycleHooks(server);
    Method(server, "StartListener", [](TcvHTTPServerServerHandler* self, TxomThreadDataObject* item) {
        // The listener works on the queued item, so nil is refused before the call.
        // StartClientHandler makes the same check and passes its handle on unchanged.
        if (!item) RaiseScriptError("StartListener needs a queued item");
        self->StartListener(item);
    });
    Method(server, "StartClientHandler", [](TcvHTTPServerServerHandler* self, TxomThreadDataObject* item, int32_t handle) {
        if (!item) RaiseScriptError("StartClientHandler needs a queued item");
        self->StartClientHandler(item, handle);
    });
    // Bound with no members of its own: scripts get to know the class and its name, nothing more.
    lib.BindClass("TcvHTTPServerService", nullptr, TcvHTTPServerService::StaticClass());
    return handler;
}

// The settings, the state and the events sit on TcvHTTPBaseServer. TcvHTTPServer inherits them and
// adds the constructor, the root folder and the default documents, so a setting meant for both
// classes belongs on base.
void BindServer(TatLibrary& lib, TatClass* requestHandler) {
    TatClass* base = lib.BindClass("TcvHTTPBaseServer", nullptr, TcvHTTPBaseServer::StaticClass());
    net_bind::LifecycleHooks(base);
    // The call gives the script no result. A script finds out how the start went from Started,
    // LastError and LastErrorDesc, or from the OnStarted and OnError events.
    Method(base, "StartServer", [](TcvHTTPBaseServer* self) { self->StartServer(); });
    Method(base, "StopServer", [](TcvHTTPBaseServer* self) { self->StopServer(); });
    // Unlike the settings below, Started is written through a setter, so assigning it runs code
    // and does not just change a flag.
    Property<&TcvHTTPBaseServer::Started, &TcvHTTPBaseServer::SetStarted>(base, "Started");
    // The three Last values are for reading: the server fills them and a script cannot overwrite
    // them.
    Field<&TcvHTTPBaseServer::LastError>(base, "LastError", false);
    Field<&TcvHTTPBaseServer::LastErrorDesc>(base, "LastErrorDesc", false);
    Field<&TcvHTTPBaseServer::LastLogText>(base, "LastLogText", false);
    Field<&TcvHTTPBaseServer::AppID>(base, "AppID");
    Field<&TcvHTTPBaseServer::Agent>(base, "Agent");
    Field<&TcvHTTPBaseServer::Logging>(base, "Logging");
    // Port and its neighbours are plain fields: a write stores the value and does nothing else.
    // Set them before StartServer.
    Field<&TcvHTTPBaseServer::Port>(base, "Port");
    Field<&TcvHTTPBaseServer::BindAddress>(base, "BindAddress");
    Field<&TcvHTTPBaseServer::Timeout>(base, "Timeout");
    Field<&TcvHTTPBaseServer::UseSessions>(base, "UseSessions");
    Field<&TcvHTTPBaseServer::SessionTimeout>(base, "SessionTimeout");
    Field<&TcvHTTPBaseServer::SSLPFXFile>(base, "SSLPFXFile");
    Field<&TcvHTTPBaseServer::SSLPFXFilePassword>(base, "SSLPFXFilePassword");
    script_gui::BindEvent<TatClassesDispatcher>(base, "OnTimeout", &TcvHTTPBaseServer::OnTimeout);
    script_gui::BindEvent<TatClassesDispatcher>(base, "OnStarted", &TcvHTTPBaseServer::OnStarted);
    script_gui::BindEvent<TatClassesDispatcher>(base, "OnStopped", &TcvHTTPBaseServer::OnStopped);
    script_gui::BindEvent<TatClassesDispatcher>(base, "OnError", &TcvHTTPBaseServer::OnError);
    script_gui::BindEvent<TatClassesDispatcher>(base, "OnLogText", &TcvHTTPBaseServer::OnLogText);

    TatClass* document = lib.BindClass("TcvHTTPServerDocumentClientRequestHandler",
                                       requestHandler,
                                       TcvHTTPServerDocumentClientRequestHandler::StaticClass());
    // The parent class already has a ParseURI binding. Binding it again with this class as self
    // makes the call resolve against the document handler's own method.
    Method(document, "ParseURI", [](TcvHTTPServerDocumentClientRequestHandler* self) { self->ParseURI(); });

    TatClass* server = lib.BindClass("TcvHTTPServer", base, TcvHTTPServer::StaticClass());
    // Made by the script, which frees it (a running server stops first); it listens on an unprivileged
    // port until the script sets another.
    server->DefineConstructor("Create", 0, [](TatVirtualMachine& vm) {
        auto* made = Create<TcvHTTPServer>();
        // Set before the object is handed to the script, so any Port the script assigns afterwards
        // wins. BindAddress is not touched here and keeps what the C++ constructor gave it.
        made->Port = kScriptServerPort;
        vm.SetResult(VarFromObject(made));
    });
    net_bind::LifecycleHooks(server, false);
    Field<&TcvHTTPServer::RootFolder>(server, "RootFolder");
    Field<&TcvHTTPServer::DefaultDocuments>(server, "DefaultDocuments");
}

// Parents come before descendants: the inner call to BindRequestHandler finishes first, and its
// result is the parent class BindServer works with.
void Init(TatLibrary& lib) {
    BindResponseAndHeader(lib);
    BindFieldsAndCookies(lib);
    BindServer(lib, BindRequestHandler(lib));
    // The names come without values, so their order decides the numbers. It has to follow the C++
    // log level enumeration, and a new name must go in at the matching place.
    EnumConstants(lib, {"hllNone", "hllErrors", "hllInfo", "hllAll"});
}

} // namespace cv_http_server_library

void RegisterCvHttpServerLibrary() {
    // The name is what a script uses to ask for the library. Init goes over as a function, so the
    // binding itself is left to the registry.
    RegisterBindingLibrary("cvhttpserver", cv_http_server_library::Init);
}

} // namespace zf
