// The callbacks through which the engine's lower layers tell the upper ones what happened, so
// that no lower layer knows who listens: installed once at start-up (and by tests that run those
// layers together without the frame).
#pragma once

// Installs every one of them; doing it again changes nothing.
void EngineHooksInstall();
