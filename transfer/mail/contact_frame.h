#pragma once
// TfraContact: the small dialog frame in which one address-book contact is made or edited. The caller puts a
// contact in with Assign beforehand when editing and takes Contact over after OK.

#include "controls/frame_form.h"

namespace zf {

class TvxTextBox;
class TxomContact;

class TfraContact : public TvxSceneForm {
    ZF_CLASS(TfraContact, TvxSceneForm)
public:
    explicit TfraContact(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TModalResult ShowModal() override;
    // With OK: an empty name or an address that is none keeps the frame open with a message.
    bool CanClose(TModalResult AResult) override;
    void FormShow();

    TxomContact* Contact() const { return FContact; }
    TvxTextBox* dfName = nullptr;
    TvxTextBox* dfEmailAddress = nullptr;

private:
    TxomContact* FContact = nullptr; // owned
    bool FUpdating = false;
};

} // namespace zf
