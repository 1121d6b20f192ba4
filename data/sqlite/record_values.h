#pragma once
// The values of one buffered record in one block: a count, a 16-byte slot per value and the bytes of the
// texts after them. A million rows of six columns took six 64-byte variants and a heap string per longer
// text each; here a row is one small block. Values come out as variants equal to those that went in (type,
// value and text bytes); a variant holding an array is kept whole beside the block.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/variant.h"

namespace zf {

class TRecordValues {
public:
    TRecordValues() noexcept = default;
    TRecordValues(const TRecordValues& other);
    TRecordValues(TRecordValues&& other) noexcept : FBlock(other.FBlock) { other.FBlock = nullptr; }
    TRecordValues& operator=(const TRecordValues& other);
    TRecordValues& operator=(TRecordValues&& other) noexcept;
    ~TRecordValues() { Release(); }

    std::size_t size() const { return FBlock ? FBlock->Count : 0; }
    bool empty() const { return size() == 0; }
    // The value at index; at() raises std::out_of_range past the end, as a vector's does.
    Variant operator[](std::size_t index) const;
    Variant at(std::size_t index) const;
    // Raises std::out_of_range past the end.
    void Set(std::size_t index, const Variant& value);
    void clear() { Release(); }
    // count copies of value.
    void assign(std::size_t count, const Variant& value);
    // Cut to count values or padded with Null.
    void resize(std::size_t count);

    // Without making a variant: the type, and the bytes of a text value (empty for other values). Inline:
    // packets and fills ask for every value of every row.
    TVarType Type(std::size_t index) const { return SlotAt(index).Type; }
    // Whether the type of every value passes test, looked at in one pass over the slots.
    template <class TTest>
    bool EveryType(TTest test) const {
        const std::size_t count = size();
        for (std::size_t i = 0; i < count; ++i)
            if (!test(FBlock->Slots()[i].Type)) return false;
        return true;
    }
    std::string_view Text(std::size_t index) const {
        const TSlot& slot = SlotAt(index);
        if (slot.Kind == skText) return {FBlock->Bytes() + slot.Payload, slot.Length};
        return slot.Kind == skKept ? KeptText(slot) : std::string_view();
    }
    // The value word of a number, date or boolean (a variant's 64 bits); false for texts and arrays.
    bool Word(std::size_t index, uint64_t& word) const {
        const TSlot& slot = SlotAt(index);
        if (slot.Kind != skScalar) return false;
        word = slot.Payload;
        return true;
    }

    // Type, Text and the Word of a scalar (0 for others) in one look, for readers that take all three; in
    // line in each, as they read every cell of every row.
    struct TView {
        TVarType Type;
        std::string_view Text;
        uint64_t Word;
    };
    [[gnu::always_inline]] TView View(std::size_t index) const {
        const TSlot& slot = SlotAt(index);
        if (slot.Kind == skScalar) return {slot.Type, {}, slot.Payload};
        return {slot.Type, slot.Kind == skText ? std::string_view(FBlock->Bytes() + slot.Payload, slot.Length) : KeptText(slot), 0};
    }

private:
    friend class TRecordBuilder;
    struct TSlot {
        uint16_t Type;
        uint8_t Kind; // TSlotKind
        uint8_t Spare;
        uint32_t Length; // text bytes
        uint64_t Payload; // the value word; the text's offset in the block; the kept variant
    };
    struct TBlock {
        uint32_t Count;
        uint32_t Size; // bytes of the block
        TSlot* Slots() { return reinterpret_cast<TSlot*>(this + 1); }
        const TSlot* Slots() const { return reinterpret_cast<const TSlot*>(this + 1); }
        const char* Bytes() const { return reinterpret_cast<const char*>(this); }
    };
    static_assert(sizeof(TSlot) == 16 && sizeof(TBlock) == 8);
    enum TSlotKind : uint8_t { skScalar, skText, skKept };

    // Raises std::out_of_range past the end.
    const TSlot& SlotAt(std::size_t index) const {
        if (index >= size()) OutOfRange();
        return FBlock->Slots()[index];
    }
    [[noreturn]] static void OutOfRange();
    static std::string_view KeptText(const TSlot& slot);

    static TBlock* Allocate(std::size_t size);
    static void Free(TBlock* block);
    // A deep copy (kept variants copied too).
    static TBlock* Clone(const TBlock* block);
    void Release();
    Variant ValueAt(std::size_t index) const;

    TBlock* FBlock = nullptr;
};

// Builds record values one value after another; reused across rows, it keeps its buffers.
class TRecordBuilder {
public:
    void Add(const Variant& value);
    void AddNull() { Push({varNull, TRecordValues::skScalar, 0, 0, 0}); }
    // varString text.
    void AddText(std::string_view text);
    // A variant that holds no text and no array (numbers, dates, booleans).
    void AddScalar(TVarType type, uint64_t payload) { Push({type, TRecordValues::skScalar, 0, 0, payload}); }
    // As Add of the variant of that value, without the variant.
    void AddInt32(int32_t value) { AddScalar(varInteger, static_cast<uint64_t>(static_cast<int64_t>(value))); }
    void AddInt64(int64_t value) { AddScalar(varInt64, static_cast<uint64_t>(value)); }
    void AddDouble(double value, TVarType type = varDouble) { AddScalar(type, std::bit_cast<uint64_t>(value)); }
    std::size_t Count() const { return FCount; }
    // The values added so far; the builder starts empty again.
    TRecordValues Finish();
    void Reset();
    ~TRecordBuilder() { Reset(); }

private:
    // Value index of values, as it stands.
    void AddFrom(const TRecordValues& values, std::size_t index);
    friend class TRecordValues;
    // Inline: rows add their values by the million, and the slots are reused from row to row.
    [[gnu::always_inline]] void Push(const TRecordValues::TSlot& slot) {
        if (FCount == FSlots.size()) Grow();
        FSlots[FCount++] = slot;
    }
    void Grow();

    // The first FCount are this record's; the vector only grows.
    std::vector<TRecordValues::TSlot> FSlots;
    std::size_t FCount = 0;
    std::string FText;
    std::vector<Variant*> FKept;
};

} // namespace zf
