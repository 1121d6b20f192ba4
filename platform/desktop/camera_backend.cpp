// PTP cameras (and anything else libgphoto2 drives) as portable devices.

#include <dlfcn.h>
#include <gphoto2/gphoto2.h>

#include <cstring>
#include <ctime>

#include "platform/desktop/device_chunks.h"
#include "platform/desktop/portable_device.h"
#include "rtl/date_time.h"

namespace zf {

namespace {

// Goes by the part after the last dot, in lower case: "IMG_1.JPG" gives "jpg" and so an image. A
// name without a dot, or with an extension in none of the lists, is a generic file.
TWPDMediumType TypeOfName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return wmtGenericFile;
    std::string ext = name.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char holds for non-ASCII bytes,
    // hence the cast to unsigned char first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const images[] = {"jpg", "jpeg", "tif", "tiff", "png", "heic", "heif", "cr2", "cr3", "crw", "nef",
                                         "nrw", "arw", "srf", "sr2", "orf", "rw2", "raf", "pef", "dng", "x3f", "srw"};
    static const char* const videos[] = {"mov", "mp4", "avi", "mts", "m2ts", "3gp", "mpg"};
    static const char* const sounds[] = {"wav", "mp3", "m4a"};
    for (const char* e : images)
        if (ext == e) return wmtImage;
    for (const char* e : videos)
        if (ext == e) return wmtVideo;
    for (const char* e : sounds)
        if (ext == e) return wmtAudio;
    return wmtGenericFile;
}

// Undoes the joining done in ListFolder: "/DCIM/100/a.jpg" gives "/DCIM/100" and "a.jpg", while
// "/a.jpg" gives "/" and "a.jpg". An ID without a slash is taken as a name in the root.
void SplitObjectID(const std::string& objectID, std::string& folder, std::string& name) {
    const auto slash = objectID.rfind('/');
    folder = slash == 0 || slash == std::string::npos ? "/" : objectID.substr(0, slash);
    name = slash == std::string::npos ? objectID : objectID.substr(slash + 1);
}

// Owns one libgphoto2 context and one camera handle between Connect and Disconnect. Object IDs are
// full camera paths built by ListFolder, and reading and deleting split them again, so no table of
// listed objects is kept.
class TCameraBackend : public TDeviceBackend {
public:
    TCameraBackend(std::string model, std::string port) : FModel(std::move(model)), FPort(std::move(port)) {}
    ~TCameraBackend() override { Disconnect(); }

    // The order matters: the camera needs its driver abilities and its port before gp_camera_init
    // can talk to the device. Each failure leaves through Fail, which releases what was made so
    // far, and writable is then left untouched.
    bool Connect(bool write, bool& writable) override {
        Disconnect();
        FContext = gp_context_new();
        if (!FContext || gp_camera_new(&FCamera) < GP_OK) return Fail();
        CameraAbilities abilities{};
        if (!FindAbilities(abilities) || gp_camera_set_abilities(FCamera, abilities) < GP_OK) return Fail();
        if (!SetPort() || gp_camera_init(FCamera, FContext) < GP_OK) return Fail();
        // Writing here means deleting, so it takes both the caller's wish and a driver that
        // reports the delete operation.
        FWritable = write && (abilities.file_operations & GP_FILE_OPERATION_DELETE) != 0;
        writable = FWritable;
        return true;
    }

    // Runs before each Connect, after a failed one and from the destructor, so it must bear
    // repeated calls: the pointers are nulled once released. The camera goes first because its
    // exit still uses the context.
    void Disconnect() override {
        if (FCamera) {
            gp_camera_exit(FCamera, FContext);
            gp_camera_unref(FCamera);
            FCamera = nullptr;
        }
        if (FContext) {
            gp_context_unref(FContext);
            FContext = nullptr;
        }
    }

    bool ListObjects(std::vector<TDeviceObject>& objects) override {
        if (!FCamera) return false;
        // Cleared only once a camera is known to be there; without one the caller's list stays as
        // it was.
        objects.clear();
        return ListFolder("/", 0, objects);
    }

