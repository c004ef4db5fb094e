// Error and log reporting shared by every module.
//   ErrorBox        modal message box captioned "Error" (stderr when there is no display)
//   DebugLog        developer output: stderr when the program's debug variable
//                   (platform/program_names.h) is 1, otherwise nothing
//   ReportLastError shows errno's text with ErrorBox, when there is one
//   MessageBoxShow  modal message box with its own caption (stderr when there is no display)
//   NoticeShow      a line on stderr always, and a modal box too when there is a display
//   FatalMessageShow a line "caption: text" on stderr, and with box the same in a message box
//                   (usable before the window exists); the caller then ends the program
//   MessageBoxWrap  a box's text broken into lines of at most so many characters at its spaces
//                   (a longer word stays whole), as every box here shows it
//   TerminalText    a text as it may go to a terminal: control bytes (escape sequences, C1
//                   controls, bytes of no whole UTF-8 character) shown as \x1b; every line of
//                   stderr that may echo input goes through it
//   LogText         a fixed message text in the player's language, through the translation an
//                   upper layer installs with LogSetTranslation (as given without one)
#pragma once

#include <string>

void ErrorBox(const char* text);
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportLastError();
void MessageBoxShow(const char* caption, const char* text);
void NoticeShow(const char* caption, const char* text);
std::string MessageBoxWrap(const char* text, int columns);
// keepLineBreaks keeps line feeds and tabs (a message's own lines); without it they are shown
// as \n and \t too (a file name, a script word).
std::string TerminalText(const char* text, bool keepLineBreaks);
void FatalMessageShow(const char* caption, const char* text, bool box);
void LogSetTranslation(const char* (*translate)(const char* english));
const char* LogText(const char* english);
