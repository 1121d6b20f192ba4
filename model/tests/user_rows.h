#pragma once
// A catalog user row as the catalog's users table gives it, for tests that fill users from rows.

#include "data/sqlite/dbxom_buf_dataset.h"

namespace zf {

// One catalog user row; owner levels of -1 are stored as Null.
inline Owned<TBufDataSet> UserRow(const char* guid, const char* type, int catalog, int user, int image) {
    auto def = [](const char* name, TFieldType type, int size = 0) {
        TSQLiteFieldDef d;
        d.Name = name;
        d.DataType = type;
        d.Size = size;
        return d;
    };
    auto row = MakeOwned<TBufDataSet>(nullptr);
    row->FieldDefs() = {def("GUID", ftString, 40),         def("cvUserName", ftWideString, 40),
                        def("cvPassword", ftWideString, 40), def("FullUserName", ftWideString, 40),
                        def("cvUserType", ftString, 4),      def("CatalogOwner", ftInteger),
                        def("UserOwner", ftInteger),         def("ImageOwner", ftInteger)};
    row->CreateDataSet();
    row->Append();
    row->FieldByName("GUID")->SetAsString(guid);
    row->FieldByName("cvUserName")->SetAsString("ann");
    row->FieldByName("cvPassword")->SetAsString("5f4dcc3b5aa765d61d8327deb882cf99");
    row->FieldByName("FullUserName")->Clear();
    row->FieldByName("cvUserType")->SetAsString(type);
    const int levels[] = {catalog, user, image};
    const char* columns[] = {"CatalogOwner", "UserOwner", "ImageOwner"};
    for (int i = 0; i < 3; ++i) {
        if (levels[i] < 0)
            row->FieldByName(columns[i])->Clear();
        else
            row->FieldByName(columns[i])->SetAsInteger(levels[i]);
    }
    row->Post();
    row->MergeChangeLog();
    row->First();
    return row;
}

} // namespace zf