    bool ReadObject(const std::string& objectID, bool data, size_t maxChunk,
                    const std::function<bool(const uint8_t*, size_t)>& chunk) override {
        if (!FCamera || maxChunk == 0) return false;
        std::string folder, name;
        SplitObjectID(objectID, folder, name);
        const CameraFileType type = data ? GP_FILE_TYPE_NORMAL : GP_FILE_TYPE_PREVIEW;
        // The size the camera gives for the object: a read that ends before it was cut short.
        int64_t expected = -1;
        CameraFileInfo info{};
        if (gp_camera_file_get_info(FCamera, folder.c_str(), name.c_str(), &info, FContext) < GP_OK) return false;
        // The reported size is that of the full file, so for a preview expected stays -1 and the
        // length is not checked.
        if (data && (info.file.fields & GP_FILE_INFO_SIZE)) expected = static_cast<int64_t>(info.file.size);
        std::vector<char> buffer(maxChunk);
        uint64_t offset = 0;
        for (;;) {
            // size goes in as the room in the buffer and comes back as the bytes read, so it has
            // to be set anew each round.
            uint64_t size = maxChunk;
            const int result = gp_camera_file_read(FCamera, folder.c_str(), name.c_str(), type, offset, buffer.data(), &size,
                                                   FContext);
            // Falling back is possible only at offset 0: later on, chunk already holds the start
            // of the file and a whole read would hand it over twice.
            if (result == GP_ERROR_NOT_SUPPORTED && offset == 0) return ReadWhole(folder, name, type, maxChunk, chunk);
            if (result < GP_OK) return false;
            if (size == 0) break;
            if (size > maxChunk) return false;
            if (!chunk(reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<size_t>(size))) return false;
            offset += size;
            // Saves a further read past the end. With 2500 bytes and a maxChunk of 1000 the
            // offsets run 1000, 2000, 2500, and the loop ends there.
            if (expected >= 0 && offset >= static_cast<uint64_t>(expected)) break;
        }
        // With a known size the total must match exactly, so an empty file of reported size 0
        // succeeds. With an unknown size at least one byte must have come.
        return expected < 0 ? offset > 0 : offset == static_cast<uint64_t>(expected);
    }

    bool DeleteObject(const std::string& objectID) override {
        if (!FCamera || !FWritable) return false;
        std::string folder, name;
        SplitObjectID(objectID, folder, name);
        return gp_camera_file_delete(FCamera, folder.c_str(), name.c_str(), FContext) >= GP_OK;
    }

private:
    bool Fail() {
        Disconnect();
        return false;
    }

    // Looks the model up by its name in libgphoto2's driver list. A negative index means no driver
    // knows it, and Connect then fails.
    bool FindAbilities(CameraAbilities& abilities) {
        // Reading the abilities loads every driver and unloads it again; two picture-frame drivers pull in
        // the image libraries, whose constructors allocate what their unloading loses. Loaded once and kept,
        // they stay for the process.
        static void* const keptImageLibrary = dlopen("libgd.so.3", RTLD_LAZY | RTLD_GLOBAL);
        (void)keptImageLibrary;
        CameraAbilitiesList* list = nullptr;
        if (gp_abilities_list_new(&list) < GP_OK) return false;
        bool found = false;
        if (gp_abilities_list_load(list, FContext) >= GP_OK) {
            const int index = gp_abilities_list_lookup_model(list, FModel.c_str());
            found = index >= 0 && gp_abilities_list_get_abilities(list, index, &abilities) >= GP_OK;
        }
        gp_abilities_list_free(list);
        return found;
    }

    // Looks the port up by its path among those the library finds. The entry is handed to the
    // camera while the list it came from still exists.
    bool SetPort() {
        GPPortInfoList* list = nullptr;
        if (gp_port_info_list_new(&list) < GP_OK) return false;
        bool set = false;
        if (gp_port_info_list_load(list) >= GP_OK) {
            const int index = gp_port_info_list_lookup_path(list, FPort.c_str());
            GPPortInfo info;
            set = index >= 0 && gp_port_info_list_get_info(list, index, &info) >= GP_OK &&
                  gp_camera_set_port_info(FCamera, info) >= GP_OK;
        }
        gp_port_info_list_free(list);
        return set;
    }

