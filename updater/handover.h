#pragma once
// The hand-over file the program's update checker writes for the update hand-over program (an element-tree
// XML file): the program to wait for, the package, the name and version shown, and the package's SHA-256
// digest. Names are matched without regard to case; the first child of a name counts; a missing one reads
// as the empty text.

#include <string>
#include <vector>

namespace zf {

class TcvElement;

// The path after the last "-c" that has an argument after it (arguments[0] is the program); "" without.
std::string HandOverFileArgument(const std::vector<std::string>& arguments);

class TUpdriftHandOver {
public:
    TUpdriftHandOver();
    ~TUpdriftHandOver();
    TUpdriftHandOver(const TUpdriftHandOver&) = delete;
    TUpdriftHandOver& operator=(const TUpdriftHandOver&) = delete;

    // Reads fileName when it is a regular file of this user that neither its group nor others may write;
    // false (the values empty, error saying why) for any other file, one that cannot be read or one that is
    // no element-tree XML.
    bool Load(const std::string& fileName, std::string& error);

    std::string Value(const std::string& name) const;
    std::string Process() const { return Value("Process"); }
    std::string UpdateFile() const { return Value("UpdateFile"); }
    // Process when AppName is empty.
    std::string AppName() const;
    std::string AppVersion() const { return Value("AppVersion"); }
    std::string Digest() const { return Value("SHA256"); }

    // Process and UpdateFile not blank, and UpdateFile as it stands names an existing file (not a folder).
    bool Valid() const;

private:
    TcvElement* FElement;
};

} // namespace zf
