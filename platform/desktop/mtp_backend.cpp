// MTP phones and players as portable devices, through libmtp; and the detection of attached devices.

#include <gphoto2/gphoto2.h>
#include <libmtp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/desktop/device_chunks.h"
#include "platform/desktop/portable_device.h"
#include "rtl/date_time.h"

namespace zf {

namespace {

void InitMtp() {
    // Both a back end's Connect and the detection come through here, in either order; call_once
    // runs the library's set-up for the first and makes a concurrent caller wait for it.
    static std::once_flag once;
    std::call_once(once, [] { LIBMTP_Init(); });
}

TWPDMediumType TypeOfMtpFile(LIBMTP_filetype_t type) {
    if (type == LIBMTP_FILETYPE_FOLDER) return wmtFolder;
    if (LIBMTP_FILETYPE_IS_IMAGE(type)) return wmtImage;
    if (LIBMTP_FILETYPE_IS_VIDEO(type)) return wmtVideo;
    if (LIBMTP_FILETYPE_IS_AUDIO(type)) return wmtAudio;
    // Whatever is no folder, image, video or audio ends here, documents included.
    return wmtGenericFile;
}

// Holds at most one open libmtp handle, and a null FHandle means disconnected. Between connections
// only the USB bus and device numbers are kept, so each Connect searches the attached devices
// again.
class TMtpBackend : public TDeviceBackend {
public:
    TMtpBackend(uint32_t busNumber, uint8_t deviceNumber) : FBus(busNumber), FDevice(deviceNumber) {}
    ~TMtpBackend() override { Disconnect(); }

    bool Connect(bool write, bool& writable) override {
        Disconnect();
        InitMtp();
        LIBMTP_raw_device_t* raw = nullptr;
        int count = 0;
        if (LIBMTP_Detect_Raw_Devices(&raw, &count) != LIBMTP_ERROR_NONE || !raw) return false;
        // The loop ends at the first match that opens. Opening uncached matters, because
        // LIBMTP_Get_Files_And_Folders, which ListFolder relies on, works only on devices opened
        // that way.
        for (int i = 0; i < count && !FHandle; ++i)
            if (raw[i].bus_location == FBus && raw[i].devnum == FDevice) FHandle = LIBMTP_Open_Raw_Device_Uncached(&raw[i]);
        // The handle does not need the detection array any more, so it is freed on success and
        // failure alike.
        std::free(raw);
        if (!FHandle) return false;
        // A storage that grants reading alone (access capability 0 is read-write) makes the device read-only.
        bool readWrite = LIBMTP_Get_Storage(FHandle, LIBMTP_STORAGE_SORTBY_NOTSORTED) == 0 && FHandle->storage;
        // One restricted storage decides for the whole device: capabilities 0 and 1 give false. If
        // the storages could not be read, readWrite is already false and the connection still
        // succeeds, for reading.
        for (LIBMTP_devicestorage_t* s = FHandle->storage; s; s = s->next) readWrite = readWrite && s->AccessCapability == 0;
        writable = write && readWrite;
        return true;
    }

    void Disconnect() override {
        if (FHandle) LIBMTP_Release_Device(FHandle);
        // Clearing the handle lets Connect, the owner and the destructor all call this without
        // releasing it twice.
        FHandle = nullptr;
    }

    bool ListObjects(std::vector<TDeviceObject>& objects) override {
        if (!FHandle) return false;
        objects.clear();
        // The storages were fetched by Connect; each has its own root, and their files go into one
        // list with nothing to tell the storages apart but the object numbers.
        for (LIBMTP_devicestorage_t* s = FHandle->storage; s; s = s->next)
            ListFolder(s->id, LIBMTP_FILES_AND_FOLDERS_ROOT, "", 0, objects);
        return true;
    }

