// The keyboard and gamepad focus ring over the buttons of the top layer: Tab, the arrow keys and
// the pad's d-pad move it between the clickable buttons (those with a pressed image) in reading
// order, Enter, Space and the pad's A click the focused one, Escape and the pad's B (and Start,
// the pad's Escape) click the top layout's Back button where it has one. The ring shows from the first such key and hides at the
// next pointer movement; nothing changes for the mouse.
//   FocusUpdate         once per frame from ButtonsUpdate, before the pointer; true when it
//                       delivered a click (the update then ends, as after a mouse click)
//   FocusDraw           the ring, after the buttons
//   FocusForget         a button is going away; FocusLayerChanged: a screen was pushed or popped
//   FocusSetBoardKeys   while the game's board takes the arrows, Space and A, the ring leaves
//                       them alone (Tab and Enter still move and click it)
//   FocusSetBackFinder  the id of a layout's Back button (0: none), asked with the layout tag
//   FocusSetMainFinder  the id of a layout's main button (0: none), which Enter presses before
//                       the ring shows
#pragma once

class CButton;

typedef int (*FocusBackFinder)(const char* layoutTag);
// Called when the ring moves or hides, for a renderer that keeps its last picture.
typedef void (*FocusRepaint)();

bool FocusUpdate(int pointerX, int pointerY);
void FocusDraw();
void FocusForget(CButton* button);
void FocusLayerChanged();
void FocusSetBoardKeys(bool boardTakesKeys);
// A key opened a dialog (the pause): the ring shows on its first button, ready for Enter.
void FocusUseKeys();
void FocusSetBackFinder(FocusBackFinder finder);
void FocusSetMainFinder(FocusBackFinder finder);
void FocusSetRepaint(FocusRepaint repaint);
CButton* FocusGet();           // the focused button, or none
bool FocusShown();             // the ring is on screen
void FocusReset();             // no focus, ring hidden, no finder, board keys free (tests)
