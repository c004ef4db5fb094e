// Which button of a screen's layout is its way back, for Escape and the pad's B (gui/focus.h):
// close, cancel, keep playing, back. Layouts not listed have no Back but a button captioned
// "Back", which the focus ring finds by itself.
#pragma once

// The id of the Back button of the layout with this tag (upper case, as buttons keep it); 0 none.
int ScreensBackButton(const char* layoutTag);
// The id of the main button of a result page (the way on that Enter presses before the focus ring
// shows: the next board or level, another try); 0 for other layouts.
int ScreensMainButton(const char* layoutTag);
