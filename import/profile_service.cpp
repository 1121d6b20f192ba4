#include "import/profile_service.h"

#include <filesystem>

#include "catalog/catalog.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_props.h"
#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_public.h"
#include "framework/safe_file.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/thread_data_object.h"
#include "framework/thread_vars.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/drives.h"
#include "helpers/settings_access.h"
#include "helpers/system_info.h"
#include "helpers/ui/message_dialogs.h"
#include "import/copy_session.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "import/profile_scripts.h"
#include "scripting/script_params.h"
#include "import/session_data.h"
#include "import/session_item_handler.h"
#include "model/image_item.h"
#include "platform/desktop/portable_device.h"
#include "rtl/date_time.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

TClass ImportSessionClass = nullptr;

TClass FindImportSessionClass() {
    TClass found = ImportSessionClass ? ImportSessionClass : GetClass("TImportSession");
    return found && found->InheritsFrom(TDownloadSession::StaticClass()) ? found : nullptr;
}

ZF_IMPLEMENT_CLASS(TDownloadProfileService)
ZF_IMPLEMENT_CLASS(TDownloadProfileHandler)

namespace {

// A message element of a run: the session and its profile.
Owned<TcvElement> RunMessage(TDownloadSession* session) {
    Owned<TcvElement> element(Create<TcvElement>(nullptr));
    element->SetData(static_cast<TObject*>(session));
    element->SetData2(static_cast<TObject*>(session->Profile()));
    return element;
}

bool IsCopySession(TxomSession* session) { return dynamic_cast<TCopySession*>(session) != nullptr; }

// The item data of one file: the selected image it stands for, the file and its medium.
void FillItemData(TcvElement* data, const std::string& sourceLink, TImageItem* picture, const std::string& mediumRef) {
    data->SetProp("SourceLink", Variant(sourceLink));
    data->SetProp("FileName", Variant(picture->FileName()));
    data->SetProp("MediumType", Variant(static_cast<int32_t>(picture->MediumType())));
    data->SetProp("MediumName", Variant(picture->MediumName()));
    data->SetProp("MediumSerial", Variant(picture->MediumSerial()));
    data->SetProp("MediumRef", Variant(mediumRef));
}

Owned<TImageItem> PictureOf(const std::string& fileName) {
    Owned<TImageItem> picture(Create<TImageItem>(nullptr));
    picture->SetFileName(fileName);
    picture->UpdateFileInfoBase();
    return picture;
}

// The objects every profile script is given.
Owned<TCustomScriptObjects> ScriptObjects(TDownloadSession* session, TcvElement* params) {
    Owned<TCustomScriptObjects> objects(Create<TCustomScriptObjects>(nullptr, ""));
    ExecuteCustomScriptObjects(objects.get(), nullptr);
    objects->AddCustomObject("Session", session);
    objects->AddCustomObject("Profile", session->Profile());
    objects->AddCustomObject("FileList", session->FileList());
    objects->AddCustomObject("ScriptParams", params);
    objects->AddCustomObject("Selected", session->Selected());
    return objects;
}

// Runs a pre- or post-processing block; a script that fails says so and answers false.
bool RunRunScript(TDownloadSession* session, TStringList* script, const std::string& parameters) {
    Owned<TcvElement> params(Create<TcvElement>(nullptr));
    Owned<TCustomScriptObjects> objects = ScriptObjects(session, params.get());
    PassScriptParams(parameters, params.get(), nullptr);
    try {
        return RunProfileScript(session->Profile()->FileName(), script->Text(), objects.get(), nullptr, params.get());
    } catch (Exception& e) {
        PublicBroadcastText(session, "SafeSay", "Script error: " + e.Message());
        return false;
    }
}

} // namespace

TDownloadProfileService::TDownloadProfileService(TComponent* owner) : TxomSessionService(owner) {}

