#pragma once
// The editing layers' part of collage drawings: watermark lists for collages, pages and slots, and slot
// recipes run through the batch, installed into the collage model (TSlotEffects) once per process.

namespace zf {

// Installs the effects; idempotent. Collages, pages and slots made before it keep no watermark list.
void InitSlotEffects();

} // namespace zf
