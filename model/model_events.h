#pragma once
// The image model's event types: what galleries, collections, pictures, commands and requests tell their
// listeners. A request's listener answers through AReply.

#include <cstdint>
#include <functional>
#include <string>

namespace zf {

class TObject;
class TImageGallery;
class TImageCollection;
class TImageItem;
class TImageItems;
class TcvElement;
class Variant;

using TGalleryEvent = std::function<void(TObject* Sender, TImageGallery* AGallery)>;
using TCollectionEvent = std::function<void(TObject* Sender, TImageCollection* ACollection)>;
using TCollectionEvent2 = std::function<void(TObject* Sender, TImageCollection* ACollection, bool ASelectedOnly)>;
// AMethod: the transfer method's ordinal.
using TTransferEvent =
    std::function<void(TObject* Sender, TImageCollection* ACollection, bool ASelectedOnly, int32_t AMethod)>;
using TImageEvent = std::function<void(TObject* Sender, TImageItem* AImageItem)>;
using TCommandEvent = std::function<void(TObject* Sender, const std::string& ACommand, TcvElement* AData)>;
using TRequestEvent = std::function<void(TObject* Sender, const std::string& ARequest, Variant& AReply)>;
using TImageItemsEvent = std::function<void(TObject* Sender, TImageItems* AImages)>;

} // namespace zf
