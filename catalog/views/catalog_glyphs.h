#pragma once
// The glyphs a catalog tree item shows for what it stands for: a bookmark, a metadata field, a file type, a
// state, a relationship, a period, a folder, a portfolio or a collection, each a small path drawn in the
// item's row. A glyph keeps the GUID and the catalog object it stands for; the object is only referred to,
// never freed. Assign copies another glyph of the same kind.

#include <string>

#include "controls/mac_path.h"
#include "rtl/object_link.h"

namespace zf {

// What the glyphs of the catalog item kinds share: a path with a fixed outline in a light grey. Scripts and
// the class chain see each glyph straight below TvxMacPath.
class TvxCatalogGlyph : public TvxMacPath {
public:
    using TvxMacPath::TvxMacPath;
    void AfterConstruction() override;
    void Assign(TPersistent* Source) override;

    const std::string& GUID() const { return FGUID; }
    void SetGUID(const std::string& Value) { FGUID = Value; }

protected:
    // The outline, in the path text form.
    virtual const char* Outline() const = 0;
    // Copies the fields of a glyph of the same class.
    virtual void AssignGlyph(TvxCatalogGlyph*) {}

    std::string FGUID;
};

// The bookmark mark of a catalog item: filled while on, hollow otherwise.
class TvxBookmarkItem : public TvxMacPath {
    ZF_CLASS(TvxBookmarkItem, TvxMacPath)
public:
    using TvxMacPath::TvxMacPath;
    void AfterConstruction() override;
    bool IsOn() const { return FIsOn; }
    void SetIsOn(bool Value);

private:
    bool FIsOn = false;
};

class TvxMetaDataItem : public TvxCatalogGlyph {
    ZF_CLASS(TvxMetaDataItem, TvxMacPath)
public:
    using TvxCatalogGlyph::TvxCatalogGlyph;
    // Both watched: nil once whoever gave them frees them.
    TObject* Group() const { return FGroup.Get(); }
    void SetGroup(TObject* Value) { FGroup = Value; }
    TObject* Item() const { return FItem.Get(); }
    void SetItem(TObject* Value) { FItem = Value; }
    const std::string& MetaProperty() const { return FMetaProperty; }
    void SetMetaProperty(const std::string& Value) { FMetaProperty = Value; }

protected:
    const char* Outline() const override;
    void AssignGlyph(TvxCatalogGlyph* Source) override;

private:
    TObjectLink<TObject> FGroup;
    TObjectLink<TObject> FItem;
    std::string FMetaProperty;
};

class TvxFileTypeItem : public TvxCatalogGlyph {
    ZF_CLASS(TvxFileTypeItem, TvxMacPath)
public:
    using TvxCatalogGlyph::TvxCatalogGlyph;
    TObject* FileType() const { return FFileType.Get(); }
    void SetFileType(TObject* Value) { FFileType = Value; }

protected:
    const char* Outline() const override;
    void AssignGlyph(TvxCatalogGlyph* Source) override;

private:
    TObjectLink<TObject> FFileType;
};

class TvxStateItem : public TvxCatalogGlyph {
    ZF_CLASS(TvxStateItem, TvxMacPath)
public:
    using TvxCatalogGlyph::TvxCatalogGlyph;
    TObject* State() const { return FState.Get(); }
    void SetState(TObject* Value) { FState = Value; }

protected:
    const char* Outline() const override;
    void AssignGlyph(TvxCatalogGlyph* Source) override;

private:
    TObjectLink<TObject> FState;
};

class TvxRelationItem : public TvxCatalogGlyph {
    ZF_CLASS(TvxRelationItem, TvxMacPath)
public:
    using TvxCatalogGlyph::TvxCatalogGlyph;
    const std::string& RelatedGUID() const { return FRelatedGUID; }
    void SetRelatedGUID(const std::string& Value) { FRelatedGUID = Value; }
    const std::string& Rule() const { return FRule; }
    void SetRule(const std::string& Value) { FRule = Value; }

protected:
    const char* Outline() const override;
    void AssignGlyph(TvxCatalogGlyph* Source) override;

private:
    std::string FRelatedGUID;
    std::string FRule;
};

class TvxPeriodItem : public TvxCatalogGlyph {
    ZF_CLASS(TvxPeriodItem, TvxMacPath)
public:
    using TvxCatalogGlyph::TvxCatalogGlyph;
    TObject* Period() const { return FPeriod.Get(); }
    void SetPeriod(TObject* Value) { FPeriod = Value; }
    int PeriodLevel() const { return FPeriodLevel; }
    void SetPeriodLevel(int Value) { FPeriodLevel = Value; }

protected:
    const char* Outline() const override;
    void AssignGlyph(TvxCatalogGlyph* Source) override;

private:
    TObjectLink<TObject> FPeriod;
    int FPeriodLevel = 0;
};

// A folder; a root folder is drawn heavier, an offline one faded.
class TvxFilePathItem : public TvxCatalogGlyph {
    ZF_CLASS(TvxFilePathItem, TvxMacPath)
public:
    using TvxCatalogGlyph::TvxCatalogGlyph;
    void BeforeDestruction() override;
    void Realign() override;

