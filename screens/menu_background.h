// The menu background: the framed panels that menu layouts sit on, drawn by the button behaviour
// "CMenuBackground" from nine pieces (four corners, four edges, the middle).
//   MenuBackgroundSetup  looks the pieces up, notes their sizes, registers the behaviour
//   MenuBackgroundDraw   the behaviour's draw callback: one panel at the button's position, its
//                        width and height the button's parameters 1 and 2 (decimal text)
#pragma once

class CButton;

// Name a layout gives a button's behaviour to get a panel.
extern const char* const kMenuBackgroundBehaviour;

void MenuBackgroundSetup();  // once, when the game object is created
void MenuBackgroundDraw(CButton* button, int x, int y);
// True when every piece was found at setup (otherwise panels are not drawn).
bool MenuBackgroundComplete();
