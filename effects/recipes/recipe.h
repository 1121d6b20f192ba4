#pragma once
// Recipes: the non-destructive form of a picture's edits. A TRecipe is an ordered list of steps
// (TRecipeItem, an element tree naming an effect and holding its parameters) that can be switched off as a
// whole or step by step, stored in a picture's XMP packet under the prefix "cles" and in ".cvrcp" files
// (the component stream of a TRecipeModel), and that may keep one offset bitmap beside it.

#include <cstdint>
#include <string>

#include "framework/element_tree.h"
#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "model/options.h" // TPIESupportLevel: how much of another converter's settings an import takes
#include "rtl/enum_info.h"

namespace zf {

class TEffectObject;
class TStream;
class TvxBitmap32;
class TXMP;

// The namespace of the "cles" schema; a step's fields lie under RecipeNamespace + "sType/cles<Name>#".
inline constexpr char RecipeNamespace[] = "http://ns.zuffalo.org/cles/1.0/";
// The extension of recipe files.
inline constexpr char RecipeFileExtension[] = ".cvrcp";
// Outside recipe files larger than this are refused before anything is read.
inline constexpr int64_t MaxRecipeFileSize = 64 * 1024 * 1024;

class TRecipeItem : public TcvElement {
    ZF_CLASS(TRecipeItem, TcvElement)
public:
    using TcvElement::TcvElement;
    // Element name "RecipeItem", enabled.
    void AfterConstruction() override;
    using TcvElement::Assign;
    // The element's copy, and Enabled from another step.
    void Assign(TOMObject* source) override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

    // Empties the step and fills it with source's stored properties (objects and lists as subtrees,
    // string lists line by line, streams as Base64).
    virtual void LoadFromObject(TXOMObject* source);
    // The reverse, for the properties of target that the step holds.
    virtual void SaveToObject(TXOMObject* target);
    // "FriendlyName", else "Name", with "&amp;" as "&" and every "&" doubled for captions.
    virtual std::string FriendlyName();

private:
    bool FEnabled = true;
};

class TRecipe : public TXOMClass {
    ZF_CLASS(TRecipe, TXOMClass)
public:
    explicit TRecipe(TPersistent* owner = nullptr, const std::string& name = "");
    void AfterConstruction() override;
    // Frees the offset stream and deletes its temporary file.
    void BeforeDestruction() override;
    // Empties the list and enables the recipe.
    void Clear() override;

    TRecipeItem* Items(int index) const override;
    TRecipeItem* Add() override { return static_cast<TRecipeItem*>(TXOMClass::Add()); }

    const std::string& RecipeName() const { return FRecipeName; }
    void SetRecipeName(const std::string& value) { FRecipeName = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    float VersionNr() const { return FVersionNr; }
    void SetVersionNr(float value) { FVersionNr = value; }
    const std::string& RecipeGUID() const { return FRecipeGUID; }

    // --- recipe files ---
    // The component stream of a TRecipeModel holding this recipe, uncompressed.
    void SaveToStream(TStream* stream) override;
    // Reads such a stream. Only a TRecipeModel without child components is accepted; a stream of anything
    // else, or one that does not read, raises and leaves the recipe as it was.
    void LoadFromStream(TStream* stream) override;
    // Replaces the file safely: a reader sees the old file or the whole new one.
    void SaveToFile(const std::string& fileName) override;
    // A missing file leaves the recipe unchanged; a file above MaxRecipeFileSize raises EReadError.
    void LoadFromFile(const std::string& fileName) override;

    // --- XMP ---
    // Replaces the packet's "cles" node by this recipe (the caller saves the packet).
    void SaveToXMP(TXMP* xmp);
    // Clears the recipe and reads it from the packet's "cles" node; without one the recipe stays empty.
    void LoadFromXMP(TXMP* xmp);
    // Frees the packet's "cles" node; true when there was one.
    static bool RemoveFromXMP(TXMP* xmp);

    // --- steps ---
    bool IsEmpty() const { return Count() == 0; }
    // Copies of source's steps, each with a new GUID, at the end.
    void AppendRecipe(TRecipe* source);
    // A new step at the end filled from the editing step; nullptr without one.
    TRecipeItem* AddEffect(TObject* effectObject);
    // The first step whose "Name" equals name, letter case ignored.
    TRecipeItem* FindStep(const std::string& name) const;
    bool HasStep(const std::string& name) const { return FindStep(name) != nullptr; }
    // Frees every step named in the comma text; true when any was freed.
    bool RemoveSteps(const std::string& nameList);

    // --- offset bitmap ---
    // In the process's private temporary folder, named by the recipe's GUID.
    std::string OffsetBitmapFileName() const;
    // Makes the offset stream (memory or temporary file by RecipeOffsetBitmapType) once.
    void CreateOffsetStream(TvxBitmap32* bitmap);
    void StoreOffsetBitmap(TvxBitmap32* bitmap);
    void RestoreOffsetBitmap(TvxBitmap32* bitmap);
    void ClearOffsetBitmap();
    bool HasOffsetBitmap() const;
    // Whether the offset stream lies in a file (for callers that care where pixels went).
    bool OffsetBitmapInFile() const { return FOffsetInFile; }

private:
    // Replaces the steps and the recipe's values by source's, emptying source.
    void TakeContentOf(TRecipe* source);
    void ReadXMP(TXMP* xmp);

    std::string FRecipeName;
    std::string FRecipeGUID;
    TStream* FOffsetStream = nullptr;
    bool FOffsetInFile = false;
    bool FEnabled = true;
    float FVersionNr = 0;
};

// The model through which a recipe is streamed; it owns its recipe.
class TRecipeModel : public TXOMModel {
    ZF_CLASS(TRecipeModel, TXOMModel)
public:
    explicit TRecipeModel(TComponent* owner = nullptr);
    ~TRecipeModel() override;

    TRecipe* Recipe() const { return FRecipe; }
    // Copies value's steps and settings; nullptr empties the recipe.
    void SetRecipe(TRecipe* value);
    // Takes value (owned from now on) and gives back the recipe held before, which the caller then owns.
    TRecipe* ExchangeRecipe(TRecipe* value);

private:
    TRecipe* FRecipe = nullptr;
};

// The folder of the user's recipe files, with a trailing delimiter.
std::string RecipesFolder();
// "Recipes" / "OffsetBitmapType" of the settings, read once: 0 automatic, 1 memory, 2 temporary file.
uint8_t RecipeOffsetBitmapType();
// For tests: the value the next recipes use.
void SetRecipeOffsetBitmapType(uint8_t value);

} // namespace zf
