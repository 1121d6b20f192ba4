/*
 * Packs a row's values into one allocated block and makes variants from it on request.
 * TRecordBuilder gathers slots, text bytes and kept variants in reusable buffers; Finish lays out
 * the slots and texts as one block and gives it to a TRecordValues, which owns it along with the
 * kept variants. Set, assign and resize don't edit a block in place: they run the values through a
 * new builder and then replace the old block, so an exception while building leaves the record as
 * it was.
 */
#include "data/sqlite/record_values.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "rtl/small_blocks.h"
#include "rtl/variant_internal.h"

namespace zf {

namespace {

// Texts go into the block while it stays well inside its 32-bit size; larger ones are kept whole.
constexpr std::size_t InlineTextLimit = std::size_t{1} << 30;

} // namespace

// --- the block ---

TRecordValues::TBlock* TRecordValues::Allocate(std::size_t size) {
    // Free repeats this test on the recorded Size to pick the matching release call, so both
    // conditions must stay alike.
    void* memory = size <= TSmallBlocks::kLargest ? AllocateSmallBlock(size) : ::operator new(size);
    auto* block = static_cast<TBlock*>(memory);
    block->Size = static_cast<uint32_t>(size);
    return block;
}

void TRecordValues::Free(TBlock* block) {
    const TSlot* slots = block->Slots();
    for (uint32_t i = 0; i < block->Count; ++i)
        if (slots[i].Kind == skKept) delete reinterpret_cast<Variant*>(slots[i].Payload);
    // Read before the release, since the size is stored in the memory being given back.
    std::size_t size = block->Size;
    if (size <= TSmallBlocks::kLargest)
        FreeSmallBlock(block, size);
    else
        ::operator delete(block);
}

TRecordValues::TBlock* TRecordValues::Clone(const TBlock* block) {
    if (!block) return nullptr;
    TBlock* copy = Allocate(block->Size);
    // Text payloads are offsets from the block's start, so they hold in the copy unchanged; kept
    // payloads are pointers and still lead to the source's variants until the loop replaces them.
    std::memcpy(copy, block, block->Size);
    TSlot* slots = copy->Slots();
    for (uint32_t i = 0; i < copy->Count; ++i)
        if (slots[i].Kind == skKept) {
            try {
                slots[i].Payload = reinterpret_cast<uint64_t>(new Variant(*reinterpret_cast<Variant*>(slots[i].Payload)));
            } catch (...) {
                // Slots from i on still point at variants the source owns. They become plain Nulls
                // so that Free deletes only the copies already made.
                for (uint32_t j = i; j < copy->Count; ++j)
                    if (slots[j].Kind == skKept) slots[j] = TSlot{varNull, skScalar, 0, 0, 0};
                Free(copy);
                throw;
            }
        }
    return copy;
}

void TRecordValues::Release() {
    if (FBlock) Free(FBlock);
    FBlock = nullptr;
}

TRecordValues::TRecordValues(const TRecordValues& other) : FBlock(Clone(other.FBlock)) {}

TRecordValues& TRecordValues::operator=(const TRecordValues& other) {
    if (this != &other) {
        // Cloned before the old block is released, so a failed allocation leaves this record
        // intact.
        TBlock* copy = Clone(other.FBlock);
        Release();
        FBlock = copy;
    }
    return *this;
}

TRecordValues& TRecordValues::operator=(TRecordValues&& other) noexcept {
    if (this != &other) {
        Release();
        FBlock = other.FBlock;
        other.FBlock = nullptr;
    }
    return *this;
}

// --- reading ---

Variant TRecordValues::ValueAt(std::size_t index) const {
    // No range check here: the index must be below size(), and an empty record has no block to
    // read. at() checks first, operator[] leaves it to the caller.
    const TSlot& slot = FBlock->Slots()[index];
    // One variant, made where the caller wants it (a single return value): rows fill their objects by
    // the million.
    Variant value = slot.Kind == skKept ? Variant(*reinterpret_cast<const Variant*>(slot.Payload))
                                        : VariantAccess::OfType(slot.Type);
    if (slot.Kind == skText)
        VariantAccess::MutableStr(value).assign(FBlock->Bytes() + slot.Payload, slot.Length);
    else if (slot.Kind == skScalar)
        VariantAccess::SetInt(value, static_cast<int64_t>(slot.Payload));
    return value;
}

Variant TRecordValues::operator[](std::size_t index) const { return ValueAt(index); }

Variant TRecordValues::at(std::size_t index) const {
    if (index >= size()) throw std::out_of_range("record value index");
    return ValueAt(index);
}

void TRecordValues::OutOfRange() { throw std::out_of_range("record value index"); }

std::string_view TRecordValues::KeptText(const TSlot& slot) {
    return VariantAccess::Str(*reinterpret_cast<const Variant*>(slot.Payload));
}

// --- writing ---

void TRecordValues::Set(std::size_t index, const Variant& value) {
    if (index >= size()) throw std::out_of_range("record value index");
    // Texts lie packed behind the slots, so a value of another length would shift the rest; the
    // whole record is rebuilt instead.
    TRecordBuilder builder;
    for (std::size_t i = 0; i < size(); ++i)
        if (i == index)
            builder.Add(value);
        else
            builder.AddFrom(*this, i);
    *this = builder.Finish();
}

void TRecordValues::assign(std::size_t count, const Variant& value) {
    TRecordBuilder builder;
    for (std::size_t i = 0; i < count; ++i) builder.Add(value);
    *this = builder.Finish();
}

void TRecordValues::resize(std::size_t count) {
    if (count == size()) return;
    TRecordBuilder builder;
    for (std::size_t i = 0; i < count; ++i)
        if (i < size())
            builder.AddFrom(*this, i);
        else
            builder.AddNull();
    *this = builder.Finish();
}

// --- the builder ---

void TRecordBuilder::Grow() { FSlots.resize(std::max<std::size_t>(8, FSlots.size() * 2)); }

void TRecordBuilder::AddText(std::string_view text) {
    if (FText.size() + text.size() > InlineTextLimit) {
        Add(Variant(std::string(text)));
        return;
    }
    // The payload is the offset within FText for now; Finish turns it into an offset within the
    // block.
    Push({varString, TRecordValues::skText, 0, static_cast<uint32_t>(text.size()), FText.size()});
    FText.append(text);
}

void TRecordBuilder::Add(const Variant& value) {
    const std::string& text = VariantAccess::Str(value);
    uint64_t word = VariantAccess::UInt(value);
    // A slot has a single payload, so a variant with an array, or with both a text and a nonzero
    // word, is copied whole. So is a text that would take FText past the limit.
    if (VariantAccess::Array(value) || (!text.empty() && (word != 0 || FText.size() + text.size() > InlineTextLimit))) {
        // Room is reserved before the variant is made, so push_back can't throw and leak it; once
        // listed in FKept, Reset deletes it if a later step fails.
        FKept.reserve(FKept.size() + 1);
        auto* kept = new Variant(value);
        FKept.push_back(kept);
        Push({value.VType(), TRecordValues::skKept, 0, 0, reinterpret_cast<uint64_t>(kept)});
    } else if (!text.empty()) {
        Push({value.VType(), TRecordValues::skText, 0, static_cast<uint32_t>(text.size()), FText.size()});
        FText.append(text);
    } else {
        Push({value.VType(), TRecordValues::skScalar, 0, 0, word});
    }
}

void TRecordBuilder::AddFrom(const TRecordValues& values, std::size_t index) {
    const TRecordValues::TSlot& slot = values.FBlock->Slots()[index];
    // Text bytes are copied straight across with a new offset. Kept values, and texts that no
    // longer fit, go through Add, which makes this builder its own copy; a scalar slot refers to
    // nothing outside itself and is pushed as it is.
    if (slot.Kind == TRecordValues::skText && FText.size() + slot.Length <= InlineTextLimit) {
        Push({slot.Type, TRecordValues::skText, 0, slot.Length, FText.size()});
        FText.append(values.FBlock->Bytes() + slot.Payload, slot.Length);
    } else if (slot.Kind != TRecordValues::skScalar) {
        Add(values.ValueAt(index));
    } else {
        Push(slot);
    }
}

TRecordValues TRecordBuilder::Finish() {
    TRecordValues result;
    if (FCount == 0) {
        Reset();
        return result;
    }
    // Texts start after the header and the slots. With three values, two of them the texts "ab"
    // and "cde", head is 8 + 3 * 16 = 56; the text offsets 0 and 2 become 56 and 58, and the block
    // takes 61 bytes.
    std::size_t head = sizeof(TRecordValues::TBlock) + FCount * sizeof(TRecordValues::TSlot);
    TRecordValues::TBlock* block = TRecordValues::Allocate(head + FText.size());
    block->Count = static_cast<uint32_t>(FCount);
    TRecordValues::TSlot* slots = block->Slots();
    std::memcpy(static_cast<void*>(slots), FSlots.data(), FCount * sizeof(TRecordValues::TSlot));
    for (std::size_t i = 0; i < FCount; ++i)
        if (slots[i].Kind == TRecordValues::skText) slots[i].Payload += head;
    if (!FText.empty()) std::memcpy(reinterpret_cast<char*>(block) + head, FText.data(), FText.size());
    result.FBlock = block;
    // The kept variants belong to the block now.
    FKept.clear();
    // FSlots keeps its size, so the next row overwrites the old slots without growing the vector
    // again.
    FCount = 0;
    FText.clear();
    return result;
}

void TRecordBuilder::Reset() {
    // Only variants not yet handed to a block are still listed here, so nothing a finished record
    // owns is deleted.
    for (Variant* kept : FKept) delete kept;
    FKept.clear();
    FCount = 0;
    FText.clear();
}

} // namespace zf
