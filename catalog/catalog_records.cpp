/*
 * Moves catalog rows into objects and, for placeholders and areas, objects back into row values.
 * Each FillFromDataSet wraps the data set in a TRowReader and copies the columns it knows into
 * fields; the state of a folder and the types of placeholders and areas pass a range check on the
 * way. A folder works out its own GUID after reading, from its medium and path. RowValues only
 * yields the parameters for a store and leaves the writing to its caller. The list constructors
 * hand their item class to the base list.
 */
#include "catalog/catalog_records.h"

#include <iterator>

#include "framework/local_file_paths.h"
#include "model/image_item.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCatalogMedium)
ZF_IMPLEMENT_CLASS(TCatalogMediums)
ZF_IMPLEMENT_CLASS(TCatalogFilePath)
ZF_IMPLEMENT_CLASS(TCatalogFilePaths)
ZF_IMPLEMENT_CLASS(TCatalogPlaceHolder)
ZF_IMPLEMENT_CLASS(TCatalogPlaceHolders)
ZF_IMPLEMENT_CLASS(TCatalogArea)
ZF_IMPLEMENT_CLASS(TCatalogAreas)
ZF_IMPLEMENT_CLASS(TCatalogSearchResultItem)
ZF_IMPLEMENT_CLASS(TCatalogSearchResultItems)
ZF_IMPLEMENT_CLASS(TCatalogSearchAlternative)
ZF_IMPLEMENT_CLASS(TCatalogSearchAlternatives)

namespace {


// A path of one character is left alone, so the root "/" does not become empty; "/photos//"
// becomes "/photos".
std::string WithoutTrailingDelimiters(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

} // namespace

// --- media and folders -------------------------------------------------------------------------------------

void TCatalogMedium::FillMedium(const TRowReader& row) {
    // The column goes through an int32_t that starts with the present type, since the reader fills
    // integers and not the enum.
    int32_t type = FMediumType;
    row.Int("MediumType", type);
    FMediumType = static_cast<TMediumType>(type);
    row.Text("MediumName", FMediumName);
    row.Int("MediumSerial", FMediumSerial);
}

// RootGUID is read for a plain medium only: TCatalogFilePath overrides this method and calls
// FillMedium directly.
void TCatalogMedium::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    FillMedium(row);
    row.Text("AlternateName", FAlternateName);
    row.Text("RootGUID", FRootGUID);
}

// Without a class the list holds plain media; TCatalogFilePaths passes its own class through here
// so that its items are folders.
TCatalogMediums::TCatalogMediums(TClass itemClass, TPersistent* owner, const std::string& name)
    : TBaseCatalogItems(itemClass ? itemClass : TCatalogMedium::StaticClass(), owner, name) {}

// The list of subfolders is made together with the folder, so SubPaths can be used without a null
// test.
TCatalogFilePath::TCatalogFilePath(TCollection* collection)
    : TCatalogMedium(collection), FSubPaths(Create<TCatalogFilePaths>()) {}

// The folder owns the list from its constructor on; a pointer taken from SubPaths must not be used
// after the folder is gone.
TCatalogFilePath::~TCatalogFilePath() { FSubPaths->Free(); }

void TCatalogFilePath::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    FillMedium(row);
    // The field is private to the base, so a copy goes to the reader and back. It starts with the
    // present name, which therefore survives if the reader leaves the copy alone.
    std::string alternate = AlternateName();
    row.Text("AlternateName", alternate);
    SetAlternateName(alternate);
    row.Text("FilePath", FFilePath);
    row.Text("RootName", FRootName);
    // This one column stands for the whole group: a row without it leaves the state, the signature
    // date and the ignored flag as they were.
    if (row.Has("PathState")) {
        int32_t state = 0;
        row.Int("PathState", state);
        // A number outside 0 to 9, such as 10 or -1, falls back to fpsNormal, so the field never
        // takes a value from a row that the enum lacks.
        FPathState = state >= fpsNormal && state <= fpsStateBlack ? static_cast<TFilePathState>(state) : fpsNormal;
        row.Float("cvSignatureDate", FSignatureDate);
        row.Flag("cvIgnored", FIgnored);
    }
    // This has to follow the reads above, because all four parts come from the row. Later calls to
    // SetFilePath or SetMediumName change their field alone and do not renew the GUID.
    const std::string guid = FolderGUID(MediumType(), MediumName(), MediumSerial(), FFilePath);
    SetGUID(guid);
    SetName(guid);
}