    bool ReadObject(const std::string& objectID, bool data, size_t maxChunk,
                    const std::function<bool(const uint8_t*, size_t)>& chunk) override {
        if (!FHandle || maxChunk == 0) return false;
        char* end = nullptr;
        const unsigned long id = std::strtoul(objectID.c_str(), &end, 10);
        // The number must fill the whole string, as ListFolder writes it: "12x" stops at the x and
        // is refused. An empty string needs its own test, since strtoul leaves end at the
        // terminator there too.
        if (objectID.empty() || *end) return false;
        if (!data) {
            // The thumbnail arrives whole in memory allocated by libmtp, so it is cut into chunks
            // here and freed only after the last one was handed over.
            unsigned char* bytes = nullptr;
            unsigned int size = 0;
            const bool ok = LIBMTP_Get_Thumbnail(FHandle, static_cast<uint32_t>(id), &bytes, &size) == 0 && bytes && size > 0 &&
                            HandInChunks(bytes, size, maxChunk, chunk);
            std::free(bytes);
            return ok;
        }
        LIBMTP_file_t* meta = LIBMTP_Get_Filemetadata(FHandle, static_cast<uint32_t>(id));
        if (!meta) return false;
        // The size is taken before the transfer to check it afterwards: with 5000 expected and
        // 4096 gathered the read fails, even if libmtp reports success.
        const uint64_t expected = meta->filesize;
        LIBMTP_destroy_file_t(meta);
        TChunkGatherer gatherer(maxChunk, chunk);
        const int result = LIBMTP_Get_File_To_Handler(FHandle, static_cast<uint32_t>(id), &TMtpBackend::Put, &gatherer,
                                                      nullptr, nullptr);
        // The order counts: Finish is reached only after a good transfer, and the total is
        // compared only after Finish succeeded.
        return result == 0 && gatherer.Finish() && gatherer.Total() == expected;
    }

    bool DeleteObject(const std::string& objectID) override {
        if (!FHandle) return false;
        char* end = nullptr;
        const unsigned long id = std::strtoul(objectID.c_str(), &end, 10);
        return !objectID.empty() && !*end && LIBMTP_Delete_Object(FHandle, static_cast<uint32_t>(id)) == 0;
    }

private:
    // Called by libmtp during LIBMTP_Get_File_To_Handler; priv is the gatherer on ReadObject's
    // stack, which outlives that call. A refused chunk cancels the transfer, so ReadObject answers
    // false.
    static uint16_t Put(void*, void* priv, uint32_t count, unsigned char* bytes, uint32_t* taken) {
        auto* gatherer = static_cast<TChunkGatherer*>(priv);
        *taken = count;
        return gatherer->Add(bytes, count) ? LIBMTP_HANDLER_RETURN_OK : LIBMTP_HANDLER_RETURN_CANCEL;
    }

    void ListFolder(uint32_t storage, uint32_t parent, const std::string& folder, int depth,
                    std::vector<TDeviceObject>& objects) {
        // The root has depth 0, so folders at exactly MaxDeviceFolderDepth are still listed and
        // deeper ones are left out without an error.
        if (depth > MaxDeviceFolderDepth) return;
        LIBMTP_file_t* files = LIBMTP_Get_Files_And_Folders(FHandle, storage, parent);
        // Subfolders are noted first and walked after this folder's list is freed, so libmtp's
        // lists do not pile up along the recursion.
        std::vector<std::pair<uint32_t, std::string>> children;
        while (files) {
            LIBMTP_file_t* file = files;
            // The next pointer is read before the entry is destroyed below.
            files = files->next;
            const std::string name = file->filename ? file->filename : "";
            if (file->filetype == LIBMTP_FILETYPE_FOLDER) {
                children.emplace_back(file->item_id, name);
            } else if (objects.size() < MaxDeviceObjects) {
                TDeviceObject object;
                object.ObjectID = std::to_string(file->item_id);
                object.FileName = name;
                object.Folder = folder;
                object.Size = static_cast<int64_t>(file->filesize);
                object.Stamp = UnixToDateTime(static_cast<int64_t>(file->modificationdate));
                object.Type = TypeOfMtpFile(file->filetype);
                objects.push_back(std::move(object));
            }
            LIBMTP_destroy_file_t(file);
        }
        // Paths grow from the empty root: DCIM gives "/DCIM", and 100CANON inside it
        // "/DCIM/100CANON". Once MaxDeviceObjects files are gathered, folders are still walked but
        // add nothing.
        for (const auto& [id, name] : children) ListFolder(storage, id, folder + "/" + name, depth + 1, objects);
    }