void TDownloadProfileService::AfterConstruction() {
    inherited::AfterConstruction();
    const int processors = InstalledProcessors();
    SetMaxThreads(2 * processors - processors / 2);
}

// --- a run --------------------------------------------------------------------------------------

TDownloadSession* TDownloadProfileService::RunProfileFor(TXOMClass* source, TDownloadProfile* profile) {
    if (!profile || !source) return nullptr;
    TMemoryStream stream;
    source->SaveToStream(&stream);
    stream.SetPosition(0);
    auto* copy = Create<TDownloadImages>(nullptr, "Selected");
    try {
        copy->LoadFromStream(&stream);
    } catch (...) {
        copy->Free();
        throw;
    }
    return RunProfile(copy, profile);
}

TDownloadSession* TDownloadProfileService::RunProfile(TDownloadImages* selected, TDownloadProfile* profile) {
    Owned<TDownloadImages> owned(selected);
    if (!profile) return nullptr;
    profile->EventLabels()->Clear();
    if (profile->PromptForEventName() && !AskEventName(profile)) return nullptr;
    // The masks are read again before the session takes its copy of the profile, so the run uses them.
    for (TRenameSettings* rule : {profile->TargetSubfolderName(), profile->TargetNamingRule()})
        rule->LoadMaskFromFile(rule->Name());
    TDownloadSession* session = nullptr;
    if (profile->ProfileType().Contains(dptDownload))
        session = CreateCopySession(owned.release(), profile);
    else if (profile->ProfileType().Contains(dptImport))
        session = CreateImportSession(owned.release(), profile);
    if (!session) return nullptr;
    if (!session->Cancelled()) session->SetCancelled(!ExecutePreprocessingScript(session));
    if (!session->Cancelled()) RunSession(session);
    return session;
}

bool TDownloadProfileService::AskEventName(TDownloadProfile* profile) {
    const Variant stored = ReadFromRegistry("Defaults", "LastEventName", Variant());
    std::string name = VarIsEmpty(stored) || VarIsNull(stored) ? profile->EventName() : VarToStr(stored);
    bool confirmed;
    if (OnAskEventName) {
        bool cancel = false;
        OnAskEventName(this, profile, cancel, name);
        confirmed = !cancel;
    } else {
        confirmed = InputQueryDlg(TranslateText("Question"), TranslateText("What's the event for these images?"), "",
                                  name, false);
    }
    if (!confirmed) return false;
    profile->SetEventName(name);
    WriteToRegistry("Defaults", "LastEventName", Variant(name));
    const std::string event = Trim(name);
    if (profile->EventNameAsCatalogLabel() && !event.empty()) {
        std::string root = TranslateText("Events");
        if (auto* catalog = dynamic_cast<TCatalog*>(GetThreadCatalog()))
            if (TCatalogPropCategory* category = EventsCategory(catalog)) root = category->Name();
        const std::string path = root + "::" + event;
        TCatalogItemProps* labels = profile->EventLabels();
        bool known = false;
        for (int i = 0; i < labels->Count() && !known; ++i) known = labels->Items(i)->Name() == path;
        if (!known) static_cast<TCatalogItemProp*>(labels->Add())->SetName(path);
    }
    return true;
}

TCopySession* TDownloadProfileService::CreateCopySession(TDownloadImages* selected, TDownloadProfile* profile) {
    auto* session = static_cast<TCopySession*>(CreateSession(profile->ProfileName(), TCopySession::StaticClass()));
    session->Profile()->Assign(profile);
    if (IsSwappableDrive(profile->TargetFolderName()))
        for (int i = 0; i < session->StepHandlers()->Count(); ++i) session->StepHandlers()->Items(i)->SetThreads(2);
    session->SetSelected(selected);
    return session;
}

