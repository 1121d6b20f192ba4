#pragma once
// Progress rows: TvxMacProgressItem is one running job (caption, bar with percentage, markup progress text,
// pause/resume and close icons); TvxMacProgressBox stacks such rows, grows with them and removes a row with
// a short fade.

#include <functional>
#include <string>

#include "controls/mac_list_box.h"

namespace zf {

class TvxMacPath;
class TvxMacProgressBox;
class TvxMacProgressListBox;
class TxomProgressItem;

enum TvxMacProgressStatus { psRunning, psPause };
ZF_ENUM_NAMES(TvxMacProgressStatus, "psRunning", "psPause")

class TvxMacProgressItem : public TvxMacListBoxItem {
    ZF_CLASS(TvxMacProgressItem, TvxMacListBoxItem)
public:
    explicit TvxMacProgressItem(TComponent* AOwner = nullptr);
    ~TvxMacProgressItem() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void Realign() override;
    void ApplyStyle() override;

    // The close step, after a short delay when the delayed click handler runs, so that the click that
    // asked for it ends before the row goes.
    void Close();
    void CloseClick(TObject* Sender);
    // The delayed click handler's step: DoClose unless the row closed meanwhile.
    void DelayedClose();
    void Pause() { PauseClick(this); }
    void PauseClick(TObject* Sender);
    void Start() { StartClick(this); }
    void StartClick(TObject* Sender);
    // Status and icon without the events: for requests that come from the job itself.
    void SetStatusQuietly(TvxMacProgressStatus Value);

    bool AutoClose() const { return FAutoClose; }
    void SetAutoClose(bool Value) { FAutoClose = Value; }
    bool CanPause() const;
    void SetCanPause(bool Value);
    bool CanClose() const;
    void SetCanClose(bool Value);
    int Digits() const { return FDigits; }
    void SetDigits(int Value);
    const std::string& ProgressText() const { return FProgressText; }
    void SetProgressText(const std::string& Value);
    float Percentage() const { return FPercentage; }
    // Kept within 0..100; at 100 with AutoClose the row closes (and may be freed before this returns).
    void SetPercentage(float Value);
    bool ShowPercentage() const { return FShowPercentage; }
    void SetShowPercentage(bool Value);
    bool ShowProgress() const { return FShowProgress; }
    void SetShowProgress(bool Value);
    TvxMacProgressStatus Status() const { return FStatus; }
    void SetStatus(TvxMacProgressStatus Value);
    bool Closed() const { return FClosed; }

    TvxMacPath* PauseIcon() const { return FPauseIcon; }
    TvxMacPath* CloseIcon() const { return FCloseIcon; }
    const TvxRect& BarRect() const { return FBar; }
    TvxMacProgressBox* ProgressBox() const { return FBox; }
    void SetProgressBox(TvxMacProgressBox* Value) { FBox = Value; }
    // The percentage as shown: fixed-point with Digits decimals in the locale's notation, then "%".
    std::string PercentageText() const;
    // The row as the framework's progress controller sees it; made on first use, owned by the row.
    TxomProgressItem* ControllerItem();

    const TNotifyEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TNotifyEvent Value) { FOnClose = std::move(Value); }
    const TNotifyEvent& OnPause() const { return FOnPause; }
    void SetOnPause(TNotifyEvent Value) { FOnPause = std::move(Value); }
    const TNotifyEvent& OnStart() const { return FOnStart; }
    void SetOnStart(TNotifyEvent Value) { FOnStart = std::move(Value); }

    virtual void DoClose();
    virtual void DoPause();
    virtual void DoStart();

private:
    TvxMacPath* NewIcon(const char* PathData);
    void UpdatePauseIcon();

    bool FAutoClose = true;
    int FDigits = 1;
    std::string FProgressText;
    float FPercentage = 0;
    bool FShowPercentage = true;
    bool FShowProgress = true;
    TvxMacProgressStatus FStatus = psRunning;
    TNotifyEvent FOnClose, FOnPause, FOnStart;
    TvxMacPath* FPauseIcon = nullptr; // owned, a child
    TvxMacPath* FCloseIcon = nullptr; // owned, a child
    TvxRect FBar{};
    TvxMacProgressBox* FBox = nullptr;
    bool FClosed = false;
    TxomProgressItem* FControllerItem = nullptr; // owned
};

using TvxItemEvent = std::function<void(TObject* Sender)>;

// A list of progress rows: a selection list of the set (its rows are not owned).
class TvxMacProgressItems : public TvxMacListBoxItems {
    ZF_CLASS(TvxMacProgressItems, TvxMacListBoxItems)
};

class TvxMacProgressBox : public TvxMacListBox {
    ZF_CLASS(TvxMacProgressBox, TvxMacListBox)
public:
    explicit TvxMacProgressBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TvxMacProgressItem* AddProgress(const std::string& Text, const std::string& ProgressText, bool Animated,
                                    float Percentage);
    // Fails with an invalid cast for a row that is not a progress row.
    TvxMacProgressItem* ProgressItems(int Index);
    // Fades the row out, then frees it.
    virtual void RemoveItem(TvxMacListBoxItem* Item);
    TvxMacProgressListBox* OwnerList();
    // The rows' total height (at most half the screen) on the box, or on its list with the title bar.
    virtual void UpdateHeight(bool Animated);
    virtual void DoItemsChanged();

    const TvxItemEvent& OnItemClose() const { return FOnItemClose; }
    void SetOnItemClose(TvxItemEvent Value) { FOnItemClose = std::move(Value); }
    const TvxItemEvent& OnItemsChanged() const { return FOnItemsChanged; }
    void SetOnItemsChanged(TvxItemEvent Value) { FOnItemsChanged = std::move(Value); }
    const TvxItemEvent& OnItemPause() const { return FOnItemPause; }
    void SetOnItemPause(TvxItemEvent Value) { FOnItemPause = std::move(Value); }
    const TvxItemEvent& OnItemStart() const { return FOnItemStart; }
    void SetOnItemStart(TvxItemEvent Value) { FOnItemStart = std::move(Value); }

protected:
    // A row is going: the box forgets whatever it knows of it.
    virtual void ForgetItem(TvxMacProgressItem*) {}

private:
    TvxItemEvent FOnItemClose, FOnItemsChanged, FOnItemPause, FOnItemStart;
};

} // namespace zf
