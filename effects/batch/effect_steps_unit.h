#pragma once
// Start-up of the editing steps: the classes a step holds (title, frame design, recipe) are registered, so
// that every step made afterwards carries them, the processor's recipe steps get their runner and the
// picture item's exported copies their editing steps (model/item_export_steps.h). Every
// program and test that makes steps calls InitEffectSteps first. The processors' shared state (the resize
// settings scripts see) starts and ends with these.

namespace zf {

void InitEffectSteps();
void DoneEffectSteps();

} // namespace zf
