// uWallSched: slide shows, their time line and sound files, and the burn-to-disc list. Item-type sets cross
// as the bit mask of their first byte; the streams a slide or sound owns take a copy of what a script
// writes. A self-running show needs a player program: without one nothing is written and the script is
// told so.

#include "collection/presentation/slide_show_items.h"
#include "collection/presentation/slide_show_model.h"
#include "collection/presentation/time_line.h"
#include "imaging/bitmap_graphic.h"
#include "model/burn_files.h"
#include "model/image_item.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

using Types = TTimelineItemTypes;

void BindSlides(TatLibrary& lib, TatClass* base) {
    using S = TSlideShowItem;
    TatClass* slide = lib.BindClass("TSlideShowItem", base, S::StaticClass());
    bindlib::BindSetUpTearDown(slide);
    BindAssign<S>(slide);
    Method<&S::ContainsPicture>(slide, "ContainsPicture");
    Method(slide, "ENumGraphic", NotNil<&S::ENumGraphic>());
    Method(slide, "StoreGraphic", NotNil<&S::StoreGraphic>());
    PropOf<S>(slide, "PictureStream", [](S* o) { return VarFromObject(o->PictureStream()); },
              [](S* o, const Variant& v) { CopyIntoOwnedStream(o->PictureStream(), v); });
    Property<&S::Overlay, &S::SetOverlay>(slide, "Overlay");

    TatClass* slides = lib.BindClass("TSlideShowItems", LibraryClass(lib, "tcvaclass"), TSlideShowItems::StaticClass());
    Method<&TSlideShowItems::FindFileName>(slides, "FindFileName");
    BindItems<TSlideShowItems, S>(slides);

    using F = TSlideShowSoundFile;
    TatClass* sound = lib.BindClass("TSlideShowSoundFile", base, F::StaticClass());
    bindlib::BindSetUpTearDown(sound);
    BindAssign<F>(sound);
    PropOf<F>(sound, "SoundStream", [](F* o) { return VarFromObject(o->SoundStream()); },
              [](F* o, const Variant& v) { CopyIntoOwnedStream(o->SoundStream(), v); });
    Property<&F::PlayTime>(sound, "PlayTime");

    using L = TSlideShowSoundFiles;
    TatClass* sounds = lib.BindClass("TSlideShowSoundFiles", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Method(sounds, "EnumFileNames", NotNil<&L::EnumFileNames>());
    Method(sounds, "ReadFromStrings", NotNil<&L::ReadFromStrings>());
    Method<&L::FindFileName>(sounds, "FindFileName");
    Method<&L::AddFile>(sounds, "AddFile");
    Method<&L::Merge>(sounds, "Merge");
    Property<&L::CommaText>(sounds, "CommaText");
    BindItems<L, F>(sounds);
}

TTimeLineItem* AddTimeLinePicture(TTimeLine* self, TImageItem* item, TObject* unused) {
    (void)unused;
    return self->AddSlideShowItem(item);
}
TTimeLineItem* AddTimeLineTitle(TTimeLine* self, Variant unused) {
    (void)unused;
    return self->AddTitleItem(nullptr);
}
void ShiftTimeLineItems(TTimeLine* self, TTimeLineItem* item, int32_t shift, Types types, bool inclusive) {
    self->ShiftItemsAfter(item, shift, inclusive, types);
}
int32_t EnumTimeLineTypes(TTimeLine* self, Types types, TTimeLine* list) {
    return self->EnumTypes(types, list);
}

void BindTimeLine(TatLibrary& lib, TatClass* object) {
    using I = TTimeLineItem;
    TatClass* item = lib.BindClass("TTimeLineItem", object, I::StaticClass());
    bindlib::BindSetUpTearDown(item);
    Property<&I::EndPoint>(item, "EndPoint");
    Property<&I::Started>(item, "Started");
    Property<&I::Stopped>(item, "Ended");
    Property<&I::DataObject>(item, "DataObject");
    Property<&I::Caption>(item, "Caption");

    using T = TTimeLine;
    TatClass* c = lib.BindClass("TTimeLine", LibraryClass(lib, "tcvaclass"), T::StaticClass());
    bindlib::BindSetUpTearDown(c);
    Method(c, "AddSlideShowItem", &AddTimeLinePicture);
    Method(c, "AddTitleItem", &AddTimeLineTitle);
    Method<&T::AddAudioCommentForItem>(c, "AddAudioCommentForItem");
    Method<&T::AddMusicFile>(c, "AddMusicFile");
    Method<&T::AddAudioCommentFile>(c, "AddAudioCommentFile");
    Method<&T::StartRunTick>(c, "StartRunTick");
    Method<&T::StopRunTick>(c, "StopRunTick");
    Method<&T::Start>(c, "Start");
    Method<&T::Pause>(c, "Pause");
    Method<&T::Resume>(c, "Resume");
    Method<&T::Stop>(c, "Stop");
    Method(c, "ShiftItemsAfter", &ShiftTimeLineItems);
    Method<&T::SyncGroup>(c, "SyncGroup");
    Method<&T::DeleteDataObject>(c, "DeleteDataObject");
    Method<&T::FindDataObject>(c, "FindDataObject");
    Method<&T::FindFileName>(c, "FindFileName");
    Method<&T::CountTypes>(c, "CountTypes");
    Method<&T::DeleteTypes>(c, "DeleteTypes");
    Method(c, "EnumTypes", &EnumTimeLineTypes);
    Method<&T::HasTypes>(c, "HasTypes");
    Method<&T::CountInTypes>(c, "CountInTypes");
    Method<&T::FindFirstItem>(c, "FindFirstItem");
    Method<&T::FindLastItem>(c, "FindLastItem");
    Method<&T::FindPreviousItem>(c, "FindPreviousItem");
    Method<&T::FindNextItem>(c, "FindNextItem");
    Method<&T::FindConcurrentItem>(c, "FindConcurrentItem");
    Method<&T::FindItemStarting>(c, "FindItemStarting");
    Method<&T::FindItemAt>(c, "FindItemAt");
    Method<&T::HasOverlap>(c, "HasOverlap");
    Method<&T::SortTimeLine>(c, "SortTimeLine");
    Method(c, "PrepareTo", NotNil<&T::PrepareTo>());
    BindItems<T, I>(c);
    Property<&T::Interval, &T::SetInterval>(c, "Interval");
    Property<&T::Position, &T::SetPosition>(c, "Position");
    Property<&T::GetDuration>(c, "Duration");
    Property<&T::IsPlaying>(c, "IsPlaying");
    Property<&T::IsPaused>(c, "IsPaused");
    Property<&T::State>(c, "State");
}

bool SaveSelfRunningShow(TSlideShowModel* self, const std::string& fileName, bool compressed) {
    if (!self->SaveAsSelfRunningExe(fileName, compressed))
        RaiseScriptError("The slide show player " + TSlideShowModel::PlayerFileName() + " is missing: " + fileName +
                         " was not written");
    return true;
}

void BindModel(TatLibrary& lib) {
    using M = TSlideShowModel;
    TatClass* c = lib.BindClass("TSlideShowModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"), M::StaticClass());
    bindlib::BindSetUpTearDown(c);
    c->BindMethod("Load", 2, false, [](VM& vm) { Self<M>(vm)->Load(TextArg(vm, 0), BoolArg(vm, 1)); });
    Method<&M::AddSlideShowItem>(c, "AddSlideShowItem");
    Method<&M::AddAudioCommentForItem>(c, "AddAudioCommentForItem");
    Method<&M::DeleteFileName>(c, "DeleteFileName");
    Method(c, "AddStillImage", [](M* self, TTimeLineItem* item, TvxBitmap32Gr* graphic) { self->AddStillImage(item, graphic); });
    Method(c, "AddSoundItem", [](M* self, TTimeLineItem* item) { self->AddSoundItem(item); });
    Method(c, "AddSoundItemFromFile", [](M* self, const std::string& fileName) { self->AddSoundItemFromFile(fileName); });
    Method(c, "SaveAsSelfRunningExe", &SaveSelfRunningShow);
    Method<&M::Start>(c, "Start");
    Method<&M::Stop>(c, "Stop");
    Method<&M::Pause>(c, "Pause");
    Method<&M::Resume>(c, "Resume");
    Method<&M::IsPlaying>(c, "IsPlaying");
    Method<&M::FindFirstItem>(c, "FindFirstItem");
    Method<&M::FindLastItem>(c, "FindLastItem");
    Method<&M::FindPreviousItem>(c, "FindPreviousItem");
    Method<&M::FindNextItem>(c, "FindNextItem");
    Method<&M::FindConcurrentItem>(c, "FindConcurrentItem");
    Method<&M::FindItemStarting>(c, "FindItemStarting");
    Method<&M::FindItemAt>(c, "FindItemAt");
    Method(c, "ENumSoundFileNames", NotNil<&M::ENumSoundFileNames>());
}

