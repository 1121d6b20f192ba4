#pragma once
// Reads every metadata block of a JPEG held in memory the way a reader would: the marker segments, the EXIF
// directories (main chain, EXIF, interoperability, GPS, a maker note laid out as a plain directory) and the
// IPTC datasets of the Photoshop segment, and turns every tag into its display text. Shared by the damaged-
// input tests and the benchmark.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/stream_classes.h"
#include "metadata/iptc_resources.h"
#include "metadata/jpg_markers.h"
#include "metadata/tif_ifd.h"
#include "rtl/memory_stream.h"

namespace zf::metatest {

struct TJpegWalk {
    Owned<TJpgMarkers> Markers = MakeOwned<TJpgMarkers>();
    Owned<TIPTCResources> Resources = MakeOwned<TIPTCResources>();
    std::vector<Owned<TTifIFD>> Directories;
    int Tags = 0;
    size_t TextBytes = 0;

    TTifIFD* Directory(const std::string& name) const {
        for (const auto& d : Directories)
            if (d->Name() == name) return d.get();
        return nullptr;
    }
};

namespace detail {

inline TTifIFD* ReadDirectory(TJpegWalk& walk, const char* name, TStream* tiff, TTifByteOrder order, int64_t at,
                              uint32_t* next = nullptr) {
    if (at < 8 || at >= tiff->Size()) return nullptr;
    tiff->SetPosition(at);
    auto ifd = MakeOwned<TTifIFD>();
    ifd->SetName(name);
    const uint32_t link = ifd->ParseFromStream("", tiff, order, true, 0, false, nullptr, false, -1, false, nullptr);
    if (next) *next = link;
    walk.Directories.push_back(std::move(ifd));
    return walk.Directories.back().get();
}

inline int64_t Offset(TTifIFD* ifd, int tag) {
    if (!ifd) return 0;
    TTifTag* t = ifd->FindTag(tag);
    if (!t) return 0;
    const Variant v = t->Value();
    return VarIsOrdinal(v) ? v.AsInt64() : 0;
}

// Reads the TIFF structure held in tiff (header at position 0).
inline void ReadTiff(TJpegWalk& walk, TStream* tiff) {
    if (tiff->Size() < 8) return;
    uint8_t head[8];
    tiff->SetPosition(0);
    tiff->ReadBuffer(head, 8);
    const TTifByteOrder order = head[0] == 'M' ? tboMotorola : tboIntel;
    const int64_t first = order == tboMotorola ? (head[4] << 24) | (head[5] << 16) | (head[6] << 8) | head[7]
                                               : (head[7] << 24) | (head[6] << 16) | (head[5] << 8) | head[4];
    std::set<int64_t> seen;
    TTifIFD* base = nullptr;
    uint32_t next = static_cast<uint32_t>(first);
    for (int i = 0; i < 8 && next && seen.insert(next).second; ++i) {
        TTifIFD* ifd = ReadDirectory(walk, "Base", tiff, order, next, &next);
        if (!ifd) break;
        if (!base) base = ifd;
    }
    TTifIFD* exif = ReadDirectory(walk, "Exif", tiff, order, Offset(base, 34665));
    ReadDirectory(walk, "Gps", tiff, order, Offset(base, 34853));
    ReadDirectory(walk, "InterExif", tiff, order, Offset(exif, 40965));
    if (exif)
        if (TTifTag* note = exif->FindTag(37500))
            if (TTifIFD* maker = ReadDirectory(walk, "MakerNotes", tiff, order, note->ValueOffset()))
                maker->SetIFDByteOrder(order);
}

inline void ReadExif(TJpegWalk& walk, TJpgMarker* app1) {
    TDataMemoryStream* data = app1->Data();
    if (data->Size() < 14) return;
    auto tiff = MakeOwned<TMemoryStream>();
    data->SetPosition(6);
    tiff->CopyFrom(data, data->Size() - 6);
    ReadTiff(walk, tiff.get());
}

// Turns every tag into its display text.
inline void ReadTexts(TJpegWalk& walk) {
    for (const auto& ifd : walk.Directories)
        for (int i = 0; i < ifd->Tags()->Count(); ++i) {
            ++walk.Tags;
            walk.TextBytes += ifd->Tags()->Items(i)->TagValue().size();
        }
}

} // namespace detail

inline TJpegWalk WalkJpeg(const void* bytes, size_t size) {
    TJpegWalk walk;
    auto stream = MakeOwned<TMemoryStream>();
    if (size) stream->WriteBuffer(bytes, static_cast<int64_t>(size));
    const auto* start = static_cast<const uint8_t*>(bytes);
    if (size < 4 || start[0] != 0xFF || start[1] != 0xD8) return walk;
    stream->SetPosition(2);
    walk.Markers->ParseFromStream(stream.get());
    if (TJpgMarker* app1 = walk.Markers->FindMarker(jaExifApp)) detail::ReadExif(walk, app1);
    if (TJpgMarker* app13 = walk.Markers->FindMarker(jaIptcApp)) {
        app13->Data()->SetPosition(14);
        walk.Resources->ParseFromStream(app13->Data(), tboMotorola);
        if (TIPTCResource* record = walk.Resources->FindResource(1028)) {
            auto iptc = MakeOwned<TTifIFD>();
            iptc->SetName("IPTC");
            record->ParseToIFD(iptc.get(), tboMotorola);
            walk.Directories.push_back(std::move(iptc));
        }
    }
    detail::ReadTexts(walk);
    return walk;
}

// The same for a TIFF structure on its own (a TIFF file, or the body of an EXIF block).
inline TJpegWalk WalkTiff(const void* bytes, size_t size) {
    TJpegWalk walk;
    auto stream = MakeOwned<TMemoryStream>();
    if (size) stream->WriteBuffer(bytes, static_cast<int64_t>(size));
    detail::ReadTiff(walk, stream.get());
    detail::ReadTexts(walk);
    return walk;
}

} // namespace zf::metatest

