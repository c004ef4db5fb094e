// The single-byte text of the game's files and screens: Windows code page 1252, which is Latin-1
// but for the marks at 0x80..0x9F.
#pragma once

#include <cstdint>

// The Unicode character of one byte of such text; 0 for the five codes the page leaves undefined.
uint32_t CodePage1252ToUnicode(unsigned char code);
