/*
 * Keeps the devices and the objects found on them, and guards callers from back-end failures:
 * exceptions from a back end are caught and become a false answer or a disconnected entry. A
 * device is opened, refreshed to fill its items, then read or deleted from by ObjectID. Closing
 * blanks the ObjectIDs but keeps the items, so that their GUIDs survive until the next refresh
 * matches them again. The process-wide list at the end owns its devices through raw pointers and
 * takes no lock.
 */
#include "platform/desktop/portable_device.h"

#include <map>
#include <mutex>

#include "rtl/streams.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TWPDMediumItem) {
    using T = TWPDMediumItem;
    c.Property("CanDelete", &T::CanDelete, &T::SetCanDelete);
    c.Property("DeviceID", &T::DeviceID, &T::SetDeviceID).Kind(tkWString);
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("MediumID", &T::MediumID, &T::SetMediumID).Kind(tkWString);
    c.Property("MediumName", &T::MediumName, &T::SetMediumName).Kind(tkWString);
    c.Property("MediumSize", &T::MediumSize, &T::SetMediumSize);
    c.Property("MediumStamp", &T::MediumStamp, &T::SetMediumStamp);
    c.Property("MediumType", &T::MediumType, &T::SetMediumType);
    c.Property("SyncID", &T::SyncID, &T::SetSyncID).Kind(tkWString);
    c.Property("ParentGUID", &T::ParentGUID, &T::SetParentGUID);
    c.Property("TargetFileName", &T::TargetFileName, &T::SetTargetFileName).Kind(tkWString);
}

ZF_IMPLEMENT_CLASS(TWPDMediumItems)
ZF_IMPLEMENT_CLASS(TWPDDevice)

void TWPDMediumItem::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FCanDelete = true;
    FMediumSize = 0;
    FMediumStamp = 0;
    FMediumType = wmtUnspecified;
}

void TWPDMediumItem::BeforeDestruction() {
    FObjectID.clear();
    TXOMObject::BeforeDestruction();
}

void TWPDMediumItem::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    // ObjectID is not among the published properties, so it is copied by hand. A source of another
    // class, or null, leaves it as it was.
    if (auto* item = dynamic_cast<TWPDMediumItem*>(source)) FObjectID = item->FObjectID;
}

// The static cast relies on the collection being constructed with TWPDMediumItem as its item
// class.
TWPDMediumItem* TWPDMediumItems::Item(int index) const { return static_cast<TWPDMediumItem*>(Items(index)); }

TWPDMediumItem* TWPDMediumItems::ItemOfGUID(const std::string& guid) const {
    return dynamic_cast<TWPDMediumItem*>(FindItem(guid));
}

TWPDDevice::TWPDDevice(const std::string& deviceID, std::unique_ptr<TDeviceBackend> backend)
    : FDeviceID(deviceID), FBackend(std::move(backend)), FItems(Create<TWPDMediumItems>()) {}

TWPDDevice::~TWPDDevice() {
    // Close walks the items, so it must run before they are freed; the back end is destroyed after
    // this body, as a member.
    Close();
    FItems->Free();
}

void TWPDDevice::Open(int mode) {
    // Reopening drops the old connection first, and with it every ObjectID. A refresh is needed
    // before objects can be read again.
    if (FConnected) Close();
    if (!FBackend) return;
    bool writable = false;
    // Any mode but 1 asks for reading. If Connect throws after setting writable, FConnected is
    // still false and the access mode becomes 0.
    try {
        FConnected = FBackend->Connect(mode == 1, writable);
    } catch (...) {
        FConnected = false;
    }
    // A device that refuses writing is used for reading.
    FAccessMode = FConnected && mode == 1 && writable ? 1 : 0;
}

void TWPDDevice::Close() {
    if (!FConnected) return;
    for (int i = 0; i < FItems->Count(); ++i) FItems->Item(i)->SetObjectID({});
    // Set before the back end is called, so the entry counts as closed even if Disconnect throws.
    // FAccessMode keeps its last value, which is why DeleteObject tests FConnected too.
    FConnected = false;
    try {
        FBackend->Disconnect();
    } catch (...) {
    }
}

