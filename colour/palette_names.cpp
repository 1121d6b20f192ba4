// The colour-name look-up of a palette item.
#include "colour/palettes.h"

#include "framework/element_tree.h"
#include "helpers/processes.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"
#include "transfer/net/http_client.h"

namespace zf {

// Has no closing slash, because the request path appended to it starts with one.
std::string ColorNameServiceAddress = "https://www.colourlovers.com";
std::function<void(const std::string& Text)> ColorNameNotice;

bool TCVPaletteItem::LookUpColorName() {
    if (!InternetConnected()) {
        if (ColorNameNotice) ColorNameNotice("'No active internet connection detected.");
        return false;
    }
    auto http = MakeOwned<TcvHTTPSend>();
    auto tree = MakeOwned<TcvElement>();
    std::string answer;
    http->Get(ColorNameServiceAddress + "/api/color/" + HTMLString(), answer);
    const std::string trimmed = Trim(answer);
    // An empty answer or a bare XML declaration holds no colour, so parsing is skipped.
    if (trimmed.empty() || trimmed == R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") return false;
    try {
        tree->LoadFromXML(answer);
    } catch (const EXMLReadError&) {
        return false;
    }
    TcvElement* color = tree->Elements()->FindNamed("color");
    if (!color) return false;
    for (int i = 0; i < color->Count(); ++i) {
        TcvElement* child = color->Elements()->Items(i);
        if (child->Name() == "userName")
            SetCopyright(VarToStr(child->Value()));
        else if (child->Name() == "title")
            SetItemName(VarToStr(child->Value()));
    }
    return true;
}

} // namespace zf
