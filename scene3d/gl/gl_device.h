#pragma once
// The one OpenGL 3.3 core context every canvas of the process draws with: an EGL context on Mesa without a
// window surface (surfaceless, else a 1 x 1 pbuffer). Canvases render into framebuffer objects of their own.

namespace zf {

// Makes the context current on the calling thread, creating it on first use. False when there is no
// display, no fitting configuration or no context (a canvas then has no device and draws nothing).
bool dxGLMakeCurrent();
// The largest texture side the context takes (0 without a context).
int dxGLMaxTextureSize();
// Ends the context and the display (the kit's shutdown; a later dxGLMakeCurrent starts them again).
void dxGLShutdown();

} // namespace zf