TDownloadSession* TDownloadProfileService::CreateImportSession(TDownloadImages* selected, TDownloadProfile* profile) {
    TClass importClass = FindImportSessionClass();
    if (!importClass) {
        if (selected) selected->Free();
        return nullptr;
    }
    auto* session = static_cast<TDownloadSession*>(CreateSession("Import " + profile->ProfileName(), importClass));
    session->Profile()->Assign(profile);
    session->SetSelected(selected);
    return session;
}

bool TDownloadProfileService::ExecutePreprocessingScript(TDownloadSession* session) {
    TDownloadProfile* profile = session->Profile();
    if (!profile->ApplyScripting() || !profile->RunPreprocessingScript()) return true;
    return RunRunScript(session, profile->PreprocessingScript(), profile->PreprocessingScriptParameters());
}

bool TDownloadProfileService::ExecutePostprocessingScript(TDownloadSession* session) {
    TDownloadProfile* profile = session->Profile();
    if (!profile->ApplyScripting() || !profile->RunPostprocessingScript()) return true;
    return RunRunScript(session, profile->PostprocessingScript(), profile->PostprocessingScriptParameters());
}

void TDownloadProfileService::RunSession(TDownloadSession* session) {
    if (session->Profile()->IsMTPProfile()) {
        RunDeviceSession(session);
    } else {
        auto* element = Create<TcvElement>(nullptr);
        element->SetData(static_cast<TObject*>(session));
        QueueElement(element, TDownloadProfileHandler::StaticClass(), session->SessionName(), true, false, false);
    }
    WriteToRegistry("Defaults", "LastRun_Profile" + session->Profile()->FileName(), VarFromDateTime(Now()));
}

// --- start and finish (main thread) -------------------------------------------------------------

void TDownloadProfileService::SessionStart(TxomSession* session) {
    inherited::SessionStart(session);
    auto* run = dynamic_cast<TDownloadSession*>(session);
    if (!run) return;
    TDownloadProfile* profile = run->Profile();
    Owned<TcvElement> message = RunMessage(run);
    message->SetProp("Folder", Variant(profile->ProfileType() == TDownloadProfileTypes({dptImport})
                                           ? profile->ImageLocation()
                                           : profile->TargetFolderName()));
    PublicNotifier()->Broadcast(this, "IngestProfileStart", message.get());
}

void TDownloadProfileService::SessionFinish(TxomSession* session) {
    auto* run = dynamic_cast<TDownloadSession*>(session);
    if (!run) {
        inherited::SessionFinish(session);
        return;
    }
    TDownloadProfile* profile = run->Profile();
    auto* copy = dynamic_cast<TCopySession*>(run);
    if (copy) {
        TDownloadImages* failed = copy->FailedFiles();
        for (int i = 0; i < failed->Count(); ++i)
            copy->AddLog(nullptr, Format(TranslateText("Copy failed for %s with error %s"),
                                         {failed->Items(i)->FileName(), failed->Items(i)->Name()}));
    }
    std::string request;
    if (copy && profile->ProfileType().Contains(dptDownload))
        request = "IngestCopyFinished";
    else if (!copy && profile->ProfileType().Contains(dptImport))
        request = "IngestImportFinished";
    bool goOn = true;
    if (!request.empty()) {
        Owned<TcvElement> message = RunMessage(run);
        PublicNotifier()->BroadcastRequest(this, request, message.get());
        if (TcvElement* answer = message->FindProp("result"))
            goOn = !VarIsEmpty(answer->Value()) && !VarIsNull(answer->Value()) && answer->Value().AsBoolean();
    }
    if (goOn) {
        bool chained = false;
        if (copy && profile->ProfileType().Contains(dptDownload) && profile->ProfileType().Contains(dptImport) &&
            copy->FileList()->Count() + copy->SkippedFiles()->Count() > 0 && FindImportSessionClass()) {
            TDownloadImages* files = nullptr;
            {
                TxomSessionLockScope lock(copy);
                TDownloadImages* skipped = copy->SkippedFiles();
                for (int i = 0; i < skipped->Count(); ++i)
                    if (skipped->Items(i)->Marked() && !copy->FileList()->FindByFileName(skipped->Items(i)->FileName()))
                        copy->FileList()->AddFileName(skipped->Items(i)->FileName());
                files = copy->TakeFileList();
            }
            if (TDownloadSession* import = CreateImportSession(files, copy->Profile())) {
                RunSession(import);
                chained = true;
            }
        }
        if (!chained) {
            ExecutePostprocessingScript(run);
            Owned<TcvElement> message = RunMessage(run);
            const bool hasResult = run->HasResult();
            message->SetProp("HasResult", Variant(hasResult));
            if (!copy) message->SetProp("SessionGUID", Variant(run->ResultIdentifier()));
            message->SetProp("Cancelled", Variant(run->Cancelled()));
            std::string folder = hasResult ? run->ResultFolder() : std::string();
            if (folder.empty())
                folder = profile->ProfileType() == TDownloadProfileTypes({dptImport}) ? profile->ImageLocation()
                                                                                      : profile->TargetFolderName();
            message->SetProp("Folder", Variant(folder));
            PublicNotifier()->Broadcast(this, "IngestProfileFinish", message.get());
        }
    }
    inherited::SessionFinish(session);
}

