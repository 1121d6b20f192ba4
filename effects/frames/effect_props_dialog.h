#pragma once
// AskEffectProps: lets the user set the parameters of one editing step before it is applied. Kinds with a
// settings frame open it modally on a copy of the step's settings and take the answers back on OK; a few
// kinds ask for a file; kinds without parameters only confirm.

#include <functional>

namespace zf {

class TCustomForm;
class TEffectObject;
class TImageItem;
class TObject;

// True when the step's settings are confirmed (OK, or a kind that needs none). Item is the picture the
// step will be applied to (may be nullptr); Defaults asks for the kind's defaults first; Window is not
// consulted. A picture this call had to load is unloaded again, also after an error.
bool AskEffectProps(TEffectObject* Step, TImageItem* Item, bool Defaults, TObject* Window);

// Places a dialog on the monitor under the mouse pointer (the nearest, else the first), as every settings
// dialog is placed before it is shown.
void PlaceOnPointerMonitor(TCustomForm* Form);

} // namespace zf
