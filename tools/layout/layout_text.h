// The readable text form of a button layout and its translation to and from .but bytes.
//
//   # a comment runs from '#' to the end of the line
//   button {
//     id = 1                     numbers: decimal (signed 32-bit) or 0x hexadecimal
//     x = 10
//     y = 20
//     wrap = no                  yes or no (flags bit 0)
//     left_align = no            yes or no (flags bit 1)
//     other_flags = 0x0          the flags' other bits, written only when set
//     box_width = 0
//     colour = 0xFFFFFFFF        text colour: red in the lowest byte, opacity in the highest
//     normal = "art/ui/b.bmp"    strings: "..." (the characters, stored with their NUL),
//     hover = none                        none (length 0), or bytes "..." (exactly these bytes)
//     pressed = none
//     text = "New Game"
//     tooltip = none
//     font = "arial"
//     font_size = 20
//     behaviour = none           with a behaviour, param1 and param2 follow it in the file
//   }
//   tail = bytes "..."           bytes after the last whole record (damaged files only)
//
// Escapes inside quotes: \\ \" \n \r \t \xHH. A field left out takes its default (0, no, none,
// colour 0xFFFFFFFF). Decompiling writes every field, so that any .but file comes back from its
// text byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Compiles the text; on failure returns false with "name:line: what is wrong" in *error.
bool LayoutCompileText(const std::string& text, const std::string& name, std::vector<uint8_t>* out,
                       std::string* error);
// The text of any .but file (records that cannot be read whole end up in a tail statement).
std::string LayoutDecompile(const std::vector<uint8_t>& bytes);
