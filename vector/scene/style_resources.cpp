/*
 * Keeps one tree of styles in step with its text and with the scenes that show it. A change of the
 * text runs through the list's change handler into ResourceChanged, which builds a new tree; the
 * binary form property brings one too, and both end in TakeRoot, which swaps the trees and tells
 * the scenes. FillStrings goes the other way, with FFilling raised so that the handler does not
 * parse text just written from the tree.
 */
#include "vector/scene/style_resources.h"

#include <algorithm>
#include <filesystem>

#include "framework/filer.h"
#include "helpers/app_folders.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/object.h"
#include "vector/scene/object_streaming.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_PUBLISHED(TvxResources) {
    c.Property("FileName", &TvxResources::FileName, &TvxResources::SetFileName);
    c.Property("Resource", &TvxResources::Resource, &TvxResources::SetResource);
}

TvxResources::TvxResources(TComponent* AOwner) : TComponent(AOwner) {
    FResource = Create<TStringList>();
    FResource->SetOnChange([this](TObject*) {
        if (!FFilling) ResourceChanged();
    });
}

TvxResources::~TvxResources() {
    // The scenes drop their reference to a style that goes.
    const std::vector<IvxScene*> scenes = FScenes;
    // Walks a copy, because SetStyle can come back through the StyleRemoveScene hook and erase
    // from FScenes during the loop.
    for (IvxScene* scene : scenes) scene->SetStyle(nullptr);
    if (FRoot) FRoot->Free();
    // The handler captures this and FRoot is already freed, so it is detached before the list
    // goes.
    FResource->SetOnChange(nullptr);
    FreeAndNil(FResource);
}

TStrings* TvxResources::Resource() const { return FResource; }

void TvxResources::SetResource(TStrings* Value) { FResource->Assign(Value); }

void TvxResources::SetFileName(const std::string& Value) {
    if (FFileName == Value) return;
    FFileName = Value;
    // While a form loads, reading waits for Loaded, so the file's text comes after the streamed
    // properties and replaces them.
    if (!ComponentState().Contains(csLoading)) LoadFile();
}

void TvxResources::Loaded() {
    TComponent::Loaded();
    LoadFile();
}

void TvxResources::LoadFile() {
    if (FFileName.empty()) return;
    std::error_code ec;
    const std::string besideProgram = ApplicationDir() + FFileName;
    // With the error code a failed check counts as "no file" instead of throwing; if neither place
    // has one, text and tree stay.
    if (std::filesystem::is_regular_file(besideProgram, ec)) FResource->LoadFromFile(besideProgram);
    else if (std::filesystem::is_regular_file(FFileName, ec)) FResource->LoadFromFile(FFileName);
}

// Takes ownership of ARoot; null leaves the style empty, and the scenes are told then too.
void TvxResources::TakeRoot(TvxObject* ARoot) {
    if (FRoot) FRoot->Free();
    FRoot = ARoot;
    // Styles show in scenes; DesignHide only keeps them out of the designer's view of the built-in tree.
    if (FRoot)
        if (TvxVisualObject* v = FRoot->Visual()) v->SetDesignHideAll(false);
    UpdateScenes();
}

void TvxResources::ResourceChanged() {
    TvxObject* root = nullptr;
    TMemoryStream stream;
    FResource->SaveToStream(&stream);
    if (stream.Size() > 0) {
        stream.SetPosition(0);
        // The new tree is complete before TakeRoot frees the old one, so text that fails to parse
        // leaves the current style in place. Empty text skips this and clears the style.
        root = CreateObjectFromStream(nullptr, &stream);
    }
    TakeRoot(root);
}

void TvxResources::FillStrings() {
    if (!FRoot) return;
    TMemoryStream stream;
    FRoot->SaveToStream(&stream);
    stream.SetPosition(0);
    FFilling = true;
    try {
        FResource->LoadFromStream(&stream);
    } catch (...) {
        // A flag left raised would make every later text change go unnoticed.
        FFilling = false;
        throw;
    }
    FFilling = false;
}

void TvxResources::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // The last argument offers the property for writing only while there is a tree, since the
    // writer dereferences FRoot.
    Filer->DefineBinaryProperty(
        "ResourcesBin", [this](TStream* S) { TakeRoot(CreateObjectFromBinStream(nullptr, S)); },
        [this](TStream* S) { FRoot->SaveToBinStream(S); }, FRoot != nullptr);
}

void TvxResources::UpdateScenes() {
    const std::vector<IvxScene*> scenes = FScenes;
    for (IvxScene* scene : scenes) scene->UpdateResource();
}

void TvxResources::AddSceneToList(IvxScene* AScene) {
    // A scene is listed once however often it joins, so one change updates it once.
    if (AScene && std::find(FScenes.begin(), FScenes.end(), AScene) == FScenes.end()) FScenes.push_back(AScene);
}

void TvxResources::RemoveSceneFromList(IvxScene* AScene) { std::erase(FScenes, AScene); }

void InstallStyleHooks() {
    TvxSceneHostHooks& hooks = VxSceneHostHooks();
    hooks.StyleAddScene = [](TvxResources* style, IvxScene* scene) { style->AddSceneToList(scene); };
    hooks.StyleRemoveScene = [](TvxResources* style, IvxScene* scene) { style->RemoveSceneFromList(scene); };
}

} // namespace zf