    uint32_t FBus;
    uint8_t FDevice;
    LIBMTP_mtpdevice_t* FHandle = nullptr;
};

} // namespace

// Does not touch the device; the numbers are used at Connect. They name a USB place, which changes
// when the device is plugged in again, so a new detection is needed then.
std::unique_ptr<TDeviceBackend> CreateMtpBackend(uint32_t busNumber, uint8_t deviceNumber) {
    return std::make_unique<TMtpBackend>(busNumber, deviceNumber);
}

// Asks libmtp first and libgphoto2 second, so that a device both can drive is entered once, as
// MTP. An entry whose identifier is found again is replaced, which frees the old TWPDDevice;
// pointers to it must not be kept across this call. Entries of devices since unplugged are not
// removed here.
int DetectPortableDevices() {
    int added = 0;
    std::vector<std::string> mtpPorts;
    InitMtp();
    LIBMTP_raw_device_t* raw = nullptr;
    int count = 0;
    if (LIBMTP_Detect_Raw_Devices(&raw, &count) == LIBMTP_ERROR_NONE && raw) {
        for (int i = 0; i < count; ++i) {
            // The serial number names the device across plug-ins; the USB place stands in without one.
            char port[32];
            // Bus 1 and device 4 give "usb:001,004", the form libgphoto2 uses for its ports; the
            // search in mtpPorts below compares the text and needs them to match exactly.
            std::snprintf(port, sizeof port, "usb:%03u,%03u", static_cast<unsigned>(raw[i].bus_location),
                          static_cast<unsigned>(raw[i].devnum));
            std::string id = std::string("mtp:") + port;
            if (LIBMTP_mtpdevice_t* device = LIBMTP_Open_Raw_Device_Uncached(&raw[i])) {
                if (char* serial = LIBMTP_Get_Serialnumber(device)) {
                    if (*serial) id = std::string("mtp:") + serial;
                    std::free(serial);
                }
                // The handle served only to read the serial number. It is released before the
                // entry is made, and the entry's back end opens its own when needed.
                LIBMTP_Release_Device(device);
            }
            mtpPorts.push_back(port);
            AddPortableDevice(MakeOwned<TWPDDevice>(id, CreateMtpBackend(raw[i].bus_location, raw[i].devnum)));
            ++added;
        }
        std::free(raw);
    }
    GPContext* context = gp_context_new();
    CameraList* cameras = nullptr;
    if (context && gp_list_new(&cameras) >= GP_OK) {
        if (gp_camera_autodetect(cameras, context) >= GP_OK) {
            for (int i = 0; i < gp_list_count(cameras); ++i) {
                const char* model = nullptr;
                const char* port = nullptr;
                if (gp_list_get_name(cameras, i, &model) < GP_OK || gp_list_get_value(cameras, i, &port) < GP_OK) continue;
                if (!model || !port || std::find(mtpPorts.begin(), mtpPorts.end(), port) != mtpPorts.end()) continue;
                // The model and port strings belong to the camera list, so the entry is made
                // before the list is freed.
                AddPortableDevice(MakeOwned<TWPDDevice>(std::string("ptp:") + model + "@" + port, CreateCameraBackend(model, port)));
                ++added;
            }
        }
        gp_list_free(cameras);
    }
    if (context) gp_context_unref(context);
    return added;
}

} // namespace zf