#include <fstream>

namespace zf::metatest {

// A little Canon-style maker note (a plain little-endian directory, values held in the entries) written to
// fileName, for exiftool to embed.
inline void WriteCanonMakerNote(const std::string& fileName) {
    const uint8_t note[] = {
        4, 0,                                                  // four entries
        0x06, 0x00, 2, 0, 4, 0, 0, 0, 'E', 'O', 'S', 0,        // ImageType
        0x08, 0x00, 4, 0, 1, 0, 0, 0, 0x39, 0x30, 0, 0,        // ImageNumber 12345
        0x10, 0x00, 4, 0, 1, 0, 0, 0, 0x18, 0x02, 0, 0x80,     // CanonModelID
        0x1C, 0x00, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0,              // DateStampMode
        0, 0, 0, 0};
    std::ofstream(fileName, std::ios::binary).write(reinterpret_cast<const char*>(note), sizeof note);
}

// The shell commands that make dir/camera.jpg: a picture by cjpeg with a thumbnail, full EXIF and GPS, a
// maker note, XMP, IPTC keywords and a colour profile by exiftool. WriteCanonMakerNote(dir + "/note.bin")
// must have run first.
inline std::string CameraJpegCommands(const std::string& dir) {
    const std::string jpg = dir + "/camera.jpg";
    return "convert -size 64x48 gradient:red-blue " + dir + "/in.ppm && cjpeg -quality 85 " + dir +
           "/in.ppm > " + jpg + " && convert -size 16x12 xc:gray " + dir + "/thumb.ppm && cjpeg " + dir +
           "/thumb.ppm > " + dir +
           "/thumb.jpg && exiftool -q -overwrite_original -ExifByteOrder=II -Make=Canon '-Model=Canon EOS 5D' "
           "-Orientation#=6 -XResolution=72 -YResolution=72 -ResolutionUnit=inches -Software=Firmware "
           "'-ModifyDate=2013:05:01 12:00:00' -Artist=Someone -Copyright=Someone -ExposureTime=1/250 "
           "-FNumber=2.8 -ExposureProgram#=3 -ISO=400 '-DateTimeOriginal=2013:05:01 12:00:00' "
           "'-CreateDate=2013:05:01 12:00:00' -ShutterSpeedValue=1/250 -ApertureValue=2.8 "
           "-ExposureCompensation=-0.67 -MaxApertureValue=2.8 -MeteringMode#=5 -Flash#=16 -FocalLength=50 "
           "-UserComment=hello -SubSecTimeOriginal=42 -ColorSpace#=1 -ExifImageWidth=64 -ExifImageHeight=48 "
           "-FocalPlaneXResolution=3888 -FocalPlaneResolutionUnit=inches -ExposureMode#=0 -WhiteBalance#=0 "
           "-SceneCaptureType#=0 '-LensModel=EF50mm f/1.8' '-LensInfo=50 50 1.8 1.8' -SerialNumber=123 "
           "-GPSVersionID=2.2.0.0 -GPSLatitude=49.5125 -GPSLatitudeRef=N -GPSLongitude=8.4 -GPSLongitudeRef=E "
           "-GPSAltitude=100 -GPSTimeStamp=07:05:09 -GPSDateStamp=2013:05:01 -InteropIndex=R98 "
           "'-MakerNoteCanon<=" + dir + "/note.bin' '-ThumbnailImage<=" + dir + "/thumb.jpg' "
           "-XMP-dc:Title=T -XMP-dc:Subject=sun -XMP-dc:Creator=Someone -XMP-xmp:Rating=3 -Keywords=sun "
           "-Keywords=sea -City=Heidelberg -Caption-Abstract=Caption "
           "'-ICC_Profile<=/usr/share/color/icc/colord/sRGB.icc' " + jpg;
}

// Makes count copies of the camera JPEG as folder/files/f0000.jpg ... each with its file name as Artist;
// answers their paths in order (empty when a tool failed).
inline std::vector<std::string> MakeCameraJpegFiles(const std::string& folder, int count) {
    WriteCanonMakerNote(folder + "/note.bin");
    if (std::system((CameraJpegCommands(folder) + " >/dev/null 2>&1").c_str()) != 0) return {};
    std::filesystem::create_directories(folder + "/files");
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/files/f%04d.jpg", i);
        std::filesystem::copy_file(folder + "/camera.jpg", folder + name);
        files.push_back(folder + name);
    }
    std::system(("exiftool -q -overwrite_original '-Artist<${filename}' '-ImageUniqueID<${filename}' " + folder +
                 "/files >/dev/null 2>&1")
                    .c_str());
    return files;
}

} // namespace zf::metatest
