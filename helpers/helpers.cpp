// The helper library's sources arrive file by file; this unit keeps the library non-empty until then.
