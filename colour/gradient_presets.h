#pragma once
// Named gradient presets: a framework list of gradients that the gradient picker shows as tiles, stored in
// ".cvgradients" files (the framework's binary component stream of the list).

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"

namespace zf {

class TvxGradient;

class TvxGradientItem : public TXOMObject {
    ZF_CLASS(TvxGradientItem, TXOMObject)
public:
    explicit TvxGradientItem(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    // Owned; writing copies.
    TvxGradient* Gradient() const { return FGradient; }
    void SetGradient(TvxGradient* value);

private:
    std::string FCaption;
    TvxGradient* FGradient = nullptr;
};

class TvxGradientItems : public TXOMClass {
    ZF_CLASS(TvxGradientItems, TXOMClass)
public:
    explicit TvxGradientItems(TPersistent* owner = nullptr);

    TvxGradientItem* Items(int index) const override;
    using TXOMClass::SetItems;
    TvxGradientItem* Add() override;
    // Appends a preset without caption and answers its gradient for the caller to set up; no OnChange.
    TvxGradient* AddGradient();
    // Takes the preset out of the list and frees it; OnChange follows.
    void RemoveGradient(TvxGradientItem* item);

    // The file last loaded or saved.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    TNotifyEvent OnChange;
    virtual void Changed();

    // Writes the list (replacing the file safely); the name becomes FileName.
    void SaveToFile(const std::string& fileName) override;
    // An empty name asks in an open dialog, starting in FileName's folder. A file that exists is read and
    // becomes FileName, and Changed follows; otherwise nothing happens.
    void LoadFromFile(const std::string& fileName) override;

private:
    std::string FFileName;
};

// The gradient presets file's extension and the dialogs' filter.
constexpr const char* GradientPresetsExtension = ".cvgradients";
std::string GradientPresetsFilter();

} // namespace zf