// --- feeding ------------------------------------------------------------------------------------

void TDownloadProfileHandler::Execute(TxomThreadDataObject* element) {
    inherited::Execute(element);
    TcvElement* data = element ? element->DataElement() : nullptr;
    FSession = data && data->DataIsObject(0) ? dynamic_cast<TDownloadSession*>(static_cast<TObject*>(data->Data()))
                                             : nullptr;
    if (!FSession) return;
    if (IsCopySession(FSession))
        RunCopySession();
    else
        RunImportSession();
}

void TDownloadProfileHandler::RunCopySession() {
    TDownloadImages* selected = FSession->Selected();
    int fed = 0;
    FSession->BeginAddItems();
    try {
        for (int i = 0; i < selected->Count(); ++i) {
            TDownloadImage* image = selected->Items(i);
            if (!image->Marked()) continue;
            Owned<TImageItem> picture = PictureOf(image->FileName());
            Owned<TxomSessionData> data(Create<TxomSessionData>(nullptr));
            FillItemData(data.get(), image->GUID(), picture.get(), picture->MediumRef());
            FSession->AddItem(data.get());
            ++fed;
            if (Thread() && Thread()->IsTerminated()) break;
        }
    } catch (...) {
        // The items already added still finish the session.
        FSession->EndAddItems();
        throw;
    }
    FSession->EndAddItems();
    if (fed == 0) {
        Owned<TcvElement> message(Create<TcvElement>(nullptr));
        message->SetProp("Text", Variant(std::string()));
        FSession->Notifier()->Broadcast(FSession, "start", message.get());
        FSession->Notifier()->Broadcast(FSession, "finish", message.get());
    }
}

void TDownloadProfileHandler::RunImportSession() { FSession->Run(); }

// --- a portable-device run, in place ------------------------------------------------------------

void TDownloadProfileService::RunItemInPlace(TDownloadSession* session, TxomSessionStepItem* item) {
    Owned<TxomThreadDataObject> wrapper(Create<TxomThreadDataObject>(nullptr));
    auto* element = Create<TcvElement>(nullptr);
    element->SetData(static_cast<TObject*>(item->Data()));
    wrapper->SetData(element);
    for (TxomSessionStepHandler* step = session->NextStep(item); step && !item->Done();
         step = item->Done() ? nullptr : session->NextStep(item)) {
        item->SetHandler(step);
        Owned<TObject> made(CreateInstance(step->HandlerClass()));
        auto* handler = dynamic_cast<TxomSessionItemHandler*>(made.get());
        if (!handler) break;
        try {
            handler->Run(wrapper.get(), false);
        } catch (Exception& e) {
            session->AddLog(item->Data(), e.Message(), step);
        }
    }
}

