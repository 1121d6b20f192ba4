#pragma once
// TFileStream: a named file opened or created with the runtime's mode flags.
//
// Sharing on POSIX is an advisory flock() taken on open, seen only by others who also lock:
//   fmShareCompat, fmShareExclusive, fmShareDenyRead -> exclusive lock
//   fmShareDenyWrite, fmShareDenyNone                -> shared lock
// so, as in the runtime, a file held with fmCreate or the default share mode cannot be opened a second time
// until it is closed. Denying reads but not writes has no POSIX form; fmShareDenyRead takes the exclusive
// lock. Files are opened close-on-exec, so a started program inherits neither the file nor its lock.

#include <cstdint>
#include <string>

#include "rtl/streams.h"

namespace zf {

constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;
// Ours, with fmCreate: only a new file; a name already taken (by a file or a link) refuses the create.
constexpr uint16_t fmCreateNew = 0x0004;

// Takes the advisory lock that stands for the sharing bits of mode on an open descriptor. Returns 0, or the
// error (EWOULDBLOCK) when someone else's lock refuses the open; file systems without locks refuse nothing.
int LockFileForShareMode(int fd, uint16_t mode);

class TFileStream : public THandleStream {
    ZF_CLASS(TFileStream, THandleStream)
public:
    // Any fmCreate bit creates the file (or empties an existing one) for reading and writing, with
    // the given permission bits less the umask. Raises EFCreateError ('Unable to create file "x": reason')
    // or EFOpenError ('Unable to open file "x": reason'); a folder cannot be opened.
    TFileStream(const std::string& fileName, uint16_t mode, uint32_t rights = 0666);
    // Takes over a descriptor the caller opened for mode's access (closed also when this raises) and locks
    // it for mode's sharing, raising EFOpenError as the open by name does when someone else's lock refuses.
    TFileStream(int handle, const std::string& fileName, uint16_t mode);
    ~TFileStream() override;

    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
};

} // namespace zf