void BindBurnList(TatLibrary& lib, TatClass* object) {
    using B = TBurnFile;
    TatClass* file = lib.BindClass("TBurnFile", object, B::StaticClass());
    bindlib::BindSetUpTearDown(file);
    Method<&B::IsBurned>(file, "IsBurned");
    Property<&B::TargetFileName>(file, "TargetFileName");
    Property<&B::ShortName, &B::SetShortName>(file, "_TargetFileName");
    PropOf<B>(file, "DiscSerial", [](B* o) { return static_cast<int32_t>(o->DiscSerial()); },
              [](B* o, const Variant& v) { o->SetDiscSerial(static_cast<uint32_t>(ValueAsInteger(v))); });

    using L = TBurnFiles;
    TatClass* list = lib.BindClass("TBurnFiles", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Method<&L::HasUnburnedFiles>(list, "HasUnburnedFiles");
    Method<&L::HasBurnedFiles>(list, "HasBurnedFiles");
    Method(list, "IsDuplicate", NotNil<&L::IsDuplicate>());
    Method<&L::UpdateDiscSerial>(list, "UpdateDiscSerial");
    Method<&L::Reset>(list, "Reset");
    Method<&L::FindFileName>(list, "FindFileName");
    Method<&L::FindReferenceID>(list, "FindReferenceID");
    Method<&L::AddFile>(list, "AddFile");
    BindItems<L, B>(list);
}

} // namespace

void BindSlideShows(TatLibrary& lib) {
    TatClass* object = LibraryClass(lib, "tcvaobject");
    TatClass* base = lib.BindClass("TBaseSlideShowItem", object, TBaseSlideShowItem::StaticClass());
    BindSlides(lib, base);
    BindTimeLine(lib, object);
    BindModel(lib);
    BindBurnList(lib, object);
}

} // namespace zf::wall_sched
