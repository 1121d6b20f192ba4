#pragma once
// Free and Destroy of what a way in hands to a script. A probe run learns what the way in hands in from the
// objects list its running scripter was bound with; each object then gets a statement per way of freeing it
// its bound class offers, run through the way in again: each must end in "Cannot free <class>: the program
// owns it" as the way in reports script errors, the script must stop there, and every object handed in must
// still live when the error is raised.
//
// The probe is a named object the program's hook offers every way in that asks it
// (ExecuteCustomScriptObjects); a way in that does not ask is offered it by its driver (Offer).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/script_objects/custom_scripting.h"
#include "rtl/object.h"

namespace zf {
class TStringList;
}

namespace zf::testing_scripting {

// One object a way in hands in, as the probe found it bound.
struct THandedIn {
    std::string Name;
    std::string ClassName;
    int64_t Handle = 0;
    std::vector<std::string> DestroyLike; // bound methods beyond Free and Destroy that free the object
    std::string FirstItemClass;           // a list's first item's class; empty when it has none
};

struct TWayIn {
    std::string Name;
    // The text the way in runs for these statements: a program by default; a handler script's text is the
    // statements themselves.
    std::function<std::string(const std::string& statements)> Text;
    // Runs the text through the program's real path and answers the script's error as the way in reports
    // it (empty when it reported none), after the program went on with what it handed in and the driver
    // checked that it did.
    std::function<std::string(const std::string& text)> Run;
    // Names the way in binds beside its objects list (a script item binds itself).
    std::vector<THandedIn> AlsoBound;
};

class TWayInContract {
public:
    TWayInContract();
    ~TWayInContract();
    TWayInContract(const TWayInContract&) = delete;
    TWayInContract& operator=(const TWayInContract&) = delete;

    // The probe's name in every objects list.
    static constexpr const char* kProbe = "WayInProbe";
    // For a way in that does not ask the program's hook: its driver puts the probe into its list.
    void Offer(TCustomScriptObjects* objects);
    // The probe run, then every case; prints what was covered.
    void Check(const TWayIn& way);
    // How often a script reached the probe since the last Check began.
    size_t ProbeCalls() {
        std::lock_guard<std::mutex> hold(FLock);
        return FMarks.size();
    }
    // A way in these tests cannot drive, printed with why.
    static void NotDriven(const std::string& way, const std::string& why);

private:
    void Seen(const std::string& mark);

    TStringList* FProbe;
    TCustomScriptHandler FOuterHandler;
    std::mutex FLock;
    std::vector<THandedIn> FAlsoBound;
    // What the last run's probe saw.
    std::vector<THandedIn> FFound;
    std::vector<std::string> FMarks;
    std::vector<std::string> FLost; // objects found dead when the refusal was raised
};

} // namespace zf::testing_scripting
