#include "framework/multi_key_sort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TXOMQuickSort)

namespace {

constexpr size_t KeyPartWidth = 255;

} // namespace

std::string TXOMQuickSort::NumberKey(double value) {
    double shifted = value + 499999999.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%019.9f", std::fabs(shifted));
    return std::string(1, shifted >= 0 ? '\t' : '\b') + buffer;
}

void TXOMQuickSort::SortIntegers(std::vector<int>& values) { std::sort(values.begin(), values.end()); }

void TXOMQuickSort::Sort(TXOMClass* list, const std::vector<std::string>& propNames, TXOMSortDirection direction,
                         TXOMSortOptions options) {
    if (!list || list->Count() == 0) return;
    // Copies of the definitions, so that the keys do not depend on the engine while the list is locked.
    auto props = MakeOwned<TOMProps>("tempprops");
    TXOMObject* first = list->Items(0);
    for (const std::string& name : propNames)
        if (TOMProp* p = first->Prop(name)) props->Add()->Assign(p);

    TXOMListLock lock(list);
    auto keys = MakeOwned<TStringList>();
    for (int i = 0; i < list->Count(); ++i) {
        TXOMObject* item = list->Items(i);
        std::string key;
        list->SortKeyText(item, propNames, key);
        if (key.empty()) {
            for (int k = 0; k < props->Count(); ++k) {
                TOMProp* p = props->Items(k);
                std::string part;
                switch (p->ClassicTypeKind()) {
                case 1: case 4: case 16: {
                    Variant v = p->GetValue(item, true);
                    part = NumberKey(VarIsNull(v) || VarIsEmpty(v) ? 0.0 : v.AsDouble());
                    break;
                }
                case 3:
                    if (p->DataType() == dtBoolean) {
                        Variant v = p->GetValue(item, false);
                        part = !VarIsNull(v) && !VarIsEmpty(v) && v.AsBoolean() ? "0" : "1";
                        break;
                    }
                    part = p->GetValueText(item);
                    break;
                default: part = p->GetValueText(item); break;
                }
                size_t length = Utf8Length(part);
                if (length < KeyPartWidth) part.append(KeyPartWidth - length, ' ');
                key += options.Contains(soCaseSensitive) ? part : AnsiUpperCase(part);
            }
        }
        keys->AddObject(key, item);
    }
    keys->Sort();
    int count = keys->Count();
    for (int w = 0; w < count; ++w) {
        int from = direction == stAscending ? w : count - 1 - w;
        static_cast<TXOMObject*>(keys->Objects(from))->SetIndex(w);
    }
}

void TXOMQuickSort::SortWith(TXOMClass* list, const TXOMSortCompare& compare, TXOMSortDirection direction,
                             TXOMSortOptions options) {
    (void)options;
    if (!list || list->Count() == 0 || !compare) return;
    TXOMListLock lock(list);
    QuickSort(list, 0, list->Count() - 1, compare, direction);
}

void TXOMQuickSort::QuickSort(TXOMClass* list, int low, int high, const TXOMSortCompare& compare,
                              TXOMSortDirection direction) {
    const int count = list->Count();
    int i = low;
    int j = high;
    TXOMObject* pivot = list->Items((low + high) / 2); // the object, which keeps its identity through exchanges
    do {
        if (direction == stAscending) {
            while (i <= high && i < count - 1 && compare(list->Items(i), pivot) < 0) ++i;
            while (j >= low && j >= 1 && compare(list->Items(j), pivot) > 0) --j;
        } else {
            while (i < count - 1 && compare(list->Items(i), pivot) > 0) ++i;
            while (j > 0 && compare(list->Items(j), pivot) < 0) --j;
        }
        if (j >= i) {
            list->Exchange(i, j);
            ++i;
            --j;
        }
    } while (j >= i);
    if (low < j) QuickSort(list, low, j, compare, direction);
    if (i < high) QuickSort(list, i, high, compare, direction);
}

} // namespace zf
