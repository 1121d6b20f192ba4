#pragma once
// Portable devices: phones, players and cameras that show their files as objects rather than as a mounted
// file system. A TWPDDevice is one attached device with the objects found on it (Items); it opens a
// connection through its back end (libmtp for MTP devices, libgphoto2 for PTP cameras), copies an object's
// data or thumbnail into a stream in chunks, deletes objects and is found by identifier in the
// process-wide device list.
//
// A device entry holds no lock: one thread at a time uses it. No operation raises on a device failure:
// Open leaves the entry disconnected, ReadObject and DeleteObject answer false.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "rtl/date_time.h"
#include "rtl/enum_info.h"

namespace zf {

class TStream;

enum TWPDMediumType {
    wmtFunctionalObject, wmtFolder, wmtImage, wmtDocument, wmtContact, wmtContactGroup, wmtAudio, wmtVideo,
    wmtPlaylist, wmtMixedContentAlbum, wmtAudioAlbum, wmtImageAlbum, wmtVideoAlbum, wmtMemo, wmtEmail,
    wmtAppointment, wmtTask, wmtProgram, wmtGenericFile, wmtCalendar, wmtGenericMessage, wmtNetworkAssociation,
    wmtCertificate, wmtWirelessProfile, wmtMediaCast, wmtSection, wmtUnspecified, wmtAll
};
ZF_ENUM_NAMES(TWPDMediumType, "wmtFunctionalObject", "wmtFolder", "wmtImage", "wmtDocument", "wmtContact",
              "wmtContactGroup", "wmtAudio", "wmtVideo", "wmtPlaylist", "wmtMixedContentAlbum", "wmtAudioAlbum",
              "wmtImageAlbum", "wmtVideoAlbum", "wmtMemo", "wmtEmail", "wmtAppointment", "wmtTask", "wmtProgram",
              "wmtGenericFile", "wmtCalendar", "wmtGenericMessage", "wmtNetworkAssociation", "wmtCertificate",
              "wmtWirelessProfile", "wmtMediaCast", "wmtSection", "wmtUnspecified", "wmtAll")

// One object (file or folder) on a device. Its GUID is the medium reference the image model keeps for the
// picture; ObjectID is what the back end calls the object, valid while the connection that listed it is open.
class TWPDMediumItem : public TXOMObject {
    ZF_CLASS(TWPDMediumItem, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // The published properties, then ObjectID when source is a TWPDMediumItem.
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    bool CanDelete() const { return FCanDelete; }
    void SetCanDelete(bool value) { FCanDelete = value; }
    const std::string& DeviceID() const { return FDeviceID; }
    void SetDeviceID(const std::string& value) { FDeviceID = value; }
    // The object's name on the device ("IMG_0001.JPG").
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    const std::string& MediumID() const { return FMediumID; }
    void SetMediumID(const std::string& value) { FMediumID = value; }
    const std::string& MediumName() const { return FMediumName; }
    void SetMediumName(const std::string& value) { FMediumName = value; }
    int64_t MediumSize() const { return FMediumSize; }
    void SetMediumSize(int64_t value) { FMediumSize = value; }
    TDateTime MediumStamp() const { return FMediumStamp; }
    void SetMediumStamp(TDateTime value) { FMediumStamp = value; }
    TWPDMediumType MediumType() const { return FMediumType; }
    void SetMediumType(TWPDMediumType value) { FMediumType = value; }
    const std::string& SyncID() const { return FSyncID; }
    void SetSyncID(const std::string& value) { FSyncID = value; }
    const std::string& ParentGUID() const { return FParentGUID; }
    void SetParentGUID(const std::string& value) { FParentGUID = value; }
    const std::string& TargetFileName() const { return FTargetFileName; }
    void SetTargetFileName(const std::string& value) { FTargetFileName = value; }
    // Not published: the back end's name of the object ("/store_00010001/DCIM/100CANON/IMG_0001.JPG" for
    // a camera, the object number for an MTP device); empty once the connection is closed.
    const std::string& ObjectID() const { return FObjectID; }
    void SetObjectID(const std::string& value) { FObjectID = value; }

private:
    bool FCanDelete = true;
    std::string FDeviceID, FFileName, FMediumID, FMediumName, FSyncID, FParentGUID, FTargetFileName, FObjectID;
    int64_t FMediumSize = 0;
    TDateTime FMediumStamp = 0;
    TWPDMediumType FMediumType = wmtUnspecified;
};

// The items of one device, answering the item of a GUID (FindItem).
class TWPDMediumItems : public TXOMClass {
    ZF_CLASS(TWPDMediumItems, TXOMClass)
public:
    TWPDMediumItems() : TXOMClass(TWPDMediumItem::StaticClass()) {}
    TWPDMediumItem* Item(int index) const;
    // The item of the GUID; none when there is none.
    TWPDMediumItem* ItemOfGUID(const std::string& guid) const;
};

// One object as a back end lists it.
struct TDeviceObject {
    std::string ObjectID;
    std::string FileName;
    std::string Folder; // the folder on the device, "/" delimited, empty for the root
    int64_t Size = 0;
    TDateTime Stamp = 0;
    TWPDMediumType Type = wmtUnspecified;
};

// What a device entry needs of the library that talks to the device. Chunks are handed over as read.
class TDeviceBackend {
public:
    virtual ~TDeviceBackend() = default;
    // Connects for reading, or for reading and writing when write is set; writable tells what was granted
    // (a locked device grants reading alone).
    virtual bool Connect(bool write, bool& writable) = 0;
    virtual void Disconnect() = 0;
    // Every file on the device, folders walked; false when the device cannot be listed.
    virtual bool ListObjects(std::vector<TDeviceObject>& objects) = 0;
    // Hands the object's data (data set) or its thumbnail to chunk, in chunks of at most maxChunk bytes, in
    // order; false when the object cannot be read to its end or chunk answers false.
    virtual bool ReadObject(const std::string& objectID, bool data, size_t maxChunk,
                            const std::function<bool(const uint8_t* bytes, size_t count)>& chunk) = 0;
    virtual bool DeleteObject(const std::string& objectID) = 0;
};

class TWPDDevice : public TObject {
    ZF_CLASS(TWPDDevice, TObject)
public:
    // Copy chunks are at most this large.
    static constexpr size_t ReadChunkSize = 10240;

