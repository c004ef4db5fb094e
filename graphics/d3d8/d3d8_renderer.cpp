// Direct3D-style renderer (placeholder: it cannot be started yet).
#include "graphics/renderer.h"

namespace {
int StubInit() { return 0; }
void StubNothing() {}
int StubCanDraw() { return 0; }
void StubSetBackground(const char*) {}
GfxImage* StubLoadImage(const char*) { return nullptr; }
void StubFreeImage(GfxImage*) {}
void StubDrawImage(int, int, GfxImage*, const GfxRect&, uint32_t) {}
void StubDrawText(FontRecord*, const char*, int, int, int, int, uint32_t, uint32_t, bool) {}
int StubMeasure(FontRecord*, const char*) { return 0; }
void StubFont(FontRecord*) {}
const uint32_t* StubPixels() { return nullptr; }

const GfxRenderer kStubTable = {
    "d3d",       StubInit,      StubNothing,       StubNothing,   StubNothing, StubCanDraw,
    StubNothing,   StubNothing,   StubNothing,       StubNothing,   StubSetBackground,
    StubNothing,   StubLoadImage, StubFreeImage,     StubDrawImage, StubDrawText,
    StubMeasure,   StubMeasure,   StubFont,          StubFont,      StubPixels,
};
}  // namespace

const GfxRenderer* GfxD3dRenderer() { return &kStubTable; }
