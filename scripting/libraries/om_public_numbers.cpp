// OMPublic's number, bit, size-text, hash, Base64 and stream routines.
#include <cstdint>

#include "helpers/base64.h"
#include "helpers/bit_routines.h"
#include "helpers/files/hashes_digests.h"
#include "helpers/files/hashes_files.h"
#include "helpers/hashes.h"
#include "helpers/number_ranges.h"
#include "helpers/stream_search.h"
#include "rtl/streams.h"
#include "scripting/libraries/om_public_library.h"

namespace zf::om_public {

namespace {

TStream* StreamArg(VM& vm, int i) {
    return Obj<TStream>(vm, i);
}

// Positions travel back to the script in 32 bits, as the script's integers hold them.
Variant Low32(int64_t position) {
    return Variant(static_cast<int32_t>(static_cast<uint32_t>(position)));
}

} // namespace

void InitNumberRoutines(TatLibrary& lib) {
    Proc(lib, "Normalize", 3, [](VM& vm) {
        int32_t a = Int(vm, 0), b = Int(vm, 1);
        Normalize(a, b, static_cast<float>(Flt(vm, 2)));
        vm.WriteBackArg(0, Variant(a));
        vm.WriteBackArg(1, Variant(b));
    }).SetByRefArgs({0, 1});
    Fn(lib, "DecimalFrac", 1, [](VM& vm) { vm.SetResult(DecimalFrac(Flt(vm, 0))); });
    Fn(lib, "FracInteger", 2, [](VM& vm) { vm.SetResult(FracInteger(Flt(vm, 0), Int(vm, 1))); });
    Fn(lib, "RoundToPrecision", 2, [](VM& vm) { vm.SetResult(RoundToPrecision(Flt(vm, 0), Int(vm, 1))); });
    Fn(lib, "RoundPercent", 1, [](VM& vm) { vm.SetResult(RoundPercent(Flt(vm, 0))); });
    Fn(lib, "ConstrainInt", 3, [](VM& vm) { vm.SetResult(ConstrainInt(Int(vm, 0), Int(vm, 1), Int(vm, 2))); });
    Fn(lib, "CheckBit", 2, [](VM& vm) { vm.SetResult(CheckBit(Int(vm, 0), Int(vm, 1))); });
    Fn(lib, "IntToBinary", 1, [](VM& vm) { vm.SetResult(Variant(IntToBinary(Int(vm, 0)))); });
    Fn(lib, "WordToBinary", 1, [](VM& vm) { vm.SetResult(Variant(WordToBinary(Int(vm, 0)))); });
    Fn(lib, "ByteToBinary", 1, [](VM& vm) { vm.SetResult(Variant(ByteToBinary(Int(vm, 0)))); });
    Fn(lib, "WordToFloat16", 1, [](VM& vm) {
        vm.SetResult(static_cast<double>(WordToFloat16(static_cast<uint16_t>(Int(vm, 0)))));
    });
    Fn(lib, "FindJpegScale", 3, [](VM& vm) { vm.SetResult(FindJpegScale(Int(vm, 0), Int(vm, 1), Int(vm, 2))); });
    Fn(lib, "GetSizeString", 3, [](VM& vm) {
        vm.SetResult(Variant(GetSizeString(Int64Arg(vm, 0), vm.ArgValue(1).AsInteger(), Flag(vm, 2))));
    });
    // MurmurHash2 with the library's fixed seed, from 0 to 4294967295.
    Fn(lib, "HashCode", 1, [](VM& vm) { vm.SetResult(HashCode(Txt(vm, 0), 0x9747B28Cu)); });
    // One character a position rather than two hexadecimal digits.
    Fn(lib, "HashStringForStream", 4, [](VM& vm) {
        vm.SetResult(Variant(HashStringForStream(StreamArg(vm, 0), Int(vm, 1), false, Int(vm, 3), Int(vm, 2))));
    });
    Fn(lib, "HashStringForFile", 2, [](VM& vm) { vm.SetResult(Variant(HashStringForFile(Txt(vm, 0), Int(vm, 1)))); });
    Fn(lib, "QuickHashStringForFile", 1, [](VM& vm) { vm.SetResult(Variant(QuickHashStringForFile(Txt(vm, 0)))); });
    Fn(lib, "HashStr", 2, [](VM& vm) { vm.SetResult(Variant(HashStr(TxtOrEmpty(vm, 0), Int(vm, 1)))); });
    Fn(lib, "HashString", 2, [](VM& vm) { vm.SetResult(Variant(HashString(Txt(vm, 0), Int(vm, 1)))); });
    Fn(lib, "WideHashString", 2, [](VM& vm) { vm.SetResult(Variant(WideHashString(Txt(vm, 0), Int(vm, 1)))); });
    Fn(lib, "SHA256HashFromStream", 1, [](VM& vm) { vm.SetResult(Variant(SHA256HashFromStream(StreamArg(vm, 0)))); });
    Fn(lib, "SHA256Hash", 1, [](VM& vm) { vm.SetResult(Variant(SHA256Hash(TxtView(vm, 0)))); });
    Fn(lib, "ChecksumForStream", 1, [](VM& vm) { vm.SetResult(Variant(ChecksumForStream(StreamArg(vm, 0)))); });
    Fn(lib, "ChecksumForFile", 1, [](VM& vm) { vm.SetResult(Variant(ChecksumForFile(Txt(vm, 0)))); });
    Fn(lib, "Base64Encode", 1, [](VM& vm) { vm.SetResult(Variant(Base64Encode(TxtView(vm, 0)))); });
    Fn(lib, "Base64Decode", 1, [](VM& vm) { vm.SetResult(Variant(Base64Decode(TxtView(vm, 0)))); });
    Fn(lib, "Base64EncodeStream", 1, [](VM& vm) { vm.SetResult(Variant(Base64EncodeStream(StreamArg(vm, 0)))); });
    Fn(lib, "FindStringInStream", 7, [](VM& vm) {
        int64_t position = Int(vm, 2);
        bool found = FindStringInStream(StreamArg(vm, 0), Txt(vm, 1), position, Int(vm, 3), Flag(vm, 4), Int(vm, 5),
                                        Int(vm, 6));
        vm.SetResult(found);
        vm.WriteBackArg(2, Low32(position));
    }).SetByRefArgs({2});
    Fn(lib, "FindJpegInStream", 11, [](VM& vm) {
        // The picture class argument: no class of the program can be named by a script, so none is taken.
        if (vm.ArgValue(3).AsInt64() != 0) RaiseScriptError("FindJpegInStream: picture classes are not supported");
        int64_t start = Int(vm, 1), end = Int(vm, 2);
        bool found = FindJpegInStream(StreamArg(vm, 0), start, end, Txt(vm, 10), Int(vm, 9), Int(vm, 4), Int(vm, 5),
                                      Flag(vm, 6), Int(vm, 7), Int(vm, 8), nullptr);
        vm.SetResult(found);
        vm.WriteBackArg(1, Low32(start));
        vm.WriteBackArg(2, Low32(end));
    }).SetByRefArgs({1, 2});
    Fn(lib, "ReadLine", 1, [](VM& vm) {
        std::string line;
        ReadLine(StreamArg(vm, 0), line);
        vm.SetResult(Variant(std::move(line)));
    });
    Proc(lib, "WriteLine", 2, [](VM& vm) { WriteLine(StreamArg(vm, 0), Txt(vm, 1)); });
    Fn(lib, "SeekInFile", 2, [](VM& vm) { vm.SetResult(SeekInFile(StreamArg(vm, 0), Txt(vm, 1))); });
}

} // namespace zf::om_public