    // Made with Create<TWPDDevice>(...); the back end is owned.
    TWPDDevice(const std::string& deviceID, std::unique_ptr<TDeviceBackend> backend);
    ~TWPDDevice() override;

    const std::string& DeviceID() const { return FDeviceID; }
    // 0 read, 1 read and write.
    uint8_t AccessMode() const { return FAccessMode; }
    bool Connected() const { return FConnected; }
    TWPDMediumItems* Items() const { return FItems; }

    // Opens read-only (0) or read-write (1); a device that refuses writing is opened read-only.
    void Open(int mode);
    // Clears every item's ObjectID and drops the connection.
    void Close();
    // Lists the device's objects into Items (kept items keep their GUIDs, matched by ObjectID); false when
    // not connected or the device cannot be listed.
    bool Refresh();
    // Appends the object's data (data set) or thumbnail to the end of target; false when not connected, the
    // item has no ObjectID, or the object cannot be read to its end: the device fails, or less data arrives
    // than the size it was listed with (target then holds what arrived).
    bool ReadObject(TWPDMediumItem* item, TStream* target, bool data);
    // Only when connected read-write.
    bool DeleteObject(TWPDMediumItem* item);

private:
    std::string FDeviceID;
    std::unique_ptr<TDeviceBackend> FBackend;
    uint8_t FAccessMode = 0;
    bool FConnected = false;
    TWPDMediumItems* FItems;
};

// The first device whose DeviceID equals name ignoring case; none when there is none.
TWPDDevice* FindMediumByName(const std::vector<TWPDDevice*>& devices, const std::string& name);

// The process-wide device list. Devices are owned by the list; AddPortableDevice replaces an entry of the
// same identifier.
std::vector<TWPDDevice*>& PortableDevices();
TWPDDevice* AddPortableDevice(Owned<TWPDDevice> device);
void RemovePortableDevice(const std::string& deviceID);
void ClearPortableDevices();
// FindMediumByName in the process-wide list.
TWPDDevice* FindPortableDevice(const std::string& deviceID);

// The device's item of the GUID: the device is connected for reading first when it is not, and listed again
// when the item is not known yet or its object name was dropped with an earlier connection. None when either
// fails.
TWPDMediumItem* FindDeviceItem(TWPDDevice* device, const std::string& guid);

// Back ends. A camera that libgphoto2 drives: model as its camera list names it ("Directory Browse"), port
// as its port list does ("usb:001,004", "disk:/media/card").
std::unique_ptr<TDeviceBackend> CreateCameraBackend(const std::string& model, const std::string& port);
// An MTP device by its USB bus and device number.
std::unique_ptr<TDeviceBackend> CreateMtpBackend(uint32_t busNumber, uint8_t deviceNumber);
// Adds an entry for every MTP device and PTP camera attached now; answers how many were added.
int DetectPortableDevices();

} // namespace zf