// The root name is dropped when it equals the path apart from case, and the medium when it is a
// fixed disk. With both dropped, the bare path is the title.
std::string TCatalogFilePath::CaptionTitle() const {
    const std::string root = AnsiSameText(FRootName, FFilePath) ? std::string() : FRootName + " ";
    std::string medium;
    if (MediumType() != mtFixed) {
        // The cast keeps a negative serial from being treated as signed: -1 becomes FFFFFFFF. Four
        // is the least number of digits, and only a full eight get the dash, so 0x1A2B3C4D gives
        // 1A2B-3C4D while 0x3C4D stays 3C4D.
        std::string serial = IntToHex(static_cast<uint32_t>(MediumSerial()), 4);
        if (serial.size() == 8) serial.insert(4, "-");
        medium = " (" + MediumName() + " | " + serial + ")";
    }
    if (root.empty() && medium.empty()) return FFilePath;
    return FFilePath + " @ " + root + medium;
}

namespace {

// A picture on the folder's medium, for the medium questions.
Owned<TImageItem> ProbePicture(const TCatalogFilePath& path) {
    auto picture = MakeOwned<TImageItem>(nullptr);
    // The name only has to carry the folder's drive; this function neither creates nor opens such
    // a file.
    picture->_FileName(local_file::WideExtractFileDrive(path.FilePath()) + "/test.jpg");
    picture->SetMediumType(path.MediumType());
    picture->SetMediumName(path.MediumName());
    picture->SetMediumSerial(path.MediumSerial());
    return picture;
}

} // namespace

// A new picture is built for each call and freed at the end of the statement, so a changed medium
// name or serial counts at once.
bool TCatalogFilePath::MediumLoaded() const { return ProbePicture(*this)->MediumLoaded(); }
bool TCatalogFilePath::MediumReadOnly() const { return ProbePicture(*this)->MediumReadOnly(); }

TCatalogFilePaths::TCatalogFilePaths(TPersistent* owner, const std::string& name)
    : TCatalogMediums(TCatalogFilePath::StaticClass(), owner, name) {}

// Both sides lose their trailing delimiters before the comparison, so "D:/Pics/" finds a folder
// kept as "D:/Pics". The first match wins, and null means there is none.
TCatalogFilePath* TCatalogFilePaths::FindByPath(const std::string& path) {
    const std::string wanted = WithoutTrailingDelimiters(path);
    for (int i = 0; i < Count(); ++i)
        if (WithoutTrailingDelimiters(Items(i)->FilePath()) == wanted) return Items(i);
    return nullptr;
}

// --- placeholders ------------------------------------------------------------------------------------------

TCatalogPlaceHolder::TCatalogPlaceHolder(TCollection* collection) : TBaseCatalogItem(collection) {
    // A placeholder made in memory has an identity at once, before any row is read into it.
    GetNewGUID();
    FOrder = AbsoluteIndex();
}

void TCatalogPlaceHolder::Assign(TOMObject* source) {
    TBaseCatalogItem::Assign(source);
    // Emptied before the class test, so a source of another class still leaves this object without
    // its old image.
    FImage.clear();
    if (auto* other = dynamic_cast<TCatalogPlaceHolder*>(source)) {
        FPlaceHolder = other->FPlaceHolder;
        FOrder = other->FOrder;
        FPhotoCount = other->FPhotoCount;
        FPlaceHolderType = other->FPlaceHolderType;
        FVisible = other->FVisible;
        FVersionGUID = other->FVersionGUID;
        FImage = other->FImage;
    }
}

