/*
 * Gives the picture item a function that runs the macro parser on a mask. The string cache and
 * rename settings are made anew for each call, so nothing carries over from one expansion to the
 * next.
 */
#include "collection/commands/item_macro_expander.h"

#include "effects/rename_settings.h"
#include "framework/script_objects/custom_scripting.h"
#include "macros/item_parse_mask.h"
#include "model/image_item.h"
#include "model/item_macros.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"

namespace zf {

void InstallItemMacroExpander() {
    SetItemMacroExpander([](TImageItem* item, const std::string& mask, bool withScriptObjects) {
        auto cache = MakeOwned<TStringList>();
        auto sets = MakeOwned<TRenameSettings>();
        Owned<TCustomScriptObjects> objects;
        std::string result;
        try {
            // Only building the script objects is guarded; otherwise the parser gets a null
            // pointer for them.
            if (withScriptObjects) {
                objects = MakeOwned<TCustomScriptObjects>();
                ExecuteCustomScriptObjects(objects.get(), nullptr);
            }
        } catch (const Exception& e) {
            // As the parser does with its own errors: the message stands in for the expansion.
            return e.Message();
        }
        // Outside the try: an exception from the parser itself reaches the caller.
        ParseMask(item, mask, PublicOptions, result, nullptr, nullptr, objects.get(), cache.get(), sets.get());
        return result;
    });
}

void UninstallItemMacroExpander() { SetItemMacroExpander(nullptr); }

} // namespace zf
