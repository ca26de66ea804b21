#pragma once
// The GL back end behind RenderBackend: GL buffer objects, GL programs, GL
// textures and the operations of the current GL device. It keeps no state
// of its own, so it stays installed once installed.

// Makes the GL back end the current render back end; the GL device's
// constructor calls it. Calling it again changes nothing.
void InstallGLRenderBackend();
