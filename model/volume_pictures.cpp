/*
 * Paints seven small bitmaps in code and hands out pointers to them by resource name or by volume
 * type. VolumeIconOf turns a type into a name and asks VolumePicture, which finds the name's index
 * in kNames and takes the bitmap at that index from Pictures. The first name that matches draws
 * the whole set; later calls only look it up.
 */
#include "model/volume_pictures.h"

#include <array>
#include <cmath>
#include <mutex>

#include "imaging/bitmap32.h"

namespace zf {

namespace {

constexpr int kSize = 32;
constexpr TvxColor kClear = 0x00000000;
constexpr TvxColor kOutline = 0xFF404850;

// The position of a name here is also the index of its bitmap in Pictures. A name added without a
// branch in Draw gets the fallback picture.
constexpr std::array<const char*, 7> kNames = {"volDiskImage", "volFireWire", "volHD", "volRemovable",
                                                "volUSB",       "volOptical",  "volUnknown"};

void Box(TvxBitmap32& picture, int left, int top, int right, int bottom, TvxColor fill) {
    picture.ClearRect(TvxRect{float(left), float(top), float(right), float(bottom)}, kOutline);
    picture.ClearRect(TvxRect{float(left + 1), float(top + 1), float(right - 1), float(bottom - 1)}, fill);
}

// A ring between the radii inner and outer around the middle, filled with fill.
void Ring(TvxBitmap32& picture, float inner, float outer, TvxColor fill) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measured from the pixel's centre, so columns 15 and 16 lie at -0.5 and 0.5 and the
            // ring comes out symmetric.
            const float distance = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
            if (distance <= outer && distance >= inner)
                picture.SetPixels(x, y, distance > outer - 1.0f || distance < inner + 1.0f ? kOutline : fill);
        }
}

// Each type its own shape and colour: a drive box, a card, a plug, a disc.
void Draw(const std::string& name, TvxBitmap32& picture) {
    picture.SetSize(kSize, kSize);
    picture.Clear(kClear);
    if (name == "volHD") {
        Box(picture, 3, 9, 29, 23, 0xFFA8B0B8);
        picture.ClearRect(TvxRect{23, 17, 26, 20}, 0xFF30C040);
    } else if (name == "volFireWire") {
        Box(picture, 3, 9, 29, 23, 0xFFA8B0B8);
        picture.ClearRect(TvxRect{4, 14, 28, 18}, 0xFFF0C020);
    } else if (name == "volDiskImage") {
        Box(picture, 3, 9, 29, 23, 0xFFC8B8E0);
        picture.ClearRect(TvxRect{7, 13, 25, 19}, 0xFF7050A0);
    } else if (name == "volRemovable") {
        Box(picture, 8, 3, 24, 29, 0xFFF08030);
        // Cuts the corner off, frame included, so it has to follow Box, which would paint over it.
        picture.ClearRect(TvxRect{18, 3, 24, 9}, kClear);
        picture.ClearRect(TvxRect{11, 5, 17, 10}, 0xFFF8E8C0);
    } else if (name == "volUSB") {
        Box(picture, 10, 12, 22, 29, 0xFF3070D0);
        // Starts above the body and ends at 13 where the body begins at 12: the two frames share
        // one row instead of doubling.
        Box(picture, 12, 3, 20, 13, 0xFFD0D8E0);
        picture.ClearRect(TvxRect{14, 6, 16, 8}, kOutline);
        picture.ClearRect(TvxRect{17, 6, 19, 8}, kOutline);
    } else if (name == "volOptical") {
        Ring(picture, 3.0f, 14.0f, 0xFFD8E0F0);
    } else {
        Box(picture, 3, 9, 29, 23, 0xFFE0E0E0);
        picture.ClearRect(TvxRect{14, 12, 18, 17}, kOutline);
        picture.ClearRect(TvxRect{14, 18, 18, 20}, kOutline);
    }
}

std::array<Owned<TvxBitmap32>, kNames.size()>& Pictures() {
    static std::array<Owned<TvxBitmap32>, kNames.size()> pictures;
    static std::once_flag drawn;
    // Threads that arrive during the first drawing wait here until all the pictures are done.
    // Should the drawing throw, the flag stays unset and the next call draws again.
    std::call_once(drawn, [] {
        for (size_t i = 0; i < kNames.size(); ++i) {
            pictures[i] = MakeOwned<TvxBitmap32>();
            Draw(kNames[i], *pictures[i]);
        }
    });
    return pictures;
}

} // namespace

const TvxBitmap32* VolumePicture(const std::string& resourceName) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (resourceName == kNames[i]) return Pictures()[i].get();
    // An unknown name ends here without having drawn anything.
    return nullptr;
}

const TvxBitmap32* VolumeIconOf(TVolumeType type) {
    switch (type) {
    case volDiskImage:
        return VolumePicture("volDiskImage");
    case volHardDisk:
        return VolumePicture("volHD");
    case volFireWire:
        return VolumePicture("volFireWire");
    case volRemovable:
        return VolumePicture("volRemovable");
    case volUSB:
        return VolumePicture("volUSB");
    case volOptical:
        return VolumePicture("volOptical");
    default:
        return VolumePicture("volUnknown");
    }
}

} // namespace zf
