// The picture object's side of other raw converters' edits: which settings exist and at which level.

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "framework/wide_file.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/raw_edits.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// A static inside a function is built on first use, so an importer can be installed even while
// other files' globals are still being initialised.
TRawEditImporter& Importer() {
    static TRawEditImporter importer;
    return importer;
}

// Without options every import is as full as it can be.
TPIESupportLevel Level(TPIESupportLevel (TOptions::*level)() const) {
    return PublicOptions ? (PublicOptions->*level)() : pslOptimistic;
}

} // namespace

// Replaces the importer set before. An empty one switches the imports off: ApplyCRS, ApplyDOP and
// ApplyCOS then return false.
void SetRawEditImporter(TRawEditImporter importer) { Importer() = std::move(importer); }
const TRawEditImporter& RawEditImporter() { return Importer(); }

namespace {

TItemRecipeHooks& RecipeHooks() {
    static TItemRecipeHooks hooks;
    return hooks;
}

} // namespace

void SetItemRecipeHooks(TItemRecipeHooks hooks) { RecipeHooks() = std::move(hooks); }
const TItemRecipeHooks& ItemRecipeHooks() { return RecipeHooks(); }

void TImageItem::ApplyRecipe(TObject* recipe, bool flag) {
    // A direct call without the hook is an error, whereas ApplyRecipeFrom tests for the hook
    // beforehand and answers false.
    if (!RecipeHooks().Apply) throw Exception("No recipe support in this program");
    RecipeHooks().Apply(this, recipe, flag);
}

bool TImageItem::LoadRecipe(TObject* recipe) {
    // The picture object keeps no recipe of its own.
    (void)recipe;
    // False makes ApplyRecipeFrom stop before it removes steps or applies anything.
    return false;
}

bool TImageItem::ApplyRecipeFrom(TImageItem* source, const std::string& exclude) {
    // No source means that the item applies its own recipe again.
    if (!source) source = this;
    const TItemRecipeHooks& hooks = RecipeHooks();
    if (!hooks.NewRecipe || !hooks.Apply) return false;
    try {
        // The hook hands over ownership, so the recipe is freed on each way out, exceptions
        // included.
        Owned<TObject> recipe(hooks.NewRecipe());
        if (!source->LoadRecipe(recipe.get())) return false;
        // Steps are removed before applying, and just from this temporary recipe; the source is
        // not changed.
        if (!exclude.empty() && hooks.RemoveSteps) hooks.RemoveSteps(recipe.get(), exclude);
        ApplyRecipe(recipe.get(), true);
        return true;
    } catch (const Exception&) {
        // A failing hook is reported as false, so the caller sees no exception of this type.
        return false;
    }
}

// The three imports work on the same bitmap in turn, so each starts from the pixels the one before
// it left. Changing the order can change the picture.
bool TImageItem::ApplyRAWEdits() {
    ApplyCRS();
    ApplyDOP();
    return ApplyCOS();
}

bool TImageItem::ApplyCRS() {
    const TPIESupportLevel level = Level(&TOptions::CRS_PIESupportLevel);
    if (level == pslNone || !Importer() || FGraphic->IsEmpty()) return false;
    // The picture's own name is passed as the settings file; the other two imports pass a separate
    // file they have found first.
    return Importer()(this, FGraphic->Bitmap(), resCRS, FFileName, level);
}

bool TImageItem::ApplyDOP() {
    const TPIESupportLevel level = Level(&TOptions::DOP_PIESupportLevel);
    if (level == pslNone || !Importer() || FGraphic->IsEmpty()) return false;
    // The extension is added to the whole name, so photo.nef looks for photo.nef.dop.
    const std::string settings = FFileName + ".dop";
    if (!WideFileExists(settings)) return false;
    return Importer()(this, FGraphic->Bitmap(), resDOP, settings, level);
}

bool TImageItem::ApplyCOS() {
    const TPIESupportLevel level = Level(&TOptions::COS_PIESupportLevel);
    if (level == pslNone || !Importer() || FGraphic->IsEmpty()) return false;
    namespace fs = std::filesystem;
    const fs::path base = fs::path(FileNamePath()) / "CaptureOne";
    // With an error code a missing or unreadable folder ends the search quietly, where the plain
    // calls would throw.
    std::error_code error;
    if (!fs::is_directory(base, error)) return false;
    std::vector<std::string> folders;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error)) folders.push_back(it->path().filename().string());
    std::sort(folders.begin(), folders.end());
    // The settings folder that sorts last is the newest program's.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        // The length test comes first so that a short folder name is not compared; Settings120
        // passes, Cache does not.
        if (it->size() < 8 || !SameText(it->substr(0, 8), "Settings")) continue;
        const std::string candidate = (base / *it / (FileNameOnly() + ".cos")).string();
        // A settings folder without a file for this picture is passed over, so the next one down
        // the order can still supply it.
        if (!WideFileExists(candidate)) continue;
        // The first match ends the search, so settings from two folders are never laid over each
        // other.
        return Importer()(this, FGraphic->Bitmap(), resCOS, candidate, level);
    }
    return false;
}

} // namespace zf
