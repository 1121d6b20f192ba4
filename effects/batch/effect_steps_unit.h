#pragma once
// Start-up of the editing steps: the classes a step holds (title, frame design, recipe) are registered, so
// that every step made afterwards carries them, and the processor's recipe steps get their runner. Every
// program and test that makes steps calls InitEffectSteps first.

namespace zf {

void InitEffectSteps();
void DoneEffectSteps();

} // namespace zf
