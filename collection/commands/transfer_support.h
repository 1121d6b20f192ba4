#pragma once
// Getting one picture ready to be sent: TTransferSupport copies or converts it into the profile's private
// temporary folder under the name the profile's rename mask gives and fills the transfer item the senders
// use. The web services' job handlers below call it before and after each upload; its per-picture store of
// service identifiers keeps nothing yet.

#include <string>

#include "rtl/object.h"
#include "rtl/variant.h"
#include "transfer/web/facebook/facebook_service.h"
#include "transfer/web/flickr/flickr_transfer.h"
#include "transfer/web/google/picasa_service.h"
#include "transfer/web/skyvessa/skyvessa_service.h"
#include "transfer/web/smugmug/smugmug_service.h"
#include "transfer/web/zenfolio/zenfolio_service.h"

namespace zf {

class TImageItem;
class TTransferItem;
class TTransferProfile;

class TTransferSupport : public TObject {
    ZF_CLASS(TTransferSupport, TObject)
public:
    // True when item now names a file to send. Raises what loading, rendering or saving raises. A profile that
    // resizes gets a rendered copy: edited, resized, sharpened, captioned, watermarked and colour-converted as
    // it asks.
    virtual bool PrepareFile(TTransferProfile* profile, TImageItem* picture, TTransferItem* item);
    virtual void PrepareItem(TTransferItem* item);
    virtual void SetValue(const std::string& guid, const std::string& key, const Variant& value);
    // An empty text: nothing is stored.
    virtual Variant GetValue(const std::string& guid, const std::string& key);
    virtual void DeleteValue(const std::string& guid, const std::string& key);
    // The three above under the item's "ImageGUID".
    virtual void SetItemValue(TTransferItem* item, const std::string& key, const Variant& value);
    virtual Variant GetItemValue(TTransferItem* item, const std::string& key);
    virtual void DeleteItemValue(TTransferItem* item, const std::string& key);

    // A hash of the first 200 KiB of the item's file.
    static std::string FileSignature(TTransferItem* item);
    // A hash of the item's name, texts, tags and position.
    static std::string MetaSignature(TTransferItem* item);

protected:
    // The picture read at the size the profile needs, edited by the profile's recipe file, resized, sharpened
    // by SharpeningLevel, captioned from the profile's caption files, watermarked from its watermark file,
    // converted to sRGB with UseICM, and written to target (its metadata with KeepExif, less the profile's
    // ExcludedXMP). Raises when the picture cannot be read or written, or a recipe step fails.
    virtual void RenderTransferCopy(TTransferProfile* profile, TImageItem* picture, const std::string& target);
};

// The profile's own folder for prepared copies, with a trailing "/": below a folder of mode 0700 that this
// process made with an unpredictable name, itself of mode 0700. Raises EFCreateError when it cannot be made.
std::string TransferTempFolder(TTransferProfile* profile);

// One name component fit for a file or folder name from outside text (metadata, masks): separators and
// control characters become "_", "." and ".." become "_", leading and trailing blanks go, at most maxBytes
// (never cutting a character). Empty for a text without anything left.
std::string SafeNameComponent(const std::string& text, size_t maxBytes = 255);

class TcvElement;
// A setting of a profile's or item's element tree; def when it is missing, empty or not of the kind.
std::string TransferSettingText(TcvElement* settings, const std::string& name, const std::string& def = "");
bool TransferSettingBool(TcvElement* settings, const std::string& name, bool def);
double TransferSettingNumber(TcvElement* settings, const std::string& name, double def);

// The program's unique-name rule (the model's UniqueFileNameSettings) for fileName.
std::string ProgramUniqueFileName(const std::string& fileName);

#define ZF_TRANSFER_HANDLER_PLUS(Name, Base)                                                                   \
    class Name : public Base {                                                                                 \
        ZF_CLASS(Name, Base)                                                                                   \
    public:                                                                                                    \
        void AfterConstruction() override;                                                                     \
        void BeforeDestruction() override;                                                                     \
        bool Prepare(TTransferItem* item) override;                                                            \
        void AfterTransfer(TTransferItem* item) override;                                                      \
        TTransferSupport* Support() const { return FSupport; }                                                 \
                                                                                                               \
    private:                                                                                                   \
        TTransferSupport* FSupport = nullptr;                                                                  \
    };

// The handlers the transfer flow queues pictures with: each remembers the service's identifier of the
// uploaded picture through its support object.
ZF_TRANSFER_HANDLER_PLUS(TFacebookFileHandlerPlus, TFacebookFileHandler)
ZF_TRANSFER_HANDLER_PLUS(TPicasawebFileHandlerPlus, TPicasawebFileHandler)
ZF_TRANSFER_HANDLER_PLUS(TSmugMugFileHandlerPlus, TSmugMugFileHandler)
ZF_TRANSFER_HANDLER_PLUS(TZenfolioFileHandlerPlus, TZenfolioFileHandler)
ZF_TRANSFER_HANDLER_PLUS(TSkyvessaFileHandlerPlus, TSkyvessaFileHandler)

#undef ZF_TRANSFER_HANDLER_PLUS

// The Flickr handler also decides whether a picture needs uploading or only its texts, by the signatures
// its support object remembers, and records the collections and sets the synchronisation made.
class TFlickrFileHandlerPlus : public TFlickrFileHandler {
    ZF_CLASS(TFlickrFileHandlerPlus, TFlickrFileHandler)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // A remote photo Flickr no longer has is uploaded again; one it has gets only its texts. An item that
    // comes unprepared is prepared here by the profile of the context its "ContextID" names on the service;
    // without such a context it is sent as it is.
    bool CanTransfer(TTransferItem* item) override;
    bool Prepare(TTransferItem* item) override;
    // Deletes the sent file when the item asks for it and the file is not the picture's own.
    void AfterTransfer(TTransferItem* item) override;
    void CollectionCreated(const std::string& colGUID, const std::string& collectionID) override;
    void PhotoSetCreated(const std::string& colGUID, const std::string& setID) override;
    void PhotoSetEmptied(const std::string& colGUID, const std::string& setID) override;
    TTransferSupport* Support() const { return FSupport; }

private:
    // Prepares an unprepared item by the profile of its context, under the service's transfer lock.
    void PrepareInContext(TTransferItem* item);
    // The signed-in user's identifier; empty before the sign-in.
    std::string SignedInUser() const;
    // The profile, the user and key := id under a collection's GUID.
    void SetStructureValue(const std::string& colGUID, const std::string& key, const std::string& id);

    TTransferSupport* FSupport = nullptr;
};

} // namespace zf
