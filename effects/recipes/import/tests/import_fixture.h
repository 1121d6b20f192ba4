#pragma once
// What the importer tests share: the recipe an import made, read back as the editing steps a batch builds
// from it (so that each test sees what a user's picture would get), and the points of a curve as text.

#include <gtest/gtest.h>

#include <string>

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/recipes/recipe.h"
#include "imaging/adjust/tone_curve.h"

namespace zf::importtest {

// The steps a batch builds from recipe; the batch owns them.
inline TEffectObjects* Steps(TBatchEffectProcessor* batch, TRecipe* recipe) {
    batch->LoadFromRecipe(recipe);
    return batch->Effects();
}

inline std::string Kinds(TEffectObjects* steps) {
    std::string out;
    for (int i = 0; i < steps->Count(); ++i) out += (i ? "," : "") + std::to_string(int(steps->Items(i)->Effect()));
    return out;
}

inline std::string KindList(std::initializer_list<TEffect> kinds) {
    std::string out;
    for (TEffect k : kinds) out += (out.empty() ? "" : ",") + std::to_string(int(k));
    return out;
}

// "(x,y)" for each point in order.
inline std::string Points(TToneCurve* curve) {
    std::string out;
    for (int i = 0; i < curve->Points()->Count(); ++i)
        out += "(" + std::to_string(curve->Points()->Items(i)->X()) + "," +
               std::to_string(curve->Points()->Items(i)->Y()) + ")";
    return out;
}

} // namespace zf::importtest
