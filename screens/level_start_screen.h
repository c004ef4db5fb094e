// The level start card (screen 10). Its layout is loaded by its update once the board has filled,
// which comes with the game setup screens; for now it is empty.
#pragma once

#include "app/screen.h"

class CLevelStartScreen : public CScreen {};
