#pragma once
// Recipes the tests share, and a text of a recipe's steps to compare whole recipes by.

#include <charconv>
#include <string>

#include "effects/recipes/recipe.h"
#include "rtl/variant.h"

namespace zf::recipetest {

// A number in one form ("+0", "0" and 0.0 alike), as packets may sign their numbers; other text as it is.
inline std::string ValueText(const Variant& value) {
    std::string text = VarToStr(value);
    const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    double number = 0;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return text;
    char out[32];
    auto done = std::to_chars(out, out + sizeof out, number);
    return std::string(out, done.ptr);
}

// Every step's attributes, Enabled and children (nested ones in braces), values as text.
inline std::string DescribeElement(TcvElement* e) {
    std::string out = e->Name() + "=" + ValueText(e->Value());
    if (e->Count() > 0) {
        out += "{";
        for (int i = 0; i < e->Count(); ++i)
            out += (i ? "," : "") + DescribeElement(e->Elements()->Items(i));
        out += "}";
    }
    return out;
}

inline std::string Describe(TRecipe* recipe) {
    std::string out;
    for (int i = 0; i < recipe->Count(); ++i) {
        TRecipeItem* step = recipe->Items(i);
        out += VarToStr(step->GetAttr("Name")) + "|" + VarToStr(step->GetAttr("FriendlyName")) + "|" +
               (step->Enabled() ? "on" : "off") + "|";
        for (int c = 0; c < step->Count(); ++c)
            out += (c ? "," : "") + DescribeElement(step->Elements()->Items(c));
        out += "\n";
    }
    return out;
}

inline TRecipeItem* AddStep(TRecipe* recipe, const std::string& name, const std::string& friendly = "") {
    TRecipeItem* step = recipe->Add();
    step->SetAttr("Name", Variant(name));
    if (!friendly.empty()) step->SetAttr("FriendlyName", Variant(friendly));
    return step;
}

// Three steps: plain numbers with an ampersand in the display name, a disabled curve with nested points,
// and a crop.
inline Owned<TRecipe> SampleRecipe() {
    auto recipe = MakeOwned<TRecipe>();
    TRecipeItem* light = AddStep(recipe.get(), "Luminance", "Light & Shade");
    light->SetProp("Opacity", Variant(int32_t(255)));
    light->SetProp("Brightness", Variant(12.5));
    light->SetProp("Contrast", Variant(-20.0));
    TRecipeItem* tones = AddStep(recipe.get(), "ToneCurve", "TONES");
    tones->SetEnabled(false);
    tones->SetProp("Temperature", Variant(0.0));
    TcvElement* channel = tones->AddProp("ChannelRGB", Variant(int32_t(0)));
    TcvElement* p1 = channel->AddProp("Point1", Variant());
    p1->SetProp("X", Variant(int32_t(0)));
    p1->SetProp("Y", Variant(int32_t(10)));
    TcvElement* p2 = channel->AddProp("Point2", Variant());
    p2->SetProp("X", Variant(int32_t(255)));
    p2->SetProp("Y", Variant(int32_t(240)));
    TRecipeItem* crop = AddStep(recipe.get(), "Crop", "CROP");
    crop->SetProp("Left", Variant(0.25));
    crop->SetProp("Top", Variant(0.125));
    return recipe;
}

} // namespace zf::recipetest