void TCatalogPlaceHolder::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    row.ReadGUID(this);
    row.Text("PlaceHolder", FPlaceHolder);
    row.Int("cvOrder", FOrder, AbsoluteIndex());
    row.Int("PhotoCount", FPhotoCount, -1);
    int32_t type = 0;
    row.Int("PlaceHolderType", type);
    // Numbers outside 0 to 7 count as vptNone, for instance an 8.
    FPlaceHolderType = type >= vptNone && type <= vptTwitter ? static_cast<TCatalogPlaceHolderType>(type) : vptNone;
    row.Flag("cvVisible", FVisible);
    row.Text("VersionGUID", FVersionGUID);
    // A query that leaves out cvImage keeps the image already held; one that has it starts from an
    // empty string, so no old bytes remain.
    if (row.Has("cvImage")) { FImage.clear(); row.Blob("cvImage", FImage); }
}

// PhotoCount, VersionGUID and the image are read from a row but are not among these values, so a
// change to them does not reach the table this way.
TRowValues TCatalogPlaceHolder::RowValues() const {
    return {SqlText("GUID", GUID()), SqlText("PlaceHolder", FPlaceHolder), SqlInt("cvOrder", FOrder),
            SqlInt("PlaceHolderType", FPlaceHolderType), SqlInt("cvVisible", FVisible ? 1 : 0)};
}

TCatalogPlaceHolders::TCatalogPlaceHolders(TPersistent* owner, const std::string& name)
    : TBaseCatalogItems(TCatalogPlaceHolder::StaticClass(), owner, name) {}

// --- areas -------------------------------------------------------------------------------------------------

TCatalogArea::TCatalogArea(TCollection* collection) : TBaseCatalogItem(collection) { GetNewGUID(); }

// The copy takes over the picture and label GUIDs too, so it refers to the same picture and label
// as the source.
void TCatalogArea::Assign(TOMObject* source) {
    TBaseCatalogItem::Assign(source);
    if (auto* other = dynamic_cast<TCatalogArea*>(source)) {
        FAreaType = other->FAreaType;
        FCaption = other->FCaption;
        FAreaDescription = other->FAreaDescription;
        FArea = other->FArea;
        FDimensionX = other->FDimensionX;
        FDimensionY = other->FDimensionY;
        FItemGUID = other->FItemGUID;
        FPropGUID = other->FPropGUID;
        FColor = other->FColor;
        FIsFaceDetected = other->FIsFaceDetected;
        FIsFaceRecognized = other->FIsFaceRecognized;
        FHasFaceFeatures = other->FHasFaceFeatures;
        FHasFaceTemplate = other->FHasFaceTemplate;
        FFaceTemplate = other->FFaceTemplate;
    }
}

void TCatalogArea::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    row.ReadGUID(this);
    int32_t type = 0;
    row.Int("cvIsFace", type);
    // Despite the column's name the number is the full area type, 0 to 4; anything else becomes
    // catUnspecified.
    FAreaType = type >= catUnspecified && type <= catBarCode ? static_cast<TCatalogAreaType>(type) : catUnspecified;
    row.Text("cvCaption", FCaption);
    row.Text("cvPosDescription", FAreaDescription);
    double value = 0;
    // The reader fills doubles while the edges are floats, so each edge passes through value,
    // which first takes the present edge. The assignment yields value itself, so the reader can
    // write to it.
    row.Float("cvPosLeft", value = FArea.Left);
    FArea.Left = static_cast<float>(value);
    row.Float("cvPosTop", value = FArea.Top);
    FArea.Top = static_cast<float>(value);
    row.Float("cvPosRight", value = FArea.Right);
    FArea.Right = static_cast<float>(value);
    row.Float("cvPosBottom", value = FArea.Bottom);
    FArea.Bottom = static_cast<float>(value);
    row.Int("cvDimensionX", FDimensionX);
    row.Int("cvDimensionY", FDimensionY);
    row.Text("ImageGUID", FItemGUID);
    row.Text("PropGUID", FPropGUID);
    row.Int("cvColor", FColor, 255);
    row.Flag("cvIsFaceDetected", FIsFaceDetected);
    row.Flag("cvIsFaceRecognized", FIsFaceRecognized);
    row.Flag("cvHasFaceFeatures", FHasFaceFeatures);
    row.Flag("cvHasFaceTemplate", FHasFaceTemplate);
    if (row.Has("cvFaceTemplate")) { FFaceTemplate.clear(); row.Blob("cvFaceTemplate", FFaceTemplate); }
}

