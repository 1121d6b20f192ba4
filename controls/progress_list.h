#pragma once
// TvxMacProgressListBox: a panel at the bottom of a scene listing the running jobs under a title bar that
// counts them, with an icon that folds it down to the title bar. Its box, TvxMultiProgressBox, also answers
// the framework's progress controller, so the jobs of the framework appear, advance and go by themselves.

#include <string>

#include "controls/progress_item.h"
#include "vector/scene/background.h"

namespace zf {

class TBaseHashedStringList;
class TvxMacTextBox;
class TxomProgressBoxReceiver;

class TvxMultiProgressBox : public TvxMacProgressBox {
    ZF_CLASS(TvxMultiProgressBox, TvxMacProgressBox)
public:
    explicit TvxMultiProgressBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The row announced under ID; none when there is none.
    virtual TvxMacProgressItem* FindItem(const std::string& ID);
    // False: the controller's messages are left unanswered.
    bool xomProgressEnabled() const { return FProgressEnabled; }
    void SetxomProgressEnabled(bool Value) { FProgressEnabled = Value; }

protected:
    void ForgetItem(TvxMacProgressItem* Item) override;

private:
    friend class TMultiProgressReceiver;
    // Repaints the row of ID (when still there) and the box, and lets the loop run once.
    void Settle(const std::string& ID);

    TBaseHashedStringList* FIds = nullptr;      // owned: identifier -> row
    TxomProgressBoxReceiver* FReceiver = nullptr; // owned
    bool FProgressEnabled = true;
};

class TvxMacProgressListBox : public TvxLayout {
    ZF_CLASS(TvxMacProgressListBox, TvxLayout)
public:
    explicit TvxMacProgressListBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetVisible(bool Value) override;
    void Paint() override;
    void Realign() override;
    virtual void UpdateHeight();

    // Shows the list; none without a box.
    TvxMacProgressItem* AddProgress(const std::string& Text, const std::string& ProgressText, float Percentage);
    int ItemCount();
    TvxMacProgressItem* Items(int Index);
    bool IsMinimized() const;
    void HideClick(TObject* Sender);
    void ShowClick(TObject* Sender);

    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool Value);
    TvxBrush* Fill() const;
    void SetFill(TvxBrush* Value);
    TvxSides Sides() const { return FSides; }
    void SetSides(TvxSides Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value);
    bool ShowToolbar() const;
    void SetShowToolbar(bool Value);
    // The composed title: the base title, a space and the count of rows.
    std::string Title() const;
    void SetTitle(const std::string& Value);

    TvxMultiProgressBox* ProgressBox() const { return FBox; }
    TvxMacTextBox* TitleBar() const { return FTitleBar; }
    TvxMacPath* FoldIcon() const { return FFoldIcon; }

    const TNotifyEvent& OnItemClose() const { return FOnItemClose; }
    void SetOnItemClose(TNotifyEvent Value) { FOnItemClose = std::move(Value); }
    const TNotifyEvent& OnItemPause() const { return FOnItemPause; }
    void SetOnItemPause(TNotifyEvent Value) { FOnItemPause = std::move(Value); }
    const TNotifyEvent& OnItemStart() const { return FOnItemStart; }
    void SetOnItemStart(TNotifyEvent Value) { FOnItemStart = std::move(Value); }

private:
    void UpdateTitle();

    bool FAutoHide = false;
    TvxMultiProgressBox* FBox = nullptr; // owned
    TvxSides FSides = AllSides;
    TvxBrush* FStroke = nullptr; // owned
    float FStrokeThickness = 1;
    TvxMacPath* FFoldIcon = nullptr; // owned
    TNotifyEvent FOnItemClose, FOnItemPause, FOnItemStart;
    bool FMinimized = false;
    TvxMacTextBox* FTitleBar = nullptr; // owned
    std::string FBaseTitle;
};

} // namespace zf