    // Adds the files of one folder, then calls itself for each sub-folder. A folder nested deeper
    // than MaxDeviceFolderDepth is passed over as a success, so that one deep branch does not
    // spoil the whole listing.
    bool ListFolder(const std::string& folder, int depth, std::vector<TDeviceObject>& objects) {
        if (depth > MaxDeviceFolderDepth) return true;
        CameraList* files = nullptr;
        if (gp_list_new(&files) < GP_OK) return false;
        bool ok = gp_camera_folder_list_files(FCamera, folder.c_str(), files, FContext) >= GP_OK;
        // Reaching MaxDeviceObjects ends the loop without an error; the caller gets a shortened
        // list and true.
        for (int i = 0; ok && i < gp_list_count(files) && objects.size() < MaxDeviceObjects; ++i) {
            const char* name = nullptr;
            if (gp_list_get_name(files, i, &name) < GP_OK || !name) continue;
            TDeviceObject object;
            object.FileName = name;
            object.Folder = folder == "/" ? std::string() : folder;
            // The root is replaced by an empty string before joining, or its files would get IDs
            // such as "//a.jpg".
            object.ObjectID = (folder == "/" ? std::string() : folder) + "/" + name;
            object.Type = TypeOfName(name);
            CameraFileInfo info{};
            // A file whose details cannot be read is still listed; its Size and Stamp just keep
            // their initial values.
            if (gp_camera_file_get_info(FCamera, folder.c_str(), name, &info, FContext) >= GP_OK) {
                if (info.file.fields & GP_FILE_INFO_SIZE) object.Size = static_cast<int64_t>(info.file.size);
                if (info.file.fields & GP_FILE_INFO_MTIME) object.Stamp = UnixToDateTime(info.file.mtime);
            }
            objects.push_back(std::move(object));
        }
        gp_list_free(files);
        if (!ok) return false;
        CameraList* folders = nullptr;
        if (gp_list_new(&folders) < GP_OK) return false;
        ok = gp_camera_folder_list_folders(FCamera, folder.c_str(), folders, FContext) >= GP_OK;
        // The names belong to the camera list, so they are copied before it is freed. Recursing
        // only after that keeps no list open per folder level.
        std::vector<std::string> children;
        for (int i = 0; ok && i < gp_list_count(folders); ++i) {
            const char* name = nullptr;
            if (gp_list_get_name(folders, i, &name) >= GP_OK && name) children.push_back(name);
        }
        gp_list_free(folders);
        // One unreadable sub-folder fails the whole listing, though objects keeps what was
        // gathered up to then.
        for (const std::string& child : children)
            if (!ListFolder((folder == "/" ? std::string() : folder) + "/" + child, depth + 1, objects)) return false;
        return ok;
    }

    // For drivers that only hand over whole files.
    bool ReadWhole(const std::string& folder, const std::string& name, CameraFileType type, size_t maxChunk,
                   const std::function<bool(const uint8_t*, size_t)>& chunk) {
        CameraFile* file = nullptr;
        if (gp_file_new(&file) < GP_OK) return false;
        bool ok = gp_camera_file_get(FCamera, folder.c_str(), name.c_str(), type, file, FContext) >= GP_OK;
        const char* bytes = nullptr;
        unsigned long size = 0;
        // bytes points into memory owned by file, so the file may be released only after
        // HandInChunks has passed on everything.
        ok = ok && gp_file_get_data_and_size(file, &bytes, &size) >= GP_OK;
        ok = ok && HandInChunks(reinterpret_cast<const uint8_t*>(bytes), size, maxChunk, chunk);
        gp_file_unref(file);
        return ok;
    }

    std::string FModel, FPort;
    GPContext* FContext = nullptr;
    // Null while not connected; listing, reading and deleting test it before they call the
    // library.
    Camera* FCamera = nullptr;
    bool FWritable = false;
};

} // namespace

// Only stores the model and port; the device is not touched until Connect.
std::unique_ptr<TDeviceBackend> CreateCameraBackend(const std::string& model, const std::string& port) {
    return std::make_unique<TCameraBackend>(model, port);
}

} // namespace zf
