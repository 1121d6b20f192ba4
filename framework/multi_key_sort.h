#pragma once
// TXOMQuickSort: puts the objects of a framework list in order, by the values of named published
// properties (one text key per object, compared ignoring case unless asked) or by a comparison routine.

#include <string>
#include <vector>

#include "framework/xom_class.h"

namespace zf {

class TXOMQuickSort : public TObject {
    ZF_CLASS(TXOMQuickSort, TObject)
public:
    // Ascending.
    virtual void SortIntegers(std::vector<int>& values);
    // By the named properties of the list's first object's class; names without a definition are skipped.
    virtual void Sort(TXOMClass* list, const std::vector<std::string>& propNames, TXOMSortDirection direction,
                      TXOMSortOptions options);
    // A quick sort with compare; options are not used.
    virtual void SortWith(TXOMClass* list, const TXOMSortCompare& compare, TXOMSortDirection direction,
                          TXOMSortOptions options);

    // The key part of one number: it sorts as text in numeric order for values from -499999999 up.
    static std::string NumberKey(double value);

private:
    void QuickSort(TXOMClass* list, int low, int high, const TXOMSortCompare& compare, TXOMSortDirection direction);
};

} // namespace zf
