/*
 * Makes random GUIDs and converts them to and from their 38-character braced text. CreateGUID
 * draws 16 bytes from a per-thread pool, which refills from the kernel when it runs out or when
 * the process has forked since the last fill, then sets the version and variant bits. Printing and
 * parsing share one fixed layout, so text from GUIDToString reads back as the same value.
 */
#include "rtl/guid.h"

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "rtl/exceptions.h"

namespace zf {

namespace {

// Children of a fork must not hand out the random bytes their parent already used.
std::atomic<uint64_t> gForkGeneration{0};

void FillRandom(uint8_t* target, size_t count) {
    size_t got = 0;
    while (got < count) {
        ssize_t n = getrandom(target + got, count - got, 0);
        if (n < 0) {
            // A signal may interrupt the call before any byte arrives; that is a retry, not a
            // failure.
            if (errno == EINTR) continue;
            throw EOSError("The system's random source failed");
        }
        // getrandom may return fewer bytes than asked, so the loop continues behind those already
        // received.
        got += static_cast<size_t>(n);
    }
}

// Identities are made by the hundred thousand when a model or a list loads: each thread reads the
// kernel's random source for many GUIDs at once, and each byte serves once.
struct TRandomPool {
    std::array<uint8_t, 4096> Bytes;
    // Starts as fully used, so the first Take fills the pool.
    size_t Used = 4096;
    uint64_t Generation = 0;

    // count must not exceed the pool's 4096 bytes. At 16 bytes a GUID, one fill serves 256 of
    // them.
    void Take(uint8_t* target, size_t count) {
        static const bool atFork = [] {
            pthread_atfork(nullptr, nullptr, [] { gForkGeneration.fetch_add(1); });
            return true;
        }();
        (void)atFork;
        uint64_t generation = gForkGeneration.load();
        // A forked child inherits the pool's contents, but its raised generation no longer
        // matches, so it discards them here.
        if (Used + count > Bytes.size() || Generation != generation) {
            FillRandom(Bytes.data(), Bytes.size());
            Used = 0;
            Generation = generation;
        }
        std::memcpy(target, Bytes.data() + Used, count);
        // Wipes the served bytes, so the pool keeps no copy of them.
        std::memset(Bytes.data() + Used, 0, count);
        Used += count;
    }
};

} // namespace

TGUID CreateGUID() {
    thread_local TRandomPool pool;
    std::array<uint8_t, 16> bytes;
    pool.Take(bytes.data(), bytes.size());
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    TGUID g;
    // D1 to D3 are assembled high byte first, which puts the version digit at the start of the
    // third text group.
    g.D1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    g.D2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    g.D3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (size_t i = 0; i < 8; ++i) g.D4[i] = bytes[8 + i];
    return g;
}

std::string GUIDToString(const TGUID& g) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} in upper-case hexadecimal.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(38, '-');
    size_t at = 0;
    auto put = [&](uint64_t value, int count) {
        for (int shift = (count - 1) * 4; shift >= 0; shift -= 4) text[at++] = digits[(value >> shift) & 0xF];
    };
    text[at++] = '{';
    put(g.D1, 8);
    // The string is prefilled with dashes, so stepping over a position leaves one there.
    ++at;
    put(g.D2, 4);
    ++at;
    put(g.D3, 4);
    ++at;
    put((uint64_t(g.D4[0]) << 8) | g.D4[1], 4);
    ++at;
    for (int i = 2; i < 8; ++i) put(g.D4[i], 2);
    text[at] = '}';
    return text;
}

bool TryStringToGUID(std::string_view text, TGUID& guid) {
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    auto hex = [&](size_t pos, size_t count, uint64_t& out) {
        out = 0;
        for (size_t i = pos; i < pos + count; ++i) {
            char ch = text[i];
            int v = ch >= '0' && ch <= '9' ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (v < 0) return false;
            out = out * 16 + static_cast<uint64_t>(v);
        }
        return true;
    };
    if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return false;
    uint64_t d1, d2, d3, d4a, d4b;
    // guid is assigned only after every group has parsed, so a rejected text leaves it unchanged.
    if (!hex(1, 8, d1) || !hex(10, 4, d2) || !hex(15, 4, d3) || !hex(20, 4, d4a) || !hex(25, 12, d4b)) return false;
    guid.D1 = static_cast<uint32_t>(d1);
    guid.D2 = static_cast<uint16_t>(d2);
    guid.D3 = static_cast<uint16_t>(d3);
    guid.D4[0] = static_cast<uint8_t>(d4a >> 8);
    guid.D4[1] = static_cast<uint8_t>(d4a);
    // The shift runs from 40 down to 0, storing the highest of the six bytes first.
    for (int i = 0; i < 6; ++i) guid.D4[2 + i] = static_cast<uint8_t>(d4b >> (8 * (5 - i)));
    return true;
}

TGUID StringToGUID(std::string_view text) {
    TGUID g;
    if (!TryStringToGUID(text, g)) throw EConvertError("\"" + std::string(text) + "\" is not a valid GUID value");
    return g;
}

} // namespace zf
