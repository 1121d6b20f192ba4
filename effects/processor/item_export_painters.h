#pragma once
// Installs the picture item's export painters (model/item_export_steps.h): frame designs, frames and
// captions painted by the effect processor onto thumbnail files and processed copies.

namespace zf {

void InstallItemExportPainters();
void UninstallItemExportPainters();

} // namespace zf
