#pragma once
// The program's file operations as the desktop performs them: copy, move, rename and delete of files and
// folders through GIO, deletes going to the freedesktop Trash on request. An operation that is not silent
// shows its progress (on the main thread), asks before it replaces or deletes, and reports its errors;
// a silent one asks nothing and shows nothing. Every routine with a result answers whether the whole
// operation succeeded (a cancelled or refused one failed) and raises nothing.
//
// Copy and move follow the desktop's rules: a target that is an existing folder receives the source inside
// it; a list goes into its target folder, which is made when missing. A read-only file (no write bit in its
// mode) is never replaced, not even silently; a file a copy replaces keeps its mode. Symbolic links inside a
// copied folder are copied as links, never followed.
//
// A source whose last part holds "*" or "?" and names no entry stands for the entries of its folder that
// match it (a rename excepted); the matches of a single source go into the target as into a folder. The
// folder copy and move take only the files a wildcard matches; no match fails.

#include <string>

namespace zf {

class TStrings;

// Interactive: asks first, shows progress and errors. ToRecycleBin: into the Trash; where the Trash cannot
// take the file the user is asked before it is deleted for good.
bool cvDeleteFile(const std::string& FileName, bool Interactive, bool ToRecycleBin);
bool cvDeleteFiles(TStrings* Files, bool Interactive, bool ToRecycleBin);
// False, doing nothing, when Source and Target are the same name ignoring case.
bool cvMoveFile(const std::string& Source, const std::string& Target, bool Silent);
bool cvMoveFiles(TStrings* Files, const std::string& TargetFolder, bool Silent);
// The copies never stay read-only.
bool cvCopyFile(const std::string& Source, const std::string& Target, bool Silent);
bool cvCopyFiles(TStrings* Files, const std::string& TargetFolder, bool Silent);
// The same name: true at once. Never replaces an existing file, in this or another folder. Into another
// folder on another file system the file is copied and the old one deleted for good (never into the Trash);
// a name that differs only in case is a real rename.
bool cvRenameFile(const std::string& OldName, const std::string& NewName, bool Silent);
// Names are taken without a trailing delimiter; true at once when they are equal, false when OldFolder does
// not exist. A name that differs only in case is a real rename.
bool cvRenameFolder(const std::string& OldFolder, const std::string& NewFolder);
bool cvCopyFolder(const std::string& SourceFolder, const std::string& TargetFolder);
bool cvMoveFolder(const std::string& SourceFolder, const std::string& TargetFolder);
// Asks nothing; Silent shows no progress either.
bool cvDeleteFolder(const std::string& Folder, bool ToRecycleBin, bool Silent);

// The desktop's recent documents (GtkRecentManager, handed to the main thread).
void cvAddToDocMenu(const std::string& FileName);
// The desktop watches its folders itself: these tell it nothing.
void cvNotifyCreateFile(const std::string& FileName);
void cvNotifyUpdateFile(const std::string& FileName);

// How long (ms) an operation runs before its progress window appears.
extern int FileOperationProgressDelayMs;

} // namespace zf
