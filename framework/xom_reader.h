#pragma once
// A filer that only collects what an object defines for the component stream (its defined and binary
// properties), so element snapshots can store and restore them without a stream.

#include <string>
#include <vector>

#include "framework/filer.h"

namespace zf {

struct TXOMReaderItem {
    std::string Name;
    int Kind = 0; // 0 a defined property, 1 a defined binary property
    TReaderProc ReadData;
    TWriterProc WriteData;
    TStreamProc ReadBinary;
    TStreamProc WriteBinary;
};
using TXOMReaderItems = std::vector<TXOMReaderItem>;

class TXOMReader : public TFiler {
    ZF_CLASS(TXOMReader, TFiler)
public:
    // The filer wants a stream; this one is never read or written.
    TXOMReader();
    // Asks the object for its definitions: for storing only those with data, for restoring all (an empty
    // property of a fresh object must still take the stored bytes).
    void Collect(TPersistent* instance, bool forRestoring) {
        FAll = forRestoring;
        CallDefineProperties(instance, this);
    }
    const TXOMReaderItems& Items() const { return FItems; }

    void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                              const TStreamProc& writeData, bool hasData) override;

private:
    TXOMReaderItems FItems;
    bool FAll = false;
};

} // namespace zf
