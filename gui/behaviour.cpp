// The behaviour registry: a singly linked list, newest first, searched by name ignoring case.
// Depends on: gui/button.h.
#include "gui/behaviour.h"

#include <strings.h>  // strcasecmp
#include <cstring>    // strlen, memcpy

#include "gui/button.h"

namespace {
struct BehaviourState {
  ButtonBehaviour* head = nullptr;
};
BehaviourState g_behaviours;
}  // namespace

// Names are not checked for duplicates: registering "Panel" and then "panel" keeps both entries,
// and a search meets the later one first.
void BehaviourRegister(const char* name, BehaviourCallback create, BehaviourCallback update,
                       BehaviourCallback draw, BehaviourCallback destroy) {
  if (!name) return;
  size_t length = std::strlen(name);
  char* copy = new char[length + 1];
  // The extra byte carries the terminator; the registry owns this copy until BehaviourFreeAll, so
  // the caller's string need not outlive the call.
  std::memcpy(copy, name, length + 1);
  g_behaviours.head = new ButtonBehaviour{copy, create, update, draw, destroy, g_behaviours.head};
}

const ButtonBehaviour* BehaviourFind(const char* name) {
  if (!name) return nullptr;
  for (ButtonBehaviour* entry = g_behaviours.head; entry; entry = entry->next) {
    if (strcasecmp(entry->name, name) == 0) return entry;
  }
  return nullptr;
}

bool BehaviourAttach(CButton* button, const char* name) {
  const ButtonBehaviour* found = BehaviourFind(name);
  if (!button || !found) return false;
  // Runs only after the lookup has succeeded, so an unknown name leaves the button's present
  // behaviour in place.
  BehaviourDetach(button);
  button->behaviour = new BehaviourInstance{found};
  if (found->create) found->create(button, button->currentX, button->currentY);
  return true;
}

void BehaviourDetach(CButton* button) {
  if (!button || !button->behaviour) return;
  BehaviourInstance* instance = button->behaviour;
  // Cleared before the callback runs, so a nested BehaviourDetach on this button returns at once
  // instead of deleting the instance twice.
  button->behaviour = nullptr;
  if (instance->behaviour->destroy) {
    instance->behaviour->destroy(button, button->currentX, button->currentY);
  }
  delete instance;
}

// Attached instances point into these entries, so buttons must be detached first: BehaviourDetach
// still reads the entry's destroy callback.
void BehaviourFreeAll() {
  while (ButtonBehaviour* entry = g_behaviours.head) {
    g_behaviours.head = entry->next;
    delete[] entry->name;
    delete entry;
  }
}
