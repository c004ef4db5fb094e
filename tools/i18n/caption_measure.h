// Caption measuring as the game's text drawing lays captions out: the width of a run of text in
// a face, and the lines a wrapped caption breaks into at spaces within its box. Shared by the
// caption fit check of the build and the layout tests.
#pragma once

#include <string>
#include <vector>

struct PlatformFont;

int CaptionWidth(PlatformFont* font, const std::string& text);
std::vector<std::string> CaptionLines(PlatformFont* font, const std::string& text, int box);