bool TWPDDevice::Refresh() {
    if (!FConnected) return false;
    // Listing into a local vector leaves the items untouched when the device fails halfway.
    std::vector<TDeviceObject> objects;
    try {
        if (!FBackend->ListObjects(objects)) return false;
    } catch (...) {
        return false;
    }
    // Items found again keep their GUIDs (the pictures' medium references); the others go.
    std::map<std::string, TWPDMediumItem*> known;
    for (int i = 0; i < FItems->Count(); ++i) {
        TWPDMediumItem* item = FItems->Item(i);
        // SetMediumID below stores the ObjectID, and Close does not clear it, so it still
        // identifies the item after a reconnection.
        const std::string key = item->MediumID().empty() ? item->FileName() : item->MediumID();
        known[key] = item;
    }
    std::map<TWPDMediumItem*, bool> seen;
    for (const TDeviceObject& object : objects) {
        auto it = known.find(object.ObjectID);
        // With items 12 and 15 known and objects 12 and 20 listed, 12 is updated in place, 20 is
        // added and 15 is freed below.
        TWPDMediumItem* item = it != known.end() ? it->second : static_cast<TWPDMediumItem*>(FItems->Add());
        seen[item] = true;
        item->SetDeviceID(FDeviceID);
        item->SetObjectID(object.ObjectID);
        item->SetMediumID(object.ObjectID);
        item->SetFileName(object.FileName);
        // Folder "/DCIM" and file "IMG_0001.JPG" give "/DCIM/IMG_0001.JPG"; a file in the root
        // keeps its bare name.
        item->SetMediumName(object.Folder.empty() ? object.FileName : object.Folder + "/" + object.FileName);
        item->SetMediumSize(object.Size);
        item->SetMediumStamp(object.Stamp);
        item->SetMediumType(object.Type);
    }
    // Counting down keeps the indexes still to visit valid when a freed item leaves the
    // collection. Callers must not hold item pointers across a refresh.
    for (int i = FItems->Count() - 1; i >= 0; --i)
        if (!seen.count(FItems->Item(i))) FItems->Item(i)->Free();
    return true;
}

bool TWPDDevice::ReadObject(TWPDMediumItem* item, TStream* target, bool data) {
    if (!FConnected || !item || !target || item->ObjectID().empty()) return false;
    target->Seek(0, soEnd);
    // Counts bytes over all chunks for the size check: an item listed with 25000 bytes fails if
    // 20480 arrive. Thumbnails and items without a positive size are exempt.
    int64_t arrived = 0;
    try {
        const bool read = FBackend->ReadObject(item->ObjectID(), data, ReadChunkSize, [&](const uint8_t* bytes, size_t count) {
            arrived += static_cast<int64_t>(count);
            // A short write answers false, which tells the back end to stop.
            return target->Write(bytes, static_cast<int64_t>(count)) == static_cast<int64_t>(count);
        });
        // The data of an object that shrank since it was listed is cut short, whatever the device says.
        return read && (!data || item->MediumSize() <= 0 || arrived == item->MediumSize());
    } catch (...) {
        return false;
    }
}

bool TWPDDevice::DeleteObject(TWPDMediumItem* item) {
    // The item must come from this device, as its ObjectID is handed on unchecked. A deleted
    // object's item stays in the collection until the next refresh.
    if (!FConnected || FAccessMode != 1 || !item || item->ObjectID().empty()) return false;
    try {
        return FBackend->DeleteObject(item->ObjectID());
    } catch (...) {
        return false;
    }
}

TWPDDevice* FindMediumByName(const std::vector<TWPDDevice*>& devices, const std::string& name) {
    for (TWPDDevice* device : devices)
        if (device && SameText(device->DeviceID(), name)) return device;
    return nullptr;
}

namespace {
struct TDeviceList {
    std::vector<TWPDDevice*> Devices;
    ~TDeviceList() {
        for (TWPDDevice* device : Devices) device->Free();
    }
};
TDeviceList& DeviceList() {
    // Built on first use; its destructor frees the devices still listed when the process ends.
    static TDeviceList list;
    return list;
}
} // namespace

std::vector<TWPDDevice*>& PortableDevices() { return DeviceList().Devices; }

TWPDDevice* AddPortableDevice(Owned<TWPDDevice> device) {
    if (!device) return nullptr;
    // The old entry must go before the new one is listed, since a removal afterwards could find
    // the new one. The returned pointer is lent; the list owns the device.
    RemovePortableDevice(device->DeviceID());
    TWPDDevice* added = device.release();
    PortableDevices().push_back(added);
    return added;
}

void RemovePortableDevice(const std::string& deviceID) {
    auto& devices = PortableDevices();
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        if (!SameText((*it)->DeviceID(), deviceID)) continue;
        TWPDDevice* device = *it;
        // Erased before it is freed, so the list holds no dangling pointer. The return is needed
        // because erase invalidates the iterator, and deviceID may refer to a string inside the
        // freed device.
        devices.erase(it);
        device->Free();
        return;
    }
}

void ClearPortableDevices() {
    auto& devices = PortableDevices();
    while (!devices.empty()) {
        TWPDDevice* device = devices.back();
        devices.pop_back();
        device->Free();
    }
}

TWPDDevice* FindPortableDevice(const std::string& deviceID) { return FindMediumByName(PortableDevices(), deviceID); }

TWPDMediumItem* FindDeviceItem(TWPDDevice* device, const std::string& guid) {
    if (!device) return nullptr;
    // Opens only when disconnected, so an existing read-write connection is kept. The connection
    // stays open afterwards.
    if (!device->Connected()) device->Open(0);
    if (!device->Connected()) return nullptr;
    // The lookup is repeated after a refresh because the refresh may have freed this item.
    TWPDMediumItem* item = device->Items()->ItemOfGUID(guid);
    // A reconnected device has forgotten its objects' names until it is listed again.
    if ((!item || item->ObjectID().empty()) && device->Refresh()) item = device->Items()->ItemOfGUID(guid);
    return item;
}

} // namespace zf
