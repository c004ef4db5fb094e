// Button behaviours: named sets of callbacks that a layout attaches to a button by name, for
// buttons that draw something of their own (the menu background panel).
//   BehaviourRegister  adds a behaviour at the front of the registry (the newest name wins)
//   BehaviourAttach    binds the behaviour of that name (ignoring case) to a button, runs create
//   BehaviourFreeAll   empties the registry (shutdown, tests)
#pragma once

class CButton;

// Each callback gets the button and its current position without the slide offset.
typedef void (*BehaviourCallback)(CButton* button, int x, int y);

struct ButtonBehaviour {
  char* name;
  BehaviourCallback create, update, draw, destroy;
  ButtonBehaviour* next;
};

// One behaviour bound to one button; the button owns it.
struct BehaviourInstance {
  const ButtonBehaviour* behaviour;
};

void BehaviourRegister(const char* name, BehaviourCallback create, BehaviourCallback update,
                       BehaviourCallback draw, BehaviourCallback destroy);
// False (and nothing attached) when no behaviour has that name.
bool BehaviourAttach(CButton* button, const char* name);
const ButtonBehaviour* BehaviourFind(const char* name);
void BehaviourFreeAll();

// Runs the destroy callback of the button's behaviour and releases the instance.
void BehaviourDetach(CButton* button);