void TDownloadProfileService::RunDeviceSession(TDownloadSession* session) {
    session->SetASyncProgress(false);
    session->StepItems()->Clear();
    auto* copy = dynamic_cast<TCopySession*>(session);
    if (!copy) {
        if (TxomSessionStepItem* item = static_cast<TxomSessionStepItem*>(session->StepItems()->Add())) {
            item->Data()->SetSession(session);
            item->Data()->SetStepItem(item);
            RunItemInPlace(session, item);
        }
        session->StepItems()->Clear();
        return;
    }
    TDownloadProfile* profile = session->Profile();
    WriteToRegistry("MTP\\dev" + profile->MTPDeviceID(), "LastRun", VarFromDateTime(Now()));
    TDownloadImages* selected = session->Selected();
    std::vector<std::pair<TDownloadImage*, TxomSessionStepItem*>> work;
    session->BeginAddItems();
    for (int i = 0; i < selected->Count(); ++i)
        if (selected->Items(i)->Marked()) {
            auto* item = static_cast<TxomSessionStepItem*>(session->StepItems()->Add());
            item->Data()->SetSession(session);
            item->Data()->SetStepItem(item);
            work.emplace_back(selected->Items(i), item);
        }
    std::string folder;
    try {
        folder = MakePrivateTempFolder("zf-device-");
    } catch (Exception& e) {
        session->AddLog(nullptr, e.Message());
    }
    // Each image read from its device, with the local file it was copied from.
    std::vector<std::pair<TDownloadImage*, std::string>> downloaded;
    for (auto& [image, item] : work) {
        if (session->Cancelled() || folder.empty()) {
            session->ItemDropped(item);
            continue;
        }
        const std::string local = folder + WideExtractFileName(image->FileName());
        TWPDDevice* device = FindPortableDevice(image->MediumName());
        if (device && !device->Connected()) device->Open(0);
        if (device && !device->Connected()) {
            session->AddLog(item->Data(), Format(TranslateText("Can not connect to device %s"), {image->MediumName()}));
            copy->AddFailed(image->FileName(), Format(TranslateText("Can not connect to device %s"), {image->MediumName()}));
        }
        TWPDMediumItem* object = nullptr;
        if (device && device->Connected()) {
            object = device->Items()->ItemOfGUID(image->MediumRef());
            if (!object && device->Refresh()) object = device->Items()->ItemOfGUID(image->MediumRef());
        }
        bool read = false;
        if (object) {
            try {
                TFileStream target(local, fmCreate, 0600);
                read = device->ReadObject(object, &target, true);
            } catch (Exception& e) {
                session->AddLog(item->Data(), e.Message());
            }
        }
        if (!read) {
            if (WideFileExists(local)) WideDeleteFile(local);
            session->ItemDropped(item);
            continue;
        }
        downloaded.emplace_back(image, local);
        Owned<TImageItem> picture = PictureOf(local);
        FillItemData(item->Data(), image->GUID(), picture.get(), image->MediumRef());
        RunItemInPlace(session, item);
        session->ItemDropped(item);
        if (WideFileExists(local)) WideDeleteFile(local);
    }
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // An original goes only when its copy is listed and on the disk, and nothing failed for it.
    if (profile->DeleteFromSource())
        for (const auto& [image, local] : downloaded) {
            if (!copy->HasCopyOf(image->GUID()) || copy->HasFailed(local)) continue;
            TWPDDevice* device = FindPortableDevice(image->MediumName());
            if (!device) continue;
            if (device->AccessMode() != 1) {
                device->Close();
                device->Open(1);
                device->Refresh();
            }
            if (TWPDMediumItem* object = device->Items()->ItemOfGUID(image->MediumRef())) device->DeleteObject(object);
        }
    session->EndAddItems();
    session->StepItems()->Clear();
}

} // namespace zf