    TObject* FilePath() const { return FFilePath.Get(); }
    void SetFilePath(TObject* Value) { FFilePath = Value; }
    const std::string& PathName() const { return FPathName; }
    void SetPathName(const std::string& Value) { FPathName = Value; }
    int PathState() const { return FPathState; }
    void SetPathState(int Value) { FPathState = Value; }
    bool IsRootItem() const { return FIsRootItem; }
    void SetIsRootItem(bool Value);
    bool OnlineState() const { return FOnlineState; }
    void SetOnlineState(bool Value);

protected:
    const char* Outline() const override;
    void AssignGlyph(TvxCatalogGlyph* Source) override;

private:
    TObjectLink<TObject> FFilePath;
    std::string FPathName;
    int FPathState = 0;
    bool FIsRootItem = false;
    bool FOnlineState = true;
};

// A portfolio or a collection: a lock shows while locked (and, for a portfolio, while protected).
class TvxPortfolioItem : public TvxCatalogGlyph {
    ZF_CLASS(TvxPortfolioItem, TvxMacPath)
public:
    using TvxCatalogGlyph::TvxCatalogGlyph;
    void BeforeDestruction() override;
    void Realign() override;

    // Not owned: nil once its owner frees it.
    TObject* Portfolio() const { return FPortfolio.Get(); }
    void SetPortfolio(TObject* Value) { FPortfolio = Value; }
    bool IsProtected() const { return FIsProtected; }
    void SetIsProtected(bool Value);
    bool IsLocked() const { return FIsLocked; }
    void SetIsLocked(bool Value);

protected:
    const char* Outline() const override;
    void AssignGlyph(TvxCatalogGlyph* Source) override;

private:
    TObjectLink<TObject> FPortfolio;
    bool FIsProtected = false;
    bool FIsLocked = false;
};

class TvxCatCollectionItem : public TvxCatalogGlyph {
    ZF_CLASS(TvxCatCollectionItem, TvxMacPath)
public:
    using TvxCatalogGlyph::TvxCatalogGlyph;
    void BeforeDestruction() override;
    void Realign() override;

    // Not owned: nil once its owner frees it.
    TObject* Collection() const { return FCollection.Get(); }
    void SetCollection(TObject* Value) { FCollection = Value; }
    bool IsLocked() const { return FIsLocked; }
    void SetIsLocked(bool Value);

protected:
    const char* Outline() const override;
    void AssignGlyph(TvxCatalogGlyph* Source) override;

private:
    TObjectLink<TObject> FCollection;
    bool FIsLocked = false;
};

} // namespace zf
