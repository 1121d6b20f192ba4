#pragma once
// TFrameBuilder: places the controls of the settings frames in code, each one unstored, inside one parent
// (the frame's background or a layout), with its change handler attached.

#include <functional>
#include <initializer_list>
#include <string>

#include "vector/controls/number_box.h"

namespace zf {

class TvxCheckBox;
class TvxLabel;
class TvxLayout;
class TvxObject;
class TvxPopupBox;
class TvxSceneForm;
class TvxSpinBox;

struct TFrameBuilder {
    TvxObject* Parent = nullptr;

    TvxLabel* Label(const std::string& Text, float X, float Y, float Width) const;
    TvxLayout* Layout(float X, float Y, float Width, float Height) const;
    TvxPopupBox* Popup(float X, float Y, float Width, std::initializer_list<const char*> Items,
                       std::function<void()> OnChange) const;
    TvxNumberBox* Number(float X, float Y, float Width, float Min, float Max, float Value, TvxValueType Type,
                         std::function<void()> OnChange) const;
    TvxSpinBox* Spin(float X, float Y, float Width, float Min, float Max, float Increment,
                     std::function<void()> OnChange) const;
    TvxCheckBox* Check(const std::string& Text, float X, float Y, float Width, std::function<void()> OnChange) const;
    // The builder for a child parent.
    TFrameBuilder In(TvxObject* Child) const { return TFrameBuilder{Child}; }
};

// Names, titles (translated) and sizes a settings frame as a dialog on the frames' light background; answers
// the builder of its background.
TFrameBuilder SetUpSettingsFrame(TvxSceneForm* Form, const std::string& Name, const std::string& Caption,
                                 int Width, int Height);

// Runs Change with Flag set, and clears it again also when Change throws.
void WithFlag(bool& Flag, const std::function<void()>& Change);

} // namespace zf