// The face template's bytes are not included, only the flag that says there is one.
TRowValues TCatalogArea::RowValues() const {
    TRowValues v = {SqlText("GUID", GUID()), SqlText("ImageGUID", FItemGUID), SqlInt("cvIsFace", FAreaType),
                    SqlText("cvCaption", FCaption), SqlText("cvPosDescription", FAreaDescription),
                    SqlReal("cvPosLeft", FArea.Left), SqlReal("cvPosTop", FArea.Top), SqlReal("cvPosRight", FArea.Right),
                    SqlReal("cvPosBottom", FArea.Bottom), SqlInt("cvDimensionX", FDimensionX),
                    SqlInt("cvDimensionY", FDimensionY), SqlInt("cvColor", FColor),
                    SqlInt("cvIsFaceDetected", FIsFaceDetected ? 1 : 0), SqlInt("cvIsFaceRecognized", FIsFaceRecognized ? 1 : 0),
                    SqlInt("cvHasFaceFeatures", FHasFaceFeatures ? 1 : 0), SqlInt("cvHasFaceTemplate", FHasFaceTemplate ? 1 : 0)};
    // An area without a label stores NULL instead of an empty text, so SQL tests for null find it.
    v.push_back(FPropGUID.empty() ? TSqlParam{"PropGUID", TSqlValue::Null()} : SqlText("PropGUID", FPropGUID));
    return v;
}

TCatalogAreas::TCatalogAreas(TPersistent* owner, const std::string& name)
    : TBaseCatalogItems(TCatalogArea::StaticClass(), owner, name) {}

// --- search records ----------------------------------------------------------------------------------------

namespace {

// FillFromDataSet reads by position, so the order here is fixed by its indices: 1 is RelatedGUID
// and 4 is ContentValue. A name inserted in the middle would shift the fields after it.
const char* const cSearchColumnNames[] = {"GUID", "RelatedGUID", "ContentType", "ContentGroup", "ContentValue"};
const TDBXOMColumnNames cSearchColumns{cSearchColumnNames, std::size(cSearchColumnNames)};

} // namespace

void TCatalogSearchResultItem::FillFromDataSet(TDBXOMDataSet* dataSet) {
    // The columns are found once for the result's rows, not by name for each item.
    const TRowReader row(dataSet, cSearchColumns);
    row.ReadGUID(0, this);
    row.Text(1, FRelatedGUID);
    row.Text(2, FContentType);
    row.Text(3, FContentGroup);
    row.Text(4, FContentValue);
}

TCatalogSearchResultItems::TCatalogSearchResultItems(TPersistent* owner, const std::string& name)
    : TBaseCatalogItems(TCatalogSearchResultItem::StaticClass(), owner, name) {}

// Only these two columns are read; the GUID stays as it was.
void TCatalogSearchAlternative::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    row.Text("ContentType", FContentType);
    row.Text("cvTerm", FAlternative);
}

// Case is ignored, so "prop" ranks 30 like "PROP". In ascending order an unknown type, with its 0,
// comes ahead of the known ones.
int32_t TCatalogSearchAlternative::ContentSort() const {
    static const std::pair<const char*, int32_t> ranks[] = {
        {"CATITEM", 10}, {"CAT", 20}, {"PROP", 30}, {"XMP", 40}, {"GROUP", 50}, {"MODEL", 60},
        {"COLL", 70}, {"PATH", 80}, {"MEDIUM", 90}, {"REL", 100}, {"PLACEHO", 110}, {"AREA", 120}};
    for (const auto& [name, rank] : ranks)
        if (AnsiSameText(FContentType, name)) return rank;
    return 0;
}

TCatalogSearchAlternatives::TCatalogSearchAlternatives(TPersistent* owner, const std::string& name)
    : TBaseCatalogItems(TCatalogSearchAlternative::StaticClass(), owner, name) {}

} // namespace zf
